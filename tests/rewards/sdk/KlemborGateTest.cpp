/*
 * Calls the facade's operations and checks where each one ends up: in a window, in the module
 * behind it, or refused. Central to it is the gate, read through IsPembleInstalled, which
 * OpenInterface and OpenWebsite ask before they act. The cases set the gate's inputs after the
 * boot, except the platform, which is part of the engine options. Other tests leave modules out,
 * which has to be decided before Boot, and check the fallback values and the errors logged.
 */
#include "KlemborTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "core/app/App.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/Application.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/sdk/KlemborApp.h"
#include "rewards/wheel/FortuneWheelWindow.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/windows/WindowTemplate.h"

namespace KlemborTesting {
namespace {

using KlemborSDK::FortuneWheelWindow;
using KlemborSDK::Klembor;
using KlemborSDK::ProgressTrackerWindow;

// The progress window comes with the progress windows; here it is an empty pop-up.
class KlemborGateTest : public KlemborTest {
protected:
    void SetUp() override {
        KlemborTest::SetUp();
        // An empty set-up is enough, since these tests ask only whether the window is shown and
        // what argument it got.
        window_ = RegisterWindowTemplate<ProgressTrackerWindow>([](ProgressTrackerWindow&) {});
    }
    void TearDown() override {
        // The base goes first, so the template is still registered while the app is taken down.
        KlemborTest::TearDown();
        Platform::Resources::Unregister(window_);
    }
    ProgressTrackerWindow& ProgressWindow() {
        return *App<>::Core()->WindowsManager()->GetWindow<ProgressTrackerWindow>();
    }
    // The progress window and the account page were opened.
    bool InterfaceOpened() {
        // Opening takes some frames, so the check runs them itself; call it after the operation
        // under test.
        Frames(3);
        return ProgressWindow().IsShown();
    }
    bool WebsiteOpened() {
        // Searches the whole list, so other calls to the module do not matter.
        return std::find(Auth().calls.begin(), Auth().calls.end(), "OpenWebInterface") != Auth().calls.end();
    }

private:
    Platform::Resources::RegistrationId window_ = 0;
};

struct GateCase {
    const char* name;
    bool editor;
    bool installed;
    int credits;
    bool achievementCompleted;
    // Expected alike of the gate itself, the progress window and the website.
    bool open;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class KlemborGateClauseTest : public KlemborGateTest, public ::testing::WithParamInterface<GateCase> {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        auto options = KlemborGateTest::Options();
        // The platform is an engine option, so it must be chosen here, before the test body
        // starts.
        if (GetParam().editor) options.engine.platform = Platform::RuntimePlatform::LinuxEditor;
        return options;
    }
};

TEST_P(KlemborGateClauseTest, TheGateOpensOnAnyOfItsClauses) {
    const GateCase& c = GetParam();
    Boot();
    if (c.installed) InstallApp(std::string(Klembor::PembleBundleId));
    Wallet().credits.SetValue(c.credits);
    Tracker().atLeastOneAchievementCompleted = c.achievementCompleted;

    // Despite its name this is the whole gate: one credit makes it true on a device without the
    // app.
    EXPECT_EQ(Klembor::IsPembleInstalled(), c.open);
    Klembor::OpenInterface();
    Klembor::OpenWebsite();
    EXPECT_EQ(InterfaceOpened(), c.open);
    EXPECT_EQ(WebsiteOpened(), c.open);
    if (c.open) {
        // Checked only for an open gate, as a window that was not opened has been given no
        // argument.
        EXPECT_EQ(ProgressWindow().Arguments(), &Tracker());
    }
}

// Every case that expects an open gate meets exactly one clause, so each clause is shown to be
// enough by itself. The balance of -5 shows that the credits must be above zero, not merely
// different from it.
INSTANTIATE_TEST_SUITE_P(Clauses, KlemborGateClauseTest,
                         ::testing::Values(GateCase{"AllClosed", false, false, 0, false, false},
                                           GateCase{"PartnerAppInstalled", false, true, 0, false, true},
                                           GateCase{"Editor", true, false, 0, false, true},
                                           GateCase{"OneZindel", false, false, 1, false, true},
                                           GateCase{"NegativeBalance", false, false, -5, false, false},
                                           GateCase{"AchievementCompleted", false, false, 0, true, true}),
                         [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(KlemborGateTest, WithoutWalletAndTrackerOnlyTheDeviceOpensTheGate) {
    // With neither module there is no balance and no achievement to ask for. Those clauses then
    // count as closed, which leaves the platform and the installed app.
    fakes.wallet = false;
    fakes.progress = false;
    Boot();
    EXPECT_FALSE(Klembor::IsPembleInstalled());
    InstallApp(std::string(Klembor::PembleBundleId));
    EXPECT_TRUE(Klembor::IsPembleInstalled());
    // Nothing to open the progress window with.
    Klembor::OpenInterface();
    EXPECT_FALSE(InterfaceOpened());
}

TEST_F(KlemborGateTest, AMessageResolvesWhenItsPopUpCloses) {
    Boot();
    const IPromise<> closed = Klembor::ShowMessage("generic_error");
    // Twelve steps of 0.125, or 1.5 in all, give the pop-up time to open; closing it below takes
    // the same again.
    Frames(12, 0.125f);
    auto* popUp = App<>::Core()->WindowsManager()->GetWindow<PopUpWindow>();
    ASSERT_TRUE(popUp->IsShown());
    EXPECT_EQ(popUp->Arguments(), "generic_error");
    // Being shown must not resolve the promise; that waits until the pop-up has been closed.
    EXPECT_PENDING(closed);
    popUp->OnOkayClicked();
    Frames(12, 0.125f);
    EXPECT_RESOLVED(closed);
}

TEST_F(KlemborGateTest, TheFortuneWheelIsShownOnTheCurrentWindowsManager) {
    // Before the boot there is no windows manager to show the wheel on, and the call must pass
    // without throwing.
    EXPECT_NO_THROW(Klembor::ShowFortuneWheel());
    Boot();
    Klembor::ShowFortuneWheel();
    Frames(12, 0.125f);
    EXPECT_TRUE(App<>::Core()->WindowsManager()->GetWindow<FortuneWheelWindow>()->IsShown());
}

// The guarded operations forward to their module once booted, and are refused without it.
TEST_F(KlemborGateTest, ProgressAndOfferOperationsGoToTheirModules) {
    Boot();
    EXPECT_RESOLVED(Klembor::IncrementAchievement("level_achievement", 1));
    EXPECT_RESOLVED(Klembor::IncrementQuest("grab_reward", 2));
    EXPECT_RESOLVED(Klembor::ClaimAchievementReward("level_achievement"));
    EXPECT_RESOLVED(Klembor::ClaimQuestReward("grab_reward"));
    // The whole list is compared, so the order counts, and so does there being one call to the
    // tracker for each operation.
    EXPECT_EQ(Tracker().calls, (Strings{"IncrementAchievement level_achievement 1", "IncrementQuest grab_reward 2",
                                        "ClaimAchievementReward level_achievement", "ClaimQuestReward grab_reward"}));
    EXPECT_RESOLVED(Klembor::CompleteOfferWallAction("offer-7"));
    EXPECT_EQ(Receiver().completed, Strings{"offer-7"});

    Tracker().questProgress["grab_reward"] = {2, 5};
    Tracker().achievementProgress["level_achievement"] = {3, 10, 1};
    Tracker().questCooldowns["grab_reward"] = Platform::TimeSpan::FromHours(2);
    EXPECT_EQ(Klembor::GetQuestProgress("grab_reward"), (ItemProgress{2, 5}));
    EXPECT_EQ(Klembor::GetAchievementProgress("level_achievement"), (AchievementProgress{3, 10, 1}));
    EXPECT_EQ(Klembor::GetQuestCooldown("grab_reward"), Platform::TimeSpan::FromHours(2));
    // An id the tracker does not know gives -1 for both numbers, which a caller can tell from a
    // quest with no progress.
    EXPECT_EQ(Klembor::GetQuestProgress("unknown"), (ItemProgress{-1, -1}));
}

TEST_F(KlemborGateTest, WithoutTrackerOrReceiverTheOperationsAreRefused) {
    fakes.progress = false;
    fakes.offerWallReceiver = false;
    Boot();
    // Leaves only the errors of the calls below: six operations, each of which looks up its
    // missing module once.
    log().Clear();
    const IPromise<> increment = Klembor::IncrementQuest("grab_reward", 1);
    increment.Catch([](const std::exception_ptr& error) {
        EXPECT_EQ(TestSupport::MessageOf(error), "There is no IProgressTracker module");
    });
    // The check inside Catch would be passed over in silence if the promise did not reject, so the
    // rejection is checked as well.
    EXPECT_REJECTED(increment);
    EXPECT_REJECTED(Klembor::CompleteOfferWallAction("offer-7"));
    // The getters have no promise to reject, so without a tracker they answer with a value built
    // by default.
    EXPECT_EQ(Klembor::GetQuestProgress("grab_reward"), ItemProgress{});
    EXPECT_EQ(Klembor::GetAchievementProgress("level_achievement"), AchievementProgress{});
    EXPECT_EQ(Klembor::GetQuestCooldown("grab_reward"), Platform::TimeSpan());
    EXPECT_FALSE(Klembor::IsLive().Value());
    EXPECT_EQ(Errors().size(), 6u);
    EXPECT_EQ(Errors().front(),
              "Cannot get module <b>IProgressTracker</b>! Not ready yet. Consider adding a "
              "dependency to calling module");
}

TEST_F(KlemborGateTest, IsLiveFollowsTheTrackerAndOutlivesIt) {
    Boot();
    Tracker().isAppLive.SetValue(true);
    Strings heard;
    // The reference is used again after the statics are reset, so the event has to belong to
    // something that outlives the tracker.
    IStatefulEvent<bool>& live = Klembor::IsLive();
    // Subscribed after the flag was set to true: that value is not replayed, and only the two
    // later changes are heard.
    const auto token =
        live.AddOnValueChanged([&](const bool& isLive) { heard.push_back(isLive ? "live" : "not live"); });
    EXPECT_TRUE(live.Value());
    Tracker().isAppLive.SetValue(false);
    // Every check notifies, also with an unchanged value.
    Tracker().isAppLive.SetValue(false);
    EXPECT_EQ(heard, (Strings{"not live", "not live"}));
    EXPECT_FALSE(Klembor::IsLive().Value());
    // A subscriber can leave after the tracker is gone.
    App<>::ResetStatics();
    // True means that the subscription was still there to be removed.
    EXPECT_TRUE(live.RemoveOnValueChanged(token));
}

TEST_F(KlemborGateTest, ZindelsAreTheWalletsCredits) {
    Boot();
    Wallet().credits.SetValue(12);
    // Compares addresses: the facade hands out the wallet's own event and not a copy, so its
    // subscribers hear the wallet directly.
    EXPECT_EQ(&Klembor::Zindels(), &Wallet().Credits());
    Klembor::RefreshZindelsAmount();
    EXPECT_EQ(Wallet().refreshes, 1);
}

TEST_F(KlemborGateTest, LanguageAndNotificationsGoToTheirModules) {
    Boot();
    Klembor::SetLanguage(Platform::SystemLanguage::German);
    EXPECT_EQ(App<>::Core()->Local()->CurrentLanguage(), LanguageId::German);
    // Checked against the app's own answer, so the test does not depend on which languages are set
    // up.
    EXPECT_EQ(Klembor::GetAvailableLanguages(), App<>::Core()->Local()->GetAvailableLanguages());
    Klembor::ScheduleNotification("fortune_wheel_notification", "fortune_wheel_notification_message", 3600);
    EXPECT_EQ(Notifications().scheduled,
              Strings{"fortune_wheel_notification fortune_wheel_notification_message 3600 "});
}

}  // namespace
}  // namespace KlemborTesting
