/*
 * Checks the time that ServerTimeManager publishes against the engine's device clock, which the
 * tests move by running frames or by advancing it directly. Now() stays at zero until Init, then
 * changes as the clock reaches another second and tells its subscribers. The remaining-time and
 * clock queries answer at once.
 */
#include "core/services/ServerTimeManager.h"

#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"

#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace OrvaneFramework;

class ServerTimeManagerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = Platform::DeviceClock::UnixSeconds();
        serverTime = Platform::GameObject::Create("ServerTime")->AddComponent<ServerTimeManager>();
    }

    std::int64_t clock = 0;
    ServerTimeManager* serverTime = nullptr;
};

TEST_F(ServerTimeManagerTest, NowHoldsZeroUntilTheStartAndThenTheCurrentSecond) {
    // Frames alone do not start the count; Init does, and it sets the value without waiting for a
    // frame.
    Frames(90);
    EXPECT_EQ(serverTime->Now().Value(), 0);
    EXPECT_RESOLVED(serverTime->Init());
    EXPECT_EQ(serverTime->Now().Value(), Platform::DeviceClock::UnixSeconds());
}

TEST_F(ServerTimeManagerTest, SubscribersHearEachNewSecondOnce) {
    serverTime->Init();
    const std::int64_t start = serverTime->Now().Value();
    std::vector<std::int64_t> seen;
    serverTime->Now().AddOnValueChanged([&seen](const std::int64_t& second) { seen.push_back(second); });
    // 150 frames cross two second boundaries, and each is heard once.
    Frames(150);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{start + 1, start + 2}));

    // A clock set back 60,000 ms is reported too: the next value is start + 2 - 60, in a single
    // call.
    headless().deviceClock().Advance(-60'000);
    Frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), start + 2 - 60);
}

TEST_F(ServerTimeManagerTest, SecondsLeftCountToTheTimestampAndNeverBelowZero) {
    serverTime->Init();
    const std::int64_t now = serverTime->Now().Value();
    struct Case {
        std::int64_t timeStamp;
        std::int64_t left;
    };
    // A timestamp 5 seconds in the past gives 0, not -5.
    for (const Case& c : {Case{now + 90, 90}, Case{now, 0}, Case{now - 5, 0}, Case{now + 1, 1}}) {
        EXPECT_EQ(serverTime->GetSecondsLeft(c.timeStamp), c.left) << c.timeStamp - now;
    }
    // No frame runs after the advance, so the 60 (90 - 30) comes from the clock itself and not
    // from the last published second.
    headless().deviceClock().Advance(30'000);
    EXPECT_EQ(serverTime->GetSecondsLeft(now + 90), 60);
}

TEST_F(ServerTimeManagerTest, TheClockPromisesAreResolvedWithTheDeviceClock) {
    std::int64_t unixNow = 0;
    serverTime->GetUnixNow().Done([&](const std::int64_t& value) { unixNow = value; });
    // No frame has run since SetUp read the clock, so both readings are the same second.
    EXPECT_EQ(unixNow, clock);
    Platform::DateTime local;
    serverTime->GetNow().Done([&](const Platform::DateTime& value) { local = value; });
    EXPECT_EQ(local, Platform::DeviceClock::Now());
    EXPECT_EQ(local.Kind(), Platform::DateTimeKind::Local);
}

}  // namespace
