#pragma once

// The toast that announces a completed quest or achievement: when the tracker reports that an increment completed a
// quest (or the current step of an achievement), it shows the item's name and reward for stayDuration seconds of
// real time, then hides. A tap on it hides it and, once it is hidden, opens the progress window.
//
// The tracker reports an achievement on each increment, so the toast shows again for every increment while the
// current step is completed and not claimed; a quest reports only while it is active, so its toast shows once.

#include <cstdint>
#include <string>

#include "core/app/AppSubscription.h"
#include "core/modules/IProgressTracker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/windows/WindowWithArgs.h"

namespace KlemborSDK {

struct NotificationWindowArgs {
    bool isQuest = false;
    std::int32_t reward = 0;
    std::string name{};
};

class NotificationWindow : public OrvaneFramework::WindowWithArgs<NotificationWindowArgs> {
public:
    using Args = NotificationWindowArgs;

    Platform::ObjectPtr<Platform::Text> itemNameText;
    Platform::ObjectPtr<Platform::Text> rewardText;
    Platform::ObjectPtr<Platform::Button> viewButton;
    // Seconds of real time from the start of the show to the hide.
    float stayDuration = 0.5f;
    Platform::ObjectPtr<Platform::GameObject> questTitle;
    Platform::ObjectPtr<Platform::GameObject> achievementTitle;

    NotificationWindow() = default;
    // Copies the editor data; the copy has no tracker.
    NotificationWindow(const NotificationWindow& other);

    void OnViewClick();

protected:
    void OnInit() override;
    void OnHidden() override;
    void OnStartShowing(const Args& args) override;
    void OnDestroy() override;

private:
    Platform::Routine ShowRoutine();
    void OnQuestUpdated(const OrvaneFramework::QuestData& data);
    void OnAchievementUpdated(const OrvaneFramework::AchievementData& data);
    std::string ItemName(const std::string& titleKey, std::int32_t target) const;

    bool clickedView = false;
    OrvaneFramework::IProgressTracker* progressTracker = nullptr;
    OrvaneFramework::AppSubscription questUpdated_;
    OrvaneFramework::AppSubscription achievementUpdated_;
};

}  // namespace KlemborSDK
