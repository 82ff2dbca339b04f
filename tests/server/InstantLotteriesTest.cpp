/*
 * Plays the instant lotteries through EnrollInstantLottery and GetInstantLotteries and compares
 * the answers, mostly as exact text, and the wallet. Most tests use a small document whose
 * lotteries have chances of 0 or 100, so that the outcome of an attempt is fixed or confined to a
 * short range; the clock is moved by hand to end cooldowns. One attempt can change several things
 * at once: the lottery's own state, the counters of lotteries that depend on it, and the balance.
 * The last test plays the shipped document instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ServerTest.h"
#include "platform/json/Json.h"

namespace TowerServer {
namespace {

namespace fs = std::filesystem;

// 2024-01-01 00:00 UTC, where the fake clock starts.
constexpr std::int64_t kStart = 1'704'067'200;

// "sure" always pays 7 and cools down 10 minutes after its second attempt; "locked" opens after two attempts at
// "sure"; "counted" has no limit and counts towards nothing.
constexpr std::string_view kDocument = R"({"instantLotteries": [
    {"id": "sure", "maximumAttempts": 2, "cooldownMinutes": 10, "possibleRewards": [{"amount": 7, "chance": 100}]},
    {"id": "locked", "maximumAttempts": 0, "possibleRewards": [{"amount": 50, "chance": 100}],
     "condition": {"type": "sure", "targetAmount": 2}},
    {"id": "consolation", "possibleRewards": [{"amount": 1000, "chance": 0}], "giveConsolatoryPrize": true,
     "minConsolatoryPrize": 5, "maxConsolatoryPrize": 7},
    {"id": "nothing", "possibleRewards": [{"amount": 1000, "chance": 0}], "minConsolatoryPrize": 5,
     "maxConsolatoryPrize": 7}]})";

// Each test starts with a new login at kStart and kDocument as the rules. The document is read
// again by later calls, so a test may replace it while logged in.
class InstantLotteriesTest : public Testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        clock = std::make_shared<Platform::FakeDeviceClock>();
        WriteTitleData("LotteryConfig", kDocument);
        Open();
    }
    // The id is sent as a bare JSON string, not inside an object. The answer comes back as text,
    // in which a failed call reads "error: " and the kind of error.
    std::string Enroll(const std::string& id) { return Call("EnrollInstantLottery", boost::json::string(id)); }
    std::int64_t Balance() { return Execute("GetWallet").FunctionResult.at("rubyCredits").as_int64(); }
    // For attempts that must be accepted. A refusal carries no reward, so after the failed check
    // the last line throws and ends the test.
    std::int64_t Reward(const std::string& id) {
        const auto answer = Execute("EnrollInstantLottery", boost::json::string(id)).FunctionResult;
        EXPECT_EQ(answer.at("code").as_int64(), 200) << Platform::Json::ToJson(answer);
        return answer.at("reward").as_int64();
    }
};

TEST_F(InstantLotteriesTest, ANewPlayerHasAFreshStateOfEveryConfiguredLottery) {
    // The states come in the order of the document, including the lottery that is still locked.
    EXPECT_EQ(Call("GetInstantLotteries"),
              R"({"instantLotteries":[{"attemptsMade":0,"unlockTimestamp":0,"id":"sure","conditionCounter":0},)"
              R"({"attemptsMade":0,"unlockTimestamp":0,"id":"locked","conditionCounter":0},)"
              R"({"attemptsMade":0,"unlockTimestamp":0,"id":"consolation","conditionCounter":0},)"
              R"({"attemptsMade":0,"unlockTimestamp":0,"id":"nothing","conditionCounter":0}]})");
}

TEST_F(InstantLotteriesTest, AttemptsPayOnceEachAndTheLastOneStartsTheCooldown) {
    // The condition of "locked" names "sure", so its counter goes up with this attempt and its new
    // state is sent along under affectedLotteries.
    EXPECT_EQ(Enroll("sure"),
              R"({"code":200,"reward":7,"state":{"attemptsMade":1,"unlockTimestamp":0,"id":"sure",)"
              R"("conditionCounter":0},"affectedLotteries":[{"attemptsMade":0,"unlockTimestamp":0,"id":"locked",)"
              R"("conditionCounter":1}],"wallet":{"rubyCredits":7,"country":null}})");
    // The clock has not moved since the start, so the second attempt sets the end of the cooldown
    // to kStart plus 10 minutes, which is 600 seconds.
    const std::string unlock = std::to_string(kStart + 600);
    EXPECT_EQ(Enroll("sure"), R"({"code":200,"reward":7,"state":{"attemptsMade":2,"unlockTimestamp":)" + unlock +
                                  R"(,"id":"sure","conditionCounter":0},"affectedLotteries":[{"attemptsMade":0,)"
                                  R"("unlockTimestamp":0,"id":"locked","conditionCounter":2}],)"
                                  R"("wallet":{"rubyCredits":14,"country":null}})");

    // Refusals change nothing.
    clock->Advance(599'000);
    // 599 seconds have passed, one short of the cooldown.
    EXPECT_EQ(Enroll("sure"), R"({"code":400,"error":"Lottery is on cooldown"})");
    EXPECT_EQ(Enroll("missing"), R"({"code":400,"error":"Lottery not found"})");
    EXPECT_EQ(Call("EnrollInstantLottery", boost::json::object{{"id", "sure"}}),
              R"({"code":400,"error":"Invalid request"})");
    EXPECT_EQ(Balance(), 14);

    // Once the cooldown is over the attempts start again, also in the list.
    clock->Advance(1'000);
    // At exactly the unlock time the lottery is open again. The list then shows no attempts made,
    // but still the old unlock time.
    EXPECT_NE(Call("GetInstantLotteries").find(R"({"attemptsMade":0,"unlockTimestamp":)" + unlock + R"(,"id":"sure")"),
              std::string::npos);
    EXPECT_NE(Enroll("sure").find(R"("state":{"attemptsMade":1,)"), std::string::npos);
    // Three paid attempts at 7 each; the refused ones added nothing.
    EXPECT_EQ(Balance(), 21);

    // Kept across a restart of the backend.
    Open();
    EXPECT_EQ(Balance(), 21);
    EXPECT_NE(Call("GetInstantLotteries").find(R"({"attemptsMade":1,"unlockTimestamp":)" + unlock + R"(,"id":"sure")"),
              std::string::npos);
}

TEST_F(InstantLotteriesTest, AConditionCountsTheAttemptsAtItsLotteryUntilItIsPlayed) {
    EXPECT_EQ(Enroll("locked"), R"({"code":400,"error":"Lottery is locked"})");
    EXPECT_NE(Enroll("sure").find(
                  R"("affectedLotteries":[{"attemptsMade":0,"unlockTimestamp":0,"id":"locked","conditionCounter":1}])"),
              std::string::npos);
    EXPECT_NE(Enroll("sure").find(R"("id":"locked","conditionCounter":2}])"), std::string::npos);
    // The counter stops at the target: a further attempt affects nothing.
    clock->Advance(600'000);
    // The clock was moved past the cooldown of "sure", so this third attempt is accepted and pays,
    // but the counter of "locked" already stands at its target of 2.
    EXPECT_NE(Enroll("sure").find(R"("affectedLotteries":[])"), std::string::npos);

    // Playing it sets its counter back to 0, so the next attempt is refused until "sure" has been
    // played twice more. The wallet holds 3 * 7 + 50. With maximumAttempts 0 no cooldown starts.
    EXPECT_EQ(Enroll("locked"),
              R"({"code":200,"reward":50,"state":{"attemptsMade":1,"unlockTimestamp":0,"id":"locked",)"
              R"("conditionCounter":0},"affectedLotteries":[],"wallet":{"rubyCredits":71,"country":null}})");
    EXPECT_EQ(Enroll("locked"), R"({"code":400,"error":"Lottery is locked"})");
}

TEST_F(InstantLotteriesTest, WithoutAJackpotOnlyTheConsolatoryRangeIsPaid) {
    std::set<std::int64_t> paid;
    std::int64_t sum = 0;
    // The set must hold all three amounts of the range. If they are equally likely, 60 attempts
    // miss one of them in about one run out of ten billion.
    for (int i = 0; i < 60; ++i) {
        const std::int64_t reward = Reward("consolation");
        paid.insert(reward);
        sum += reward;
    }
    EXPECT_EQ(paid, (std::set<std::int64_t>{5, 6, 7}));
    // This lottery has the same range but does not set giveConsolatoryPrize, so an attempt that
    // wins nothing pays 0.
    EXPECT_EQ(Reward("nothing"), 0);
    EXPECT_EQ(Balance(), sum);
}

TEST_F(InstantLotteriesTest, AnUnreadableDocumentFailsTheCallAndPaysNothing) {
    // The maximum is a text instead of a number. That fails the whole call rather than giving a
    // refusal with a code, and no credits are paid.
    WriteTitleData("LotteryConfig", R"({"instantLotteries": [{"id": "sure", "maximumAttempts": "two"}]})");
    EXPECT_EQ(Enroll("sure"), "error: JavascriptException");
    EXPECT_EQ(Balance(), 0);
}

// The shipped document: the fortune wheel shows its one jackpot and its consolatory range, and pays nothing else.
using ShippedLotteryConfigTest = Testing::ServerTest;

// Runs on the plain ServerTest, so kDocument is not written and the shipped title data is used. It
// must be chosen before Open.
TEST_F(ShippedLotteryConfigTest, TheFortuneWheelPaysOnlyWhatItShows) {
    titleData = fs::path(TOWER_SOURCE_DIR) / "assets/Backend/title-data";
    clock = std::make_shared<Platform::FakeDeviceClock>();
    Open();

    const auto document = Platform::Json::Parse(*Platform::Backend::TitleData(titleData).Get("LotteryConfig"));
    std::set<std::string> ids;
    // Points into document, which has to stay alive and unchanged as long as wheel is used.
    const boost::json::object* wheel = nullptr;
    for (const auto& lottery : document.at("instantLotteries").as_array()) {
        ids.insert(std::string(lottery.at("id").as_string()));
        if (lottery.at("id") == "fortune_wheel") wheel = &lottery.as_object();
    }
    EXPECT_EQ(ids, (std::set<std::string>{"fortune_wheel", "test", "test3"}));
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->at("possibleRewards").as_array().size(), 1u);
    const std::int64_t jackpot = wheel->at("possibleRewards").at(0).at("amount").as_int64();
    const std::int64_t low = wheel->at("minConsolatoryPrize").as_int64();
    const std::int64_t high = wheel->at("maxConsolatoryPrize").as_int64();
    // Both ends belong to the range, so it has high - low + 1 amounts; 5 to 7 would be three.
    ASSERT_LE(low, high);
    // Eight sectors: the jackpot and seven of the range, so every amount of the range is on the wheel.
    ASSERT_LE(high - low + 1, 7);

    std::set<std::int64_t> paid;
    // Before every third spin the clock moves 4 hours, and every spin must be accepted: the
    // shipped wheel has to allow three spins in that time. Fifteen spins span 20 hours, so the new
    // login comes before the session of a day runs out.
    for (int spin = 0; spin < 300; ++spin) {
        if (spin % 3 == 0) clock->Advance(4 * 3600 * 1000);
        // A session lasts a day.
        if (spin % 15 == 0) Open();
        const auto answer = Execute("EnrollInstantLottery", boost::json::string("fortune_wheel")).FunctionResult;
        ASSERT_EQ(answer.at("code").as_int64(), 200) << Platform::Json::ToJson(answer);
        paid.insert(answer.at("reward").as_int64());
    }
    for (const std::int64_t amount : paid)
        EXPECT_TRUE(amount == jackpot || (amount >= low && amount <= high)) << amount;
    // Rests on chance: the jackpot has to come up at least once in 300 spins. At 1 in 20 it would
    // be missed about twice in ten million runs; a much rarer jackpot would make this check
    // unreliable.
    EXPECT_TRUE(paid.count(jackpot));
}

}  // namespace
}  // namespace TowerServer
