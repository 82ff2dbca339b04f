#pragma once

// The cloud save pop-up: the save's rows (a localized name and the value's text) and how long ago it was saved
// ("#saved", a blank and the age as UIExtentions::ToTimeAgoString writes it, against the server clock). Its one
// button answers true, which tells the account window to sync the save:
//
//     windows->Show<SyncCloudSaveWindowPopUp, std::shared_ptr<ICloudSave>, bool>(save).Done([](bool sync) { ... });
//
// Shown without a save (null), it answers false and closes, with an error line.

#include <memory>
#include <string>
#include <utility>

#include "core/data/ICloudSave.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/WindowWithResult.h"

namespace OrvaneFramework {

// One row of the save: the localized text of the name's key, and the value as it is.
class CloudSaveValueDescription : public ElementFor<std::pair<std::string, std::string>> {
public:
    Platform::ObjectPtr<Platform::Text> nameText;
    Platform::ObjectPtr<Platform::Text> valueText;

    CloudSaveValueDescription() = default;
    CloudSaveValueDescription(const CloudSaveValueDescription& other)
        : ElementFor(other), nameText(other.nameText), valueText(other.valueText) {}

protected:
    void OnClicked() override {}
    void OnSetUp(const std::pair<std::string, std::string>& value) override;
};

class SyncCloudSaveWindowPopUp : public WindowWithArgsAndResult<std::shared_ptr<ICloudSave>, bool> {
public:
    Platform::ObjectPtr<Platform::Button> syncCloudSaveButton;
    Platform::ObjectPtr<ElementSet> cloudSaveValues;
    Platform::ObjectPtr<Platform::Text> saveTimestampText;

    SyncCloudSaveWindowPopUp() = default;
    SyncCloudSaveWindowPopUp(const SyncCloudSaveWindowPopUp& other)
        : WindowWithArgsAndResult(other),
          syncCloudSaveButton(other.syncCloudSaveButton),
          cloudSaveValues(other.cloudSaveValues),
          saveTimestampText(other.saveTimestampText) {}

    // Answers true and hides the window.
    void OnSyncCloudSaveClick();

protected:
    void OnInit() override;
    void OnStartShowing(const std::shared_ptr<ICloudSave>& save) override;
};

}  // namespace OrvaneFramework
