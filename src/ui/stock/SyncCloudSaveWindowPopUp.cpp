/*
 * Fills the pop-up from a save, and registers the template that builds its controls in code. The
 * template sets the fields that the methods use without a null check, so it has to run before
 * OnInit and OnStartShowing. Each showing replaces the rows and the age text. A click on the sync
 * button or a missing save ends the showing in the same way, with Resolve and then Hide.
 */
#include "ui/stock/SyncCloudSaveWindowPopUp.h"

#include <algorithm>
#include <cstdint>

#include "core/app/App.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/IServerTime.h"
#include "platform/base/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/detail/Localize.h"
#include "ui/widgets/UIExtentions.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void CloudSaveValueDescription::OnSetUp(const std::pair<std::string, std::string>& value) {
    nameText->SetText(detail::Localize(value.first));
    valueText->SetText(value.second);
}

void SyncCloudSaveWindowPopUp::OnInit() {
    syncCloudSaveButton->onClick().AddListener(this, &SyncCloudSaveWindowPopUp::OnSyncCloudSaveClick);
}

void SyncCloudSaveWindowPopUp::OnStartShowing(const std::shared_ptr<ICloudSave>& save) {
    WindowWithArgsAndResult::OnStartShowing(save);
    if (!save) {
        // Nothing to sync: the answer is no, and no earlier save's rows show while it closes.
        Platform::Debug::LogError("SyncCloudSaveWindowPopUp was shown without a save");
        cloudSaveValues->Clear();
        saveTimestampText->SetText({});
        // The answer is given before Hide, as in OnSyncCloudSaveClick, so it is in place when the
        // window starts to close.
        Resolve(false);
        Hide();
        return;
    }
    cloudSaveValues->SetUp<CloudSaveValueDescription>(save->GetValuesDescription());
    IApp* app = App<>::Core();
    const std::int64_t now = app->ServerTime()->Now().Value();
    // A stamp ahead of the server clock was written just now.
    const std::int64_t seconds = std::max<std::int64_t>(now - save->SaveTimestamp(), 0);
    // The clock and the stamp both count seconds, so the difference is scaled to ticks here. A
    // save stamped 90 seconds before now gives 90 * TicksPerSecond; one stamped 5 seconds ahead
    // gives max(-5, 0) = 0 and an age of zero.
    const Platform::TimeSpan age(seconds * Platform::TimeSpan::TicksPerSecond);
    saveTimestampText->SetText(detail::Localize("#saved") + " " + UIExtentions::ToTimeAgoString(age, *app->Local()));
}

void SyncCloudSaveWindowPopUp::OnSyncCloudSaveClick() {
    Resolve(true);
    Hide();
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;
using Platform::TextAnchor;

constexpr float kRowHeight = 96;

// The call runs as the initializer of a namespace-scope constant, so the template is registered
// during static initialization. Nothing reads the constant itself.
[[maybe_unused]] const auto registered =
    RegisterWindowTemplate<SyncCloudSaveWindowPopUp>([](SyncCloudSaveWindowPopUp& window) {
        RectTransform* panel = MakePopUp(window, 940);
        MakeTitle(panel, "#cloud_save");
        window.closeButton = MakeCloseButton(panel);

        // The rows on a sunken card, one under the other.
        RectTransform* card = MakeStretched(panel, "Values");
        // The bottom inset leaves room for the button row, a gap, the 80 high "Saved" line and
        // another gap. That 80 is repeated in the size of "Saved" below, so the two have to change
        // together.
        card->SetOffsetMin({kPadding, kPadding + kButtonHeight + kGap + 80 + kGap});
        card->SetOffsetMax({-kPadding, -(kTitleBottom + kGap)});
        AddRounded(card, kField, 36);
        auto* layout = card->gameObject()->AddComponent<Platform::VerticalLayoutGroup>();
        layout->SetPadding({40, 40, 24, 24});
        layout->SetChildControlWidth(true);
        auto* values = card->gameObject()->AddComponent<ElementSet>();
        RectTransform* row = MakeRect(card, "Row", {0, 1}, {0, 1}, {kContentWidth, kRowHeight});
        auto* description = row->gameObject()->AddComponent<CloudSaveValueDescription>();
        // Both labels cover the whole row; left and right alignment puts the name and the value at
        // opposite ends.
        RectTransform* name = MakeStretched(row, "Name");
        description->nameText = AddLabel(name, kBodySize, kBody, TextAnchor::MiddleLeft);
        RectTransform* value = MakeStretched(row, "Value");
        description->valueText = AddLabel(value, kBodySize, kTitle, TextAnchor::MiddleRight, true);
        // This row is the pattern handed to the set, not a value of the save, so it is hidden to
        // keep an empty line off the card.
        row->gameObject()->SetActive(false);
        values->element = description;
        window.cloudSaveValues = values;

        RectTransform* saved =
            MakeRect(panel, "Saved", {0.5f, 0}, {0.5f, 0}, {kContentWidth, 80}, {0, kPadding + kButtonHeight + kGap});
        window.saveTimestampText = AddLabel(saved, 42, kBody, TextAnchor::MiddleCenter);
        window.syncCloudSaveButton = MakeButton(MakeButtonRow(panel), "Sync", "#sync", ButtonKind::Primary);
    });

}  // namespace

}  // namespace OrvaneFramework
