/*
 * Computes a quest's progress, status and reward from its record and a configuration, which passes
 * through ConfigAs first, so one of another kind throws before the record changes.
 */
#include "core/data/QuestData.h"

#include "core/app/App.h"
#include "core/services/IServerTime.h"
#include "platform/base/Exception.h"

namespace OrvaneFramework {

namespace {

std::int64_t ServerNow() {
    IApp* core = App<>::Core();
    IServerTime* clock = core ? core->ServerTime() : nullptr;
    if (!clock) throw Platform::NullReferenceException("A quest's status needs the server clock, and there is none");
    return clock->Now().Value();
}

}  // namespace

QuestData QuestConfig::CreateQuest() const {
    QuestData quest;
    quest.id = id;
    return quest;
}

ItemProgress QuestData::GetProgress(const ProgressItemConfig& config) const {
    return {progress, detail::ConfigAs<QuestConfig>(config).targetAmount};
}

float QuestData::GetProgressNormalized(const ProgressItemConfig& config) const {
    const std::int32_t target = detail::ConfigAs<QuestConfig>(config).targetAmount;
    // Keeps a zero target out of the division, where 0 / 0 would give NaN.
    if (target <= 0) return 1.0f;
    return static_cast<float>(progress) / static_cast<float>(target);
}

ProgressItemStatus QuestData::GetStatus(const ProgressItemConfig& config) {
    const auto& quest = detail::ConfigAs<QuestConfig>(config);
    if (rewardClaimed) {
        if (!quest.repeatable) return ProgressItemStatus::Rewarded;
        // Only the flag is cleared: progress and unlockTimestamp stay, so the next call goes on to
        // the cooldown test.
        rewardClaimed = false;
        return ProgressItemStatus::Active;
    }
    // Testing for 0 first spares a quest without a cooldown the ServerNow call, which throws when
    // there is no clock. With unlockTimestamp 100, the quest still cools down at 100 and is free
    // at 101.
    if (unlockTimestamp != 0 && unlockTimestamp >= ServerNow()) return ProgressItemStatus::OnCooldown;
    return progress >= quest.targetAmount ? ProgressItemStatus::Completed : ProgressItemStatus::Active;
}

std::int32_t QuestData::GetReward(const ProgressItemConfig& config) const {
    return detail::ConfigAs<QuestConfig>(config).reward;
}

}  // namespace OrvaneFramework
