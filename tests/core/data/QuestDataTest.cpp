/*
 * Pins the status of a quest, which depends on its progress, its claimed flag, its unlock time and
 * the server clock. The fixture builds an application around a factory whose one module is a fake
 * clock, so a test moves time by setting a value. Reading the status can change the record, which
 * is why the tests work on copies and read twice. Progress, reward and creation need no clock and
 * are tested without the fixture.
 */
#include "core/data/QuestData.h"

#include "core/app/AppTestSupport.h"
#include "core/data/AchievementData.h"
#include "core/services/IServerTime.h"
#include "platform/base/DateTime.h"
#include "promises/StatefulEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;

// A server clock that stands where the test puts it.
class FakeServerTime : public Module, public virtual IServerTime {
public:
    StatefulEvent<std::int64_t> now{0};

    IPromise<std::int64_t> GetUnixNow() override { return Promise<std::int64_t>::Resolved(now.Value()); }
    IStatefulEvent<std::int64_t>& Now() override { return now; }
    // This answer is a default date and does not follow the clock value.
    IPromise<Platform::DateTime> GetNow() override { return Promise<Platform::DateTime>::Resolved({}); }
    // The result stops at 0, so a time that is now and one that has passed look the same here. The
    // status tells them apart and so needs the clock value itself.
    std::int64_t GetSecondsLeft(std::int64_t timeStamp) override {
        return std::max<std::int64_t>(0, timeStamp - now.Value());
    }
};

// One link, for the server clock, served by the fake; it stays out of the class registry, so that no link of
// another test that leaves its class open can pick it.
class ClockFactory : public IModuleFactory {
public:
    // Borrowed: the module is handed to the caller of CreateModule, so the pointer is good only
    // while that owner keeps it.
    FakeServerTime* clock = nullptr;

    MadeModule CreateModule(const ModuleLink&) override {
        auto made = std::make_unique<FakeServerTime>();
        // The address is taken before the move, which leaves the local pointer empty.
        clock = made.get();
        return MadeModule(std::move(made));
    }
    std::vector<const ModuleLink*> GetModuleLinks() override { return {&link_}; }

private:
    ModuleLink link_{ModuleRegistry::Interface<IServerTime>()};
};

constexpr std::int64_t kNow = 1'700'000'000;

// An application whose only module is the fake server clock, standing at kNow.
class QuestTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Statics left by an earlier test are cleared first, so that the application created next
        // is the one Core returns.
        App<>::ResetStatics();
        AppTesting::TestApp::Create(nullptr, logger, factory, false);
        ASSERT_EQ(App<>::Core()->ServerTime(), factory.clock);
        // The clock exists only after Create has had the factory make it, so the time cannot be
        // set earlier.
        factory.clock->now.SetValue(kNow);
    }
    void TearDown() override {
        // The application goes before the engine is torn down, in the reverse order of SetUp.
        App<>::ResetStatics();
        EngineTest::TearDown();
    }

    AppTesting::RecordingLogger logger;
    ClockFactory factory;
};

QuestConfig Config(std::int32_t targetAmount, bool repeatable = false) {
    QuestConfig config;
    config.id = "win_3";
    config.targetAmount = targetAmount;
    config.repeatable = repeatable;
    config.reward = 150;
    return config;
}

QuestData Quest(std::int32_t progress, std::int64_t unlockTimestamp = 0, bool rewardClaimed = false) {
    QuestData quest;
    quest.id = "win_3";
    quest.progress = progress;
    quest.unlockTimestamp = unlockTimestamp;
    quest.rewardClaimed = rewardClaimed;
    return quest;
}

struct StatusCase {
    std::string name;
    QuestConfig config;
    QuestData quest;
    ProgressItemStatus status;
};

TEST_F(QuestTest, Status) {
    // The claimed flag is looked at before the cooldown: that row unlocks in a minute and is still
    // Rewarded. The cooldown comes before progress and includes its last second, so a quest that
    // unlocks at kNow waits and one from kNow - 1 does not. An unlock time of 0 means no wait.
    const StatusCase cases[] = {
        {"below the target", Config(5), Quest(4), ProgressItemStatus::Active},
        {"at the target", Config(5), Quest(5), ProgressItemStatus::Completed},
        {"past the target", Config(5), Quest(9), ProgressItemStatus::Completed},
        {"a target of 0", Config(0), Quest(0), ProgressItemStatus::Completed},
        {"claimed", Config(5), Quest(5, kNow + 60, true), ProgressItemStatus::Rewarded},
        {"unlocking later", Config(5), Quest(5, kNow + 1), ProgressItemStatus::OnCooldown},
        {"unlocking now", Config(5), Quest(5, kNow), ProgressItemStatus::OnCooldown},
        {"unlocked a second ago, complete", Config(5), Quest(5, kNow - 1), ProgressItemStatus::Completed},
        {"unlocked a second ago, under way", Config(5), Quest(2, kNow - 1), ProgressItemStatus::Active},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuestData quest = c.quest;
        EXPECT_EQ(quest.GetStatus(c.config), c.status);
        // For quests that are not repeatable, a second read must give the same answer and leave
        // the flag alone.
        EXPECT_EQ(quest.GetStatus(c.config), c.status);
        EXPECT_EQ(quest.rewardClaimed, c.quest.rewardClaimed);
    }
}

TEST_F(QuestTest, TheFirstReadOfAClaimedRepeatableQuestReArmsIt) {
    const QuestConfig config = Config(5, true);
    QuestData quest = Quest(5, kNow + 3600, true);
    // The first read clears the claimed flag and answers Active, although progress is 5 of 5 and
    // the unlock time is an hour away. Only the next read sees the cooldown, so the number of
    // reads matters.
    EXPECT_EQ(quest.GetStatus(config), ProgressItemStatus::Active);
    EXPECT_FALSE(quest.rewardClaimed);
    EXPECT_EQ(quest.GetStatus(config), ProgressItemStatus::OnCooldown);

    // One second past the unlock time, because at exactly 3600 the quest would still be waiting.
    // Progress was not reset, so the quest is then complete.
    factory.clock->now.SetValue(kNow + 3601);
    EXPECT_EQ(quest.GetStatus(config), ProgressItemStatus::Completed);
}

TEST(QuestData, ProgressRewardAndCreation) {
    const struct {
        std::int32_t progress, target;
        float normalized;
    } cases[] = {
        {0, 5, 0.0f}, {2, 4, 0.5f}, {5, 5, 1.0f}, {7, 5, 1.4f}, {0, 0, 1.0f}, {3, 0, 1.0f}, {0, -2, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " of " + std::to_string(c.target));
        const QuestData quest = Quest(c.progress);
        const float normalized = quest.GetProgressNormalized(Config(c.target));
        EXPECT_TRUE(std::isfinite(normalized));
        EXPECT_FLOAT_EQ(normalized, c.normalized);
        EXPECT_EQ(quest.GetProgress(Config(c.target)), (ItemProgress{c.progress, c.target}));
    }
    EXPECT_EQ(Quest(0).GetReward(Config(5)), 150);

    QuestConfig config = Config(5, true);
    const QuestData created = config.CreateQuest();
    EXPECT_EQ(created.GetId(), "win_3");
    EXPECT_EQ(created.progress, 0);
    // With an unlock time of 0, a new quest starts without a cooldown.
    EXPECT_EQ(created.unlockTimestamp, 0);
    EXPECT_FALSE(created.rewardClaimed);
    EXPECT_EQ(created.completedTimesAmount, 0);
}

TEST(QuestData, AConfigurationOfTheOtherKindIsACastError) {
    QuestData quest = Quest(1);
    const AchievementConfig achievement;
    // Quests and achievements accept the same configuration type in these calls, so a mix-up
    // compiles and shows only at run time.
    EXPECT_THROW(quest.GetStatus(achievement), Platform::InvalidCastException);
    EXPECT_THROW(quest.GetReward(achievement), Platform::InvalidCastException);
    AchievementData data = achievement.CreateAchievement();
    EXPECT_THROW(data.GetProgress(Config(5)), Platform::InvalidCastException);
}

TEST_F(QuestTest, WithoutAServerClockOnlyTheCooldownTestFails) {
    // Removing the application takes the clock away. A claimed quest and one without an unlock
    // time are answered before the clock is asked, so only the last quest throws. TearDown resets
    // the statics a second time, which must do no harm.
    App<>::ResetStatics();
    QuestData claimed = Quest(5, kNow, true);
    EXPECT_EQ(claimed.GetStatus(Config(5)), ProgressItemStatus::Rewarded);
    EXPECT_EQ(Quest(5).GetStatus(Config(5)), ProgressItemStatus::Completed);
    QuestData cooling = Quest(5, kNow);
    EXPECT_THROW(cooling.GetStatus(Config(5)), Platform::NullReferenceException);
}

}  // namespace
