/*
 * Binds a quest to its row and, during a cooldown, follows the server clock. Each change of the
 * clock goes through CountDown, which writes the time left or, once the quest has left the
 * cooldown, drops the subscription and redraws the row.
 */
#include "rewards/progress/QuestView.h"

#include <string>

#include "core/app/App.h"
#include "core/services/IServerTime.h"
#include "ui/widgets/UIExtentions.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

void QuestView::OnSetUp(const Item& item) {
    BaseProgressView::OnSetUp(item);
    countdown_.Reset();
    IApp* app = App<>::Core();
    IServerTime* time = app ? app->ServerTime() : nullptr;
    if (Status() == ProgressItemStatus::OnCooldown && time) {
        // Writes the time at once, without waiting for the clock's next change.
        CountDown(time->Now().Value());
        countdown_ = AppSubscription(*time, time->Now(),
                                     ValueHanlder<std::int64_t>([this](const std::int64_t& now) { CountDown(now); }));
    }
    OnQuestSetup.Invoke(item.data);
}

void QuestView::CountDown(std::int64_t now) {
    const Item& item = Value();
    QuestData data = item.data;
    if (data.GetStatus(item.config) == ProgressItemStatus::OnCooldown) {
        const std::int64_t left = item.data.unlockTimestamp - now;
        if (cooldownText) cooldownText->SetText(left < 0 ? std::string() : UIExtentions::ToTimerString(left));
        return;
    }
    countdown_.Reset();
    BaseProgressView::OnSetUp(item);
}

}  // namespace KlemborSDK
