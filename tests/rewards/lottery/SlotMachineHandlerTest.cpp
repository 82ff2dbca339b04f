/*
 * Runs SlotMachineHandler::Spin against a scripted cloud function and wallet, one table row per
 * bet. Each row gives the bet, what the backend does, and the calls, result and wallet refreshes
 * that must follow. A bet has to be positive and within the credits to reach the backend, and a
 * spin that wins nothing still resolves, with a default result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LotteryTestSupport.h"
#include "rewards/lottery/SlotMachineHandler.h"

namespace KlemborSDK::Testing {
namespace {

using Result = SlotMachineHandler::SlotMachineResult;

class SlotMachineHandlerTest : public LotteryHandlerTest {
protected:
    void SetUp() override {
        LotteryHandlerTest::SetUp();
        handler = std::make_shared<SlotMachineHandler>(script, wallet, config);
        wallet.credits.SetValue(10);
    }
    std::shared_ptr<SlotMachineHandler> handler;
};

TEST_F(SlotMachineHandlerTest, OnlyABetTheWalletCoversIsSentAndOnlyAWonRollSetsTheWallet) {
    // The wallet holds 10 credits for every row, so a bet of 10 is sent and one of 11 is not. The
    // refused row carries a reward and a wallet as well, to show that neither is used when the
    // code is 400.
    const struct {
        const char* name;
        int bet;
        std::optional<Code> failure;
        const char* answer;
        std::size_t calls;
        Result result;
        std::vector<int> refreshes;
    } cases[] = {
        {"bet 0", 0, {}, nullptr, 0, {}, {}},
        {"bet -5", -5, {}, nullptr, 0, {}, {}},
        {"bet above the credits", 11, {}, nullptr, 0, {}, {}},
        {"bet of the credits",
         10,
         {},
         R"({"code": 200, "reward": 25, "multiplier": 2.5, "wallet": {"rubyCredits": 25}})",
         1,
         {true, 2.5f, 25},
         {25}},
        {"refused",
         10,
         {},
         R"({"code": 400, "error": "Not enough Zindels", "reward": 3, "wallet": {"rubyCredits": 0}})",
         1,
         {},
         {}},
        {"no connection", 10, Code::NoInternet, nullptr, 1, {}, {}},
        {"won without a wallet", 4, {}, R"({"code": 200, "reward": 2, "multiplier": 0.5})", 1, {true, 0.5f, 2}, {}},
    };
    for (const auto& c : cases) {
        script.calls.clear();
        wallet.forcedRefreshes.clear();
        wallet.credits.SetValue(10);
        if (c.failure) script.Fail(*c.failure);
        if (c.answer) script.Answer(c.answer);
        std::optional<Result> result;
        handler->Spin(c.bet).Done([&](const Result& r) { result = r; });
        // A spin that fails must resolve too; a rejection would leave the result empty and stop
        // the test here.
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, c.result) << c.name;
        EXPECT_EQ(script.calls.size(), c.calls) << c.name;
        EXPECT_EQ(wallet.forcedRefreshes, c.refreshes) << c.name;
    }
    // The calls are cleared for each row, so this is the single call of the last one, whose bet is
    // 4.
    EXPECT_EQ(script.calls[0].method, "RollSlotMachine");
    EXPECT_EQ(script.calls[0].args, R"({"bet":4})");
    EXPECT_TRUE(script.calls[0].logStreamEvent);
    // The refusal's error is not logged.
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(&handler->GetConfig(), &config->slotMachine);
}

}  // namespace
}  // namespace KlemborSDK::Testing
