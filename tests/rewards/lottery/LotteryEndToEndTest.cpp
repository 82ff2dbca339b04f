#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LotteryTest.h"
#include "cloud/PlayfabConfigManager.h"
#include "cloud/WalletManager.h"
#include "core/app/ModuleRegistry.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/base/Enum.h"
#include "platform/engine/DeviceClock.h"
#include "server/CloudFunctions.h"
#include "support/Wait.h"

namespace KlemborSDK::Testing {
namespace {

namespace fs = std::filesystem;
using KlemborTesting::Strings;
using Platform::Backend::Backend;
using Platform::Backend::LocalBackend;

// 2024-01-01 00:00 UTC, where the backend's clock starts.
constexpr std::int64_t kStart = 1'704'067'200;
constexpr std::int64_t kDay = 86'400;

// The lotteries through the real cloud-function, wallet and configuration modules and the embedded backend with the
// server's functions and the shipped title data, on a database that outlives a restart of the program.
class LotteryEndToEndTest : public LotteryTest {
protected:
    void ChangeManifest(ModuleManifest& manifest) override {
        LotteryTest::ChangeManifest(manifest);
        manifest.wallet = ModuleLink::Create<IWalletManager>(ModuleRegistry::Class<WalletManager>());
        manifest.cloudConfig = ModuleLink::Create<ICloudConfigManager>(
            ModuleRegistry::Class<PlayfabConfigManager>(), {}, ModuleConfigLink("Configs/PlayfabConfigManagerConfig"));
    }
    void SetUp() override {
        LotteryTest::SetUp();
        fakes.script = true;
        fs::remove_all(folder);
        OpenBackend();
    }
    void TearDown() override {
        LotteryTest::TearDown();
        Backend::SetClient(nullptr);
    }

    // A new embedded backend on the database, logged in as the one player.
    void OpenBackend() {
        Backend::SetClient(nullptr);
        local = std::make_shared<LocalBackend>(
            Platform::Backend::LocalBackendOptions{.database = folder / "backend.db",
                                                   .titleData = kTitleData,
                                                   .settings = {{"startingCredits", 50}},
                                                   .functions = TowerServer::CloudFunctions::Table(),
                                                   .clock = clock});
        local->SetTitleId("LOCAL");
        Backend::SetClient(local);
        bool loggedIn = false;
        local->LoginWithCustomID({.CustomId = "device", .CreateAccount = true}, [&](const auto&) { loggedIn = true; },
                                 {});
        ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
            Frame();
            return loggedIn;
        }));
    }
    // The program started again: a new engine and application over a new backend on the same database.
    void Restart() {
        LotteryTest::TearDown();
        LotteryTest::SetUp();
        OpenBackend();
    }
    // Lottery::Init, with the player logged in, until it has settled.
    void StartLotteries() {
        const IPromise<> init = InitHeld();
        Auth().LogIn("Ann");
        ReleaseBoot();
        ASSERT_EQ(Settle(init), "resolved");
    }
    // The balance the wallet shows.
    int Credits() { return Get<IWalletManager>().Credits().Value(); }
    // The balance the backend keeps.
    int Balance() {
        auto* script = App<>::Core()->GetModule<ICloudScriptManager>();
        const auto wallet = script->ExecuteCloudScript<OrvaneFramework::Wallet>("GetWallet", nullptr);
        EXPECT_EQ(Settle(wallet), "resolved");
        int balance = -1;
        wallet.Done([&](const CloudScriptResult<OrvaneFramework::Wallet>& answer) {
            if (answer.second == CloudScriptResponseCode::OK) balance = answer.first.rubyCredits;
        });
        return balance;
    }
    LotteryResult Enroll(const std::string& id) {
        const auto enrolled = Lottery::Instant().Enroll(id);
        EXPECT_EQ(Settle(enrolled), "resolved");
        LotteryResult result{LotteryResultType::ConnectionError, -1};
        enrolled.Done([&](const LotteryResult& r) { result = r; });
        return result;
    }

    const fs::path kTitleData = fs::path(TOWER_SOURCE_DIR) / "assets/Backend/title-data";
    // One folder a test: the test runner starts the tests of this fixture side by side.
    const fs::path folder = fs::path(TOWER_TEST_BINARY_DIR) / "lottery-local-backend" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::shared_ptr<Platform::FakeDeviceClock> clock = std::make_shared<Platform::FakeDeviceClock>();
    std::shared_ptr<LocalBackend> local;
};

TEST_F(LotteryEndToEndTest, AWinningSpinOfTheWheelIsCreditedOnceAcrossARestart) {
    StartLotteries();
    Strings ids;
    for (const auto& state : Lottery::Instant().GetLotteries()) ids.push_back(state.id);
    EXPECT_EQ(ids, (Strings{"fortune_wheel", "test3", "test"}));
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 3);

    const LotteryResult won = Enroll("fortune_wheel");
    ASSERT_EQ(won.type, LotteryResultType::Success);
    // The jackpot, or an amount of the consolatory range: what the wheel shows.
    EXPECT_TRUE(won.rewardAmount == 100 || (won.rewardAmount >= 5 && won.rewardAmount <= 11)) << won.rewardAmount;
    EXPECT_EQ(Credits(), 50 + won.rewardAmount);
    EXPECT_EQ(Balance(), 50 + won.rewardAmount);
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 2);

    Restart();
    StartLotteries();
    EXPECT_EQ(Credits(), 50 + won.rewardAmount);
    EXPECT_EQ(Balance(), 50 + won.rewardAmount);
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 2);
    EXPECT_FALSE(Lottery::Instant().IsOnCooldown("fortune_wheel"));
}

TEST_F(LotteryEndToEndTest, TheLastAttemptCoolsTheWheelDownOnTheServersClock) {
    StartLotteries();
    for (int spin = 0; spin < 3; ++spin) ASSERT_EQ(Enroll("fortune_wheel").type, LotteryResultType::Success);
    EXPECT_TRUE(Lottery::Instant().IsOnCooldown("fortune_wheel"));
    // Four hours from the last spin, less the seconds of real time since the raffle's clock was set.
    const double minutes = Lottery::Instant().GetLotteryCooldown("fortune_wheel").TotalMinutes();
    EXPECT_GT(minutes, 239);
    EXPECT_LE(minutes, 240);
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 0);

    const int balance = Balance();
    const LotteryResult refused = Enroll("fortune_wheel");
    EXPECT_EQ(refused, (LotteryResult{LotteryResultType::InvalidRequest, 0}));
    EXPECT_EQ(Errors(), Strings{"Enroll Instant Lottery with id 'fortune_wheel': Lottery is on cooldown"});
    EXPECT_EQ(Balance(), balance);
}

TEST_F(LotteryEndToEndTest, AttemptsAtTestThreeUnlockTest) {
    StartLotteries();
    Strings changes;
    const auto token = InstantLotteryHandler::OnInstantLotteryChanged().Add([&](const InstantLotteryState& state) {
        changes.push_back(state.id + " " + std::to_string(state.conditionCounter));
    });
    LockProgress progress;
    EXPECT_TRUE(Lottery::Instant().IsLocked("test", progress));
    EXPECT_EQ(progress, (LockProgress{0, 3}));
    EXPECT_EQ(Enroll("test").type, LotteryResultType::InvalidRequest);

    int paid = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const LotteryResult result = Enroll("test3");
        ASSERT_EQ(result.type, LotteryResultType::Success);
        paid += result.rewardAmount;
    }
    EXPECT_EQ(changes, (Strings{"test 1", "test3 0", "test 2", "test3 0", "test 3", "test3 0"}));
    EXPECT_FALSE(Lottery::Instant().IsLocked("test", progress));
    EXPECT_EQ(progress, (LockProgress{3, 3}));

    const LotteryResult unlocked = Enroll("test");
    ASSERT_EQ(unlocked.type, LotteryResultType::Success);
    EXPECT_GE(unlocked.rewardAmount, 20);
    EXPECT_EQ(Balance(), 50 + paid + unlocked.rewardAmount);
    EXPECT_TRUE(Lottery::Instant().IsLocked("test", progress));
    InstantLotteryHandler::OnInstantLotteryChanged().Remove(token);
}

TEST_F(LotteryEndToEndTest, ATicketIsDrawnAtMidnightAndItsRewardPaidOnce) {
    // Ten seconds before the draw, logged in then.
    clock->Set((kStart + kDay - 10) * 1000);
    OpenBackend();
    StartLotteries();
    DailyLotteryHandler& daily = Lottery::Daily();
    EXPECT_EQ(daily.Now(), kStart + kDay - 10);
    EXPECT_EQ(Settle(daily.RegisterTicket({3, 14, 15, 42})), "resolved");
    ASSERT_EQ(daily.GetCurrentTickets().size(), 1u);
    EXPECT_EQ(daily.GetCurrentTickets()[0].numbers, (std::vector<std::int32_t>{3, 14, 15, 42}));
    EXPECT_EQ(daily.GetAvaialbleTicketAmountLeft(), 4);
    EXPECT_EQ(daily.State(), DailyLotteryState::AcceptingTickets);
    EXPECT_EQ(Settle(daily.RegisterTicket({3, 14, 15})), "Exception: Invalid numbers");

    // Midnight on both clocks.
    clock->Advance(10'000);
    Frame(10.0f);
    EXPECT_LE(daily.GetTimeTillNextRaffle(), Platform::TimeSpan::Zero());
    EXPECT_EQ(Settle(daily.FetchLotteryData()), "resolved");
    EXPECT_EQ(daily.State(), DailyLotteryState::ReadyToClaimReward);

    const auto claim = daily.ClaimReward();
    ASSERT_EQ(Settle(claim), "resolved");
    DailyRaffleResult result;
    claim.Done([&](const DailyRaffleResult& claimed) { result = claimed; });
    EXPECT_EQ(result.UnixTimestamp, kStart + kDay);
    ASSERT_EQ(result.ActualNumbers.size(), 4u);
    const std::set<std::int32_t> drawn(result.ActualNumbers.begin(), result.ActualNumbers.end());
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_GE(*drawn.begin(), 1);
    EXPECT_LE(*drawn.rbegin(), 55);
    ASSERT_EQ(result.PlayerTickets.size(), 1u);
    const auto guessed = std::count_if(drawn.begin(), drawn.end(),
                                       [](std::int32_t n) { return n == 3 || n == 14 || n == 15 || n == 42; });
    EXPECT_EQ(result.PlayerTickets[0].numbersGuessed, guessed);
    const int prizes[] = {0, 5, 20, 100, 1000};
    EXPECT_EQ(result.TotalReward, prizes[guessed]);
    EXPECT_EQ(Balance(), 50 + result.TotalReward);
    EXPECT_EQ(Credits(), 50 + result.TotalReward);
    EXPECT_EQ(daily.State(), DailyLotteryState::AcceptingTickets);
    ASSERT_TRUE(daily.GetLastRaffle());
    EXPECT_EQ(daily.GetLastRaffle()->raffle.numbers, result.ActualNumbers);

    EXPECT_EQ(Settle(daily.ClaimReward()), "Exception: No reward to claim");
    EXPECT_EQ(Balance(), 50 + result.TotalReward);
}

TEST_F(LotteryEndToEndTest, ASpinTakesTheBetAndPaysTheRoll) {
    StartLotteries();
    EXPECT_EQ(Credits(), 50);
    const auto spin = [&](int bet) {
        const auto spun = Lottery::SlotMachine().Spin(bet);
        EXPECT_EQ(Settle(spun), "resolved");
        SlotMachineHandler::SlotMachineResult result;
        spun.Done([&](const SlotMachineHandler::SlotMachineResult& r) { result = r; });
        return result;
    };
    const auto rolled = spin(10);
    ASSERT_TRUE(rolled.success);
    const std::set<float> multipliers{0.0f, 0.5f, 1.5f, 3.0f, 10.0f};
    EXPECT_TRUE(multipliers.count(rolled.multiplier)) << rolled.multiplier;
    EXPECT_EQ(rolled.reward, static_cast<int>(10 * rolled.multiplier));
    EXPECT_EQ(Balance(), 40 + rolled.reward);
    EXPECT_EQ(Credits(), 40 + rolled.reward);

    // A bet above the balance is not sent.
    EXPECT_FALSE(spin(1000).success);
    EXPECT_EQ(Balance(), 40 + rolled.reward);
}

}  // namespace
}  // namespace KlemborSDK::Testing
