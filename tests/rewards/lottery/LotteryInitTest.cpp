/*
 * Follows the start of the lotteries step by step: Init waits for the core to boot, loads the
 * configuration over the defaults, fetches the instant lotteries and then the daily raffle, and
 * resolves when the second fetch has come in. Until then the handler accessors throw one shared
 * exception. A missing script or wallet module, a failed boot or a failed raffle fetch rejects the
 * promise, and the next Init tries again; a configuration that does not load is tolerated. The
 * fakes can hold back single steps, so the state between them can be checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LotteryTest.h"
#include "core/app/AppBoot.h"
#include "platform/base/Enum.h"
#include "platform/engine/Resources.h"
#include "support/PromiseExpectations.h"

namespace KlemborSDK::Testing {
namespace {

using Code = CloudScriptResponseCode;
using KlemborTesting::Strings;

// Whether each handler property throws the one not-initialized error.
std::vector<bool> ThrowTheOneError() {
    std::vector<bool> thrown;
    const std::function<void()> reads[] = {[] { Lottery::Instant(); }, [] { Lottery::Daily(); },
                                           [] { Lottery::SlotMachine(); }};
    for (const auto& read : reads) {
        try {
            read();
            thrown.push_back(false);
        } catch (...) {
            // Two exception_ptr values are equal when they refer to the same exception object, so
            // a freshly made exception with the same text would count as false.
            thrown.push_back(std::current_exception() == Lottery::NotInitializedException());
        }
    }
    return thrown;
}

TEST_F(LotteryTest, CallersShareOneStartThatEndsWithBothFetches) {
    const IPromise<> first = InitHeld();
    const IPromise<> second = Lottery::Init();
    // Equal ids mean one promise for both callers, and the single request checked below shows that
    // the load ran once.
    EXPECT_EQ(first.Id(), second.Id());
    CloudConfig().holdOverwrites = true;
    CloudConfig().documents["LotteryConfig"] =
        R"({"instantLotteries": [{"id": "fortune_wheel", "maximumAttempts": 3}], "showWithdrawButton": true})";
    Script().inlineDelivery = false;
    ReleaseBoot();
    EXPECT_TRUE(Klembor::Initialized());
    EXPECT_PENDING(first);
    EXPECT_EQ(CloudConfig().requests, Strings{"LotteryConfig"});
    // The core is up, yet the accessors still throw, since the handlers become available when the
    // whole start is done.
    EXPECT_EQ(ThrowTheOneError(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Platform::Describe(Lottery::NotInitializedException()).ToString(),
              "InvalidOperationException: Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!");
    // The configuration being loaded is a fresh one with the defaults.
    ASSERT_TRUE(Lottery::Config());
    EXPECT_EQ(Lottery::Config()->dayInSeconds, 5184000);

    // The first fetch waits for the configuration, and the second is sent after the first was
    // answered. Deliver also serves the call that is sent while it runs.
    CloudConfig().ReleaseOverwrites();
    EXPECT_EQ(Script().Methods(), Strings{"GetInstantLotteries"});
    EXPECT_EQ(Lottery::Init().Id(), first.Id());
    Script().Answer(kLotteries).Answer(kRaffle);
    Script().Deliver();
    EXPECT_EQ(Script().Methods(), (Strings{"GetInstantLotteries", "GetDailyLotteryData"}));
    EXPECT_EQ(Outcome(first), "resolved");
    EXPECT_TRUE(Lottery::Initialized());
    EXPECT_EQ(Lottery::Init().Id(), first.Id());

    // Every handler reads the one loaded configuration.
    EXPECT_TRUE(Lottery::Config()->showWithdrawButton);
    // Addresses are compared: the handlers point into the configuration object rather than hold
    // copies, so it must outlive them.
    EXPECT_EQ(Lottery::Instant().GetConfig("fortune_wheel"), &Lottery::Config()->instantLotteries[0]);
    EXPECT_EQ(&Lottery::Daily().GetConfig(), &Lottery::Config()->dailyLottery);
    EXPECT_EQ(&Lottery::SlotMachine().GetConfig(), &Lottery::Config()->slotMachine);
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 2);
    EXPECT_EQ(Script().calls.size(), 2u);
}

TEST_F(LotteryTest, CooldownsRunOnTheRafflesServerClock) {
    ASSERT_EQ(Outcome(Start()), "resolved");
    InstantLotteryHandler& instant = Lottery::Instant();
    EXPECT_TRUE(instant.IsOnCooldown("fortune_wheel"));
    // The server clock starts at 1000 and the lottery unlocks at 1010, leaving 10 seconds; a frame
    // of 4 seconds brings that to 6.
    EXPECT_EQ(instant.GetLotteryCooldown("fortune_wheel"), Platform::TimeSpan(0, 0, 10));
    Frame(4.0f);
    EXPECT_EQ(instant.GetLotteryCooldown("fortune_wheel"), Platform::TimeSpan(0, 0, 6));
    Frame(6.0f);
    // At the unlock time itself the lottery is available.
    EXPECT_EQ(Lottery::Daily().Now(), 1010);
    EXPECT_FALSE(instant.IsOnCooldown("fortune_wheel"));
    EXPECT_EQ(instant.GetLotteryCooldown("fortune_wheel"), Platform::TimeSpan::Zero());
    EXPECT_FALSE(instant.IsOnCooldown("unknown"));
}

TEST_F(LotteryTest, AFailedStartIsBegunAgainFromTheModulesWithNewHandlersWhileSubscriptionsStay) {
    Strings changes;
    const auto token = InstantLotteryHandler::OnInstantLotteryChanged().Add([&](const InstantLotteryState& state) {
        changes.push_back(state.id + " " + std::to_string(state.attemptsMade));
    });

    const IPromise<> failed = InitHeld();
    // The first fetch succeeds and the second fails, which is enough to reject the start and to
    // keep all three accessors throwing.
    Script().Answer(kLotteries).Fail(Code::NoInternet);
    ReleaseBoot();
    EXPECT_EQ(Outcome(failed), "InvalidOperationException: NoInternet");
    EXPECT_FALSE(Lottery::Initialized());
    EXPECT_EQ(ThrowTheOneError(), (std::vector<bool>{true, true, true}));
    const LotteryConfig* firstConfig = Lottery::Config().get();

    // Holding the load keeps the second start pending, so its new configuration object and the
    // second request can be checked on the way.
    CloudConfig().holdOverwrites = true;
    const IPromise<> again = Lottery::Init();
    EXPECT_NE(again.Id(), failed.Id());
    EXPECT_PENDING(again);
    EXPECT_NE(Lottery::Config().get(), firstConfig);
    EXPECT_EQ(CloudConfig().requests, (Strings{"LotteryConfig", "LotteryConfig"}));
    Script().Answer(R"({"instantLotteries": [{"id": "fortune_wheel"}, {"id": "test"}]})").Answer(kRaffle);
    CloudConfig().ReleaseOverwrites();
    EXPECT_EQ(Outcome(again), "resolved");
    // The failed start leaves nothing to build on: the instant list is fetched again although it
    // had already come in.
    EXPECT_EQ(Script().Methods(),
              (Strings{"GetInstantLotteries", "GetDailyLotteryData", "GetInstantLotteries", "GetDailyLotteryData"}));
    EXPECT_EQ(Lottery::Instant().GetLotteries().size(), 2u);

    // The subscription made before the reload hears the new handler.
    Script().Answer(R"({"code": 200, "reward": 3, "state": {"id": "test", "attemptsMade": 1},
                        "wallet": {"rubyCredits": 3}})");
    std::string result;
    Lottery::Instant().Enroll("test").Done([&](const LotteryResult& r) { result = Platform::EnumName(r.type); });
    EXPECT_EQ(result, "Success");
    // One entry, though the list was fetched twice: loading the states announces nothing, an
    // enrolment does.
    EXPECT_EQ(changes, Strings{"test 1"});
    EXPECT_EQ(Wallet().forcedRefreshes, std::vector<int>{3});
    InstantLotteryHandler::OnInstantLotteryChanged().Remove(token);
}

TEST_F(LotteryTest, AConfigurationThatCannotBeLoadedLeavesTheDefaults) {
    const IPromise<> init = InitHeld();
    // Must be set before ReleaseBoot, because the load begins after the boot. A failed load does
    // not reject the start, unlike a failed fetch.
    CloudConfig().failure = TestSupport::Error("no title data");
    Script().Answer(kLotteries).Answer(kRaffle);
    ReleaseBoot();
    EXPECT_EQ(Outcome(init), "resolved");
    EXPECT_EQ(Platform::Json::ToJson(*Lottery::Config()), Platform::Json::ToJson(LotteryConfig{}));
    EXPECT_EQ(Lottery::Daily().GetAvaialbleTicketAmountLeft(), 5);
}

TEST_F(LotteryTest, WithoutAConfigurationModuleTheDefaultsServe) {
    // Unlike the script and wallet modules, this one may be absent: the start logs a line and
    // still resolves.
    configModule = false;
    EXPECT_EQ(Outcome(Start()), "resolved");
    EXPECT_EQ(Errors(), Strings{"There is no ICloudConfigManager module: the lotteries use the default configuration"});
    EXPECT_EQ(Lottery::Config()->dailyLottery.maximumTicketsPerRaffle, 5);
}

TEST_F(LotteryTest, WithoutCloudFunctionsOrAWalletTheStartFailsEachTime) {
    scriptModule = false;
    fakes.wallet = false;
    const IPromise<> init = Lottery::Init();
    Frames(3);
    EXPECT_EQ(Outcome(init), "InvalidOperationException: There is no ICloudScriptManager module");
    EXPECT_FALSE(Lottery::Initialized());
    // The core has booted by now, so this call fails without further frames.
    EXPECT_EQ(Outcome(Lottery::Init()), "InvalidOperationException: There is no ICloudScriptManager module");
}

TEST_F(LotteryTest, WithoutAWalletTheStartFails) {
    fakes.wallet = false;
    const IPromise<> init = Lottery::Init();
    Frames(3);
    EXPECT_EQ(Outcome(init), "InvalidOperationException: There is no IWalletManager module");
}

// A reward layer that cannot boot (here: a boot configuration without a manifest) fails the start instead of
// leaving it pending, and the next Init asks the reward layer again.
TEST_F(LotteryTest, AFailedBootFailsTheStart) {
    const auto invalid = Platform::Resources::Register("Configs/BootConfig", []() -> std::unique_ptr<Platform::Object> {
        auto config = std::make_unique<BootConfig>();
        // The empty manifest link makes the boot fail at once, so no frames are needed before the
        // outcome is read.
        config->modulesManifest = ModuleManifestLink();
        return config;
    });
    const IPromise<> failed = Lottery::Init();
    EXPECT_EQ(Outcome(failed), "InvalidOperationException: Setup is invalid.");
    const IPromise<> again = Lottery::Init();
    EXPECT_NE(again.Id(), failed.Id());
    EXPECT_EQ(Outcome(again), "InvalidOperationException: Setup is invalid.");
    EXPECT_FALSE(Lottery::Initialized());
    // The registration would otherwise stay in force for later tests in the same process.
    Platform::Resources::Unregister(invalid);
}

}  // namespace
}  // namespace KlemborSDK::Testing
