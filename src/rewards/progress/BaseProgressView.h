#pragma once

// A row of the progress window: one quest or achievement (IProgressTracker's ProgressItem: its configuration, its
// state and the claim of its reward). Binding it shows the localized title (filled with the target) and
// description, the reward, the icon (the row's own when the configuration has none), the progress as a bar and as
// "current/target", and activates the objects of the status elements whose status is the item's, after
// deactivating those of every other; its claim button runs the item's claim, ignoring taps while one is under way.
//
//     questsList->SetUp<QuestView>(quests);          // from IProgressTracker::GetQuests

#include <vector>

#include "core/data/AchievementData.h"
#include "core/data/IProgressData.h"
#include "core/data/QuestData.h"
#include "core/modules/IProgressTracker.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/lists/Element.h"
#include "ui/widgets/AsyncButton.h"

namespace KlemborSDK {

// The objects a row shows for one status.
struct StatusElement {
    OrvaneFramework::ProgressItemStatus status = OrvaneFramework::ProgressItemStatus::Active;
    std::vector<Platform::ObjectPtr<Platform::GameObject>> elements{};
};

template <class TConfig, class TData>
class BaseProgressView : public OrvaneFramework::ElementFor<OrvaneFramework::ProgressItem<TConfig, TData>> {
public:
    using Item = OrvaneFramework::ProgressItem<TConfig, TData>;

    Platform::ObjectPtr<Platform::Text> title;
    Platform::ObjectPtr<Platform::Text> description;
    Platform::ObjectPtr<Platform::Text> reward;
    Platform::ObjectPtr<Platform::Text> progressText;
    Platform::ObjectPtr<Platform::Image> icon;
    // Filled to the item's normalized progress.
    Platform::ObjectPtr<Platform::Image> progressBar;
    Platform::ObjectPtr<OrvaneFramework::AsyncButton> claimButton;
    std::vector<StatusElement> elements{};

protected:
    BaseProgressView() = default;
    BaseProgressView(const BaseProgressView& other);

    void Init() override;
    void OnClicked() override {}
    void OnSetUp(const Item& item) override;
    // The status the row was last drawn for.
    OrvaneFramework::ProgressItemStatus Status() const { return status_; }

private:
    // The icon's sprite as the template made it, for items without one.
    Platform::ObjectPtr<Platform::Sprite> defaultIcon_;
    OrvaneFramework::ProgressItemStatus status_ = OrvaneFramework::ProgressItemStatus::Active;
};

extern template class BaseProgressView<OrvaneFramework::QuestConfig, OrvaneFramework::QuestData>;
extern template class BaseProgressView<OrvaneFramework::AchievementConfig, OrvaneFramework::AchievementData>;

}  // namespace KlemborSDK
