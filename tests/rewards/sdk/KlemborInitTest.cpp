/*
 * Boots the reward application through Klembor::Init and checks who is answered, in which order
 * and with what. The first call starts the boot, calls made meanwhile wait for it, and a call
 * after it is answered before it returns. A test sets holdBoot and the fakes first, because the
 * boot reads them when it builds the manifest; Boot or InitAs then starts it, and ReleaseBoot lets
 * a held one finish. Outcomes gather in the fixture's callbacks list, so the order of its entries
 * is the order in which the callbacks ran.
 */
#include "KlemborTestSupport.h"

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/AppBoot.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "rewards/sdk/KlemborApp.h"
#include "support/PromiseExpectations.h"

namespace KlemborTesting {
namespace {

using KlemborSDK::Klembor;
using KlemborSDK::KlemborApp;
using Platform::Application;

class KlemborInitTest : public KlemborTest {
protected:
    // An Init whose callbacks record their name and whether the facade counted as initialized then.
    void InitAs(const std::string& name) {
        // Initialized is asked when the callback runs, not when Init is called, so the suffix
        // tells on which side of the flag's change the caller was answered.
        Klembor::Init([this, name] { callbacks.push_back(name + (Klembor::Initialized() ? " (initialized)" : "")); },
                      [this, name](const std::exception_ptr& error) {
                          callbacks.push_back(name + " error: " + TestSupport::MessageOf(error));
                      });
    }
};

TEST_F(KlemborInitTest, CallsDuringTheBootWaitAndRunBeforeTheBootingCaller) {
    holdBoot = true;
    // 30 and 15 differ from the 90 and -1 expected after the call, so those can only come from the
    // booting call itself.
    Application::SetTargetFrameRate(30);
    Application::SetSleepTimeout(15);
    InitAs("first");
    EXPECT_EQ(Application::targetFrameRate(), 90);
    EXPECT_EQ(Application::sleepTimeout(), -1);
    ASSERT_NE(Platform::GameObject::Find("KlemborAppBoot"), nullptr);

    // Set again between the calls: only the booting call touches them.
    Application::SetTargetFrameRate(60);
    Application::SetSleepTimeout(30);
    InitAs("second");
    InitAs("third");
    Frames(3);
    EXPECT_TRUE(callbacks.empty());
    EXPECT_FALSE(Klembor::Initialized());

    ReleaseBoot();
    // Waiting callers are answered before the flag is set and the booting caller after it, so
    // "first (initialized)" ends the list although its call came first.
    EXPECT_EQ(callbacks, (Strings{"second", "third", "first (initialized)"}));
    EXPECT_TRUE(Klembor::Initialized());
    // The values set between the calls are still there, so finishing the boot does not write them
    // a second time.
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::sleepTimeout(), 30);
}

TEST_F(KlemborInitTest, AfterTheBootACallIsAnsweredWithinTheCall) {
    Boot();
    ASSERT_EQ(callbacks, Strings{"success"});
    Application::SetTargetFrameRate(60);
    Application::SetSleepTimeout(30);
    InitAs("later");
    // No frame runs between the call and this check: an answer put off to the next frame would be
    // missing from the list.
    EXPECT_EQ(callbacks, (Strings{"success", "later (initialized)"}));
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::sleepTimeout(), 30);
    EXPECT_EQ(Platform::GameObject::FindObjectsOfType<KlemborSDK::KlemborAppBoot>().size(), 1u);
}

TEST_F(KlemborInitTest, OnInitializeIsRaisedOnceBeforeInitializedIsSet) {
    holdBoot = true;
    std::vector<bool> raised;
    // Stores what the flag said at each raise. A second raise would make the list two entries
    // long, and a raise after the flag was set would store true.
    Klembor::OnInitialize().Add([&] { raised.push_back(Klembor::Initialized()); });
    Boot();
    Klembor::Init();
    ReleaseBoot();
    Klembor::Init();
    EXPECT_EQ(raised, std::vector<bool>{false});
    // The one handler left is the test's own, so the Init calls leave no subscription of theirs
    // behind.
    EXPECT_EQ(Klembor::OnInitialize().Count(), 1u);
}

TEST_F(KlemborInitTest, WithdrawnCallbacksDoNotRun) {
    holdBoot = true;
    const auto first = Klembor::Init([this] { callbacks.push_back("first"); });
    const auto second = Klembor::Init([this] { callbacks.push_back("second"); });
    Klembor::Init([this] { callbacks.push_back("third"); });
    // The first call is the one that started the boot. Withdrawing it drops only its callback: the
    // boot goes on, and "third" is still answered.
    EXPECT_TRUE(Klembor::CancelInit(first));
    EXPECT_TRUE(Klembor::CancelInit(second));
    // A handle works once; a callback that is already withdrawn gives false.
    EXPECT_FALSE(Klembor::CancelInit(second));
    ReleaseBoot();
    EXPECT_EQ(callbacks, Strings{"third"});
    EXPECT_TRUE(Klembor::Initialized());
}

TEST_F(KlemborInitTest, ACallFromAnInitCallbackIsAnswered) {
    holdBoot = true;
    Klembor::Init();
    // This call waits, so its callback runs while Initialized is still false, and the nested Init
    // is made at that moment. It is neither lost nor answered on the spot: its own callback
    // already sees the flag set.
    Klembor::Init([this] { InitAs("nested"); });
    ReleaseBoot();
    EXPECT_EQ(callbacks, Strings{"nested (initialized)"});
}

// A boot that cannot start (here: a boot configuration without a manifest) fails every caller, waiting ones too,
// and the next call tries again instead of waiting for ever.
TEST_F(KlemborInitTest, AFailedBootFailsEveryCallerAndTheNextCallBootsAgain) {
    // The boot configuration is read while the boot is being set up: a caller asking then waits for that boot.
    const auto invalid =
        Platform::Resources::Register("Configs/BootConfig", [this]() -> std::unique_ptr<Platform::Object> {
            // Runs inside the Init of "first", which is why "waiting" is already queued when the
            // boot fails and gets its error before the booting caller.
            InitAs("waiting");
            auto config = std::make_unique<BootConfig>();
            config->modulesManifest = ModuleManifestLink();
            return config;
        });
    InitAs("first");
    EXPECT_EQ(callbacks, (Strings{"waiting error: Setup is invalid.", "first error: Setup is invalid."}));
    EXPECT_FALSE(Klembor::Initialized());
    EXPECT_FALSE(Klembor::Connected().Value());
    // The failure also drops the waiting caller's subscription, which a later successful boot
    // would otherwise raise.
    EXPECT_EQ(Klembor::OnInitialize().Count(), 0u);

    callbacks.clear();
    InitAs("again");
    // One entry only: had the provider above run again, it would have added another "waiting"
    // error.
    EXPECT_EQ(callbacks, Strings{"again error: Setup is invalid."});
    // The provider captures this test, and the fixture's TearDown unregisters only the manifest,
    // so it has to be withdrawn here.
    Platform::Resources::Unregister(invalid);
}

TEST_F(KlemborInitTest, ConnectedFollowsTheLoginOnceBooted) {
    holdBoot = true;
    Boot();
    // The modules can be reached while the start is held, but a login made now shows in Connected
    // only after the release.
    Auth().LogIn("Ann");
    EXPECT_FALSE(Klembor::Connected().Value());
    ReleaseBoot();
    EXPECT_TRUE(Klembor::Connected().Value());
    Auth().connected.SetValue(false);
    EXPECT_FALSE(Klembor::Connected().Value());

    Klembor::Reconnect();
    Auth().AnswerLogin(CloudActionResult::Success);
    EXPECT_TRUE(Klembor::Connected().Value());
    Klembor::Reconnect();
    // A login that fails takes the connection away even though the one before it had succeeded.
    Auth().AnswerLogin(CloudActionResult::Timeout);
    EXPECT_FALSE(Klembor::Connected().Value());
    // One entry for each Reconnect; LogIn leaves none.
    EXPECT_EQ(Auth().calls, (Strings{"LoginWithDeviceId", "LoginWithDeviceId"}));
}

TEST_F(KlemborInitTest, TrackerUpdatesAreRaisedOnceBooted) {
    Boot();
    int updates = 0;
    Klembor::OnAchievementOrQuestUpdated().Add([&] { ++updates; });
    Tracker().achievementUpdated.Invoke(AchievementData{});
    Tracker().questUpdated.Invoke(QuestData{});
    EXPECT_EQ(updates, 2);
}

TEST_F(KlemborInitTest, WithoutTrackerAndLoginTheBootSucceedsWithoutTheirSubscriptions) {
    fakes.progress = false;
    fakes.auth = false;
    Boot();
    EXPECT_EQ(callbacks, Strings{"success"});
    EXPECT_FALSE(Klembor::Connected().Value());
    EXPECT_FALSE(Klembor::IsLive().Value());
    EXPECT_NO_THROW(Klembor::Reconnect());
}

TEST_F(KlemborInitTest, BeforeTheBootOperationsFailWithThePartsTexts) {
    const std::string notInitialized(Klembor::NOT_INITIALIZED_ERROR);
    EXPECT_EQ(notInitialized, "Klembor is not initialized. Call Klembor.Init() and wait for promise resolve!");
    const IPromise<> guarded[] = {Klembor::IncrementAchievement("level_achievement", 1),
                                  Klembor::IncrementQuest("grab_reward", 1),
                                  Klembor::ClaimAchievementReward("level_achievement"),
                                  Klembor::ClaimQuestReward("grab_reward"), Klembor::CompleteOfferWallAction("offer")};
    for (const auto& promise : guarded) {
        // Comes before Catch because a promise still pending would not run the handler, and the
        // checks inside it would be skipped unnoticed.
        EXPECT_REJECTED(promise);
        promise.Catch([&](const std::exception_ptr& error) {
            EXPECT_TRUE(Platform::IsKind(error, Platform::ExceptionKind::InvalidOperation));
            EXPECT_EQ(TestSupport::MessageOf(error), notInitialized);
        });
    }
    try {
        Klembor::Zindels();
        // Without this line a call that returns normally would pass the test, since the checks sit
        // in the catch block.
        ADD_FAILURE() << "Zindels did not throw";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), notInitialized);
    }
    try {
        Klembor::Reconnect();
        ADD_FAILURE() << "Reconnect did not throw";
    } catch (const Platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot reconnect. Klembor is not initialized");
    }
    try {
        Klembor::IsLive();
        ADD_FAILURE() << "IsLive did not throw";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "KlemborApp is not created. Call KlemborApp.Create() first!");
    }
    EXPECT_THROW(Klembor::ShowRewardedAd("x2_reward", true), Platform::InvalidOperationException);
    EXPECT_THROW(Klembor::GetQuestProgress("grab_reward"), Platform::InvalidOperationException);
    // What the game asks at its first level, before the reward layer has booted.
    EXPECT_FALSE(Klembor::IsRewardedReady());
    EXPECT_NO_THROW(Klembor::ShowRateUsWindow());
}

TEST_F(KlemborInitTest, RewardedReadinessAndRatingWaitForTheBoot) {
    holdBoot = true;
    Boot();
    Ads().script = {RewardedShowResult::Success};
    EXPECT_FALSE(Klembor::IsRewardedReady());
    Klembor::ShowRateUsWindow();
    EXPECT_EQ(RateUs().requests, 0);
    ReleaseBoot();
    EXPECT_TRUE(Klembor::IsRewardedReady());
    Klembor::ShowRateUsWindow();
    // One request, not two: the call made during the held boot was dropped, not kept for later.
    EXPECT_EQ(RateUs().requests, 1);
}

}  // namespace
}  // namespace KlemborTesting
