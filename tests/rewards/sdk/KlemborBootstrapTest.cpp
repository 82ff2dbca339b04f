/*
 * Puts a KlemborBootstrap on a new object, the entry, and follows when that object is visible. It
 * starts hidden and is shown once the boot has ended, the tracker's live flag is set and the gate
 * is open. With holdBoot a test can set up that state before ReleaseBoot lets the boot finish;
 * without it a few frames complete the boot. Further tests cover two bootstraps side by side,
 * destruction before and after the boot, a failed boot, and the button and badge that come with
 * the entry.
 */
#include "KlemborTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "core/app/App.h"
#include "core/app/AppBoot.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/GameObject.h"
#include "rewards/progress/ProgressNotificator.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/sdk/CompleteQuestForAdButton.h"
#include "rewards/sdk/KlemborApp.h"
#include "rewards/sdk/KlemborBootstrap.h"
#include "rewards/sdk/OpenProgressTrackerButton.h"

namespace KlemborTesting {
namespace {

using KlemborSDK::Klembor;
using KlemborSDK::KlemborBootstrap;
using KlemborSDK::OpenProgressTrackerButton;
using KlemborSDK::ProgressTrackerWindow;
using Platform::GameObject;
using Platform::ObjectPtr;

class KlemborBootstrapTest : public KlemborTest {
protected:
    static ObjectPtr<GameObject> MakeEntry(const std::string& name = "Entry") {
        GameObject* entry = GameObject::Create(name);
        // Adding this one component is enough: the tests find the button and the badge on the
        // entry without adding them.
        entry->AddComponent<KlemborBootstrap>();
        // The pointer turns false once its object is destroyed, which lets a test check that the
        // entry is really gone.
        return ObjectPtr<GameObject>(entry);
    }
    // Works the gate through the balance alone: 1 opens it, and 0 closes it as long as no
    // achievement is completed and no other clause holds.
    void OpenGate(bool open) { Wallet().credits.SetValue(open ? 1 : 0); }
    Strings LogLines() { return log().Messages(Platform::LogType::Log); }
    bool Logged(const std::string& line) {
        const Strings lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(KlemborBootstrapTest, TheEntryIsHiddenUntilTheRewardLayerIsUp) {
    // Must come before the entry is made, because the bootstrap starts the boot by itself.
    holdBoot = true;
    const auto entry = MakeEntry();
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_NE(entry->GetComponent<OpenProgressTrackerButton>(), nullptr);
    Frames(3);
    Tracker().isAppLive.SetValue(true);
    OpenGate(true);
    // The app is live and the gate open by now, so the unfinished boot is the one thing that keeps
    // the entry hidden.
    EXPECT_FALSE(entry->activeSelf());
    ReleaseBoot();
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_TRUE(Logged("Klembor initialized"));
    EXPECT_TRUE(Ads().bannerShown.Value());
}

// What the entry shows after each step, from a boot with the state of the first two columns.
struct VisibilityCase {
    const char* name;
    bool liveAtBoot;
    bool gateAtBoot;
    bool shownAtBoot;
    // Then: IsLive set to this (or left), the gate set to this (or left), and an achievement update (or none).
    int liveThen;
    int gateThen;
    bool update;
    bool shownThen;
};
void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

class KlemborVisibilityTest : public KlemborBootstrapTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(KlemborVisibilityTest, TheEntryFollowsTheLiveFlagAndTheGate) {
    const VisibilityCase& c = GetParam();
    // The boot is held so that the state of the first two columns is in place when the ready
    // handler first looks at it.
    holdBoot = true;
    const auto entry = MakeEntry();
    Frames(3);
    Tracker().isAppLive.SetValue(c.liveAtBoot);
    OpenGate(c.gateAtBoot);
    ReleaseBoot();
    EXPECT_EQ(entry->activeSelf(), c.shownAtBoot);

    // The gate changes first because the balance notifies nobody here: the live flag and the
    // update that follow then find the gate as the case wants it.
    if (c.gateThen >= 0) OpenGate(c.gateThen != 0);
    if (c.liveThen >= 0) Tracker().isAppLive.SetValue(c.liveThen != 0);
    // The update serves as a signal to ask the gate again, so empty data will do.
    if (c.update) Tracker().achievementUpdated.Invoke(AchievementData{});
    EXPECT_EQ(entry->activeSelf(), c.shownThen);
}

// Below zero, so the test skips that step; 0 and 1 stand for false and true.
constexpr int Left = -1;

// For example, GateOpensWithUpdate boots live with a balance of 0 and is hidden; the balance
// becomes 1, and the update then shows the entry. GateOpensWithoutUpdate differs only in lacking
// the update, and stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Steps, KlemborVisibilityTest,
    ::testing::Values(VisibilityCase{"NotLiveGateOpen", false, true, false, Left, Left, false, false},
                      VisibilityCase{"LiveGateOpen", true, true, true, Left, Left, false, true},
                      VisibilityCase{"LiveGateClosed", true, false, false, Left, Left, false, false},
                      VisibilityCase{"TurnsLiveGateOpen", false, true, false, 1, Left, false, true},
                      // Shown by the live flag, hidden at once by the button, which asks the gate.
                      VisibilityCase{"TurnsLiveGateClosed", false, false, false, 1, Left, false, false},
                      VisibilityCase{"TurnsNotLive", true, true, true, 0, Left, false, false},
                      // A change of the balance alone is not heard; the next update asks the gate again.
                      VisibilityCase{"GateOpensWithoutUpdate", true, false, false, Left, 1, false, false},
                      VisibilityCase{"GateOpensWithUpdate", true, false, false, Left, 1, true, true},
                      VisibilityCase{"UpdateWhileNotLive", false, true, false, Left, Left, true, false},
                      VisibilityCase{"GateClosesWithUpdate", true, true, true, Left, 0, true, false}),
    [](const ::testing::TestParamInfo<VisibilityCase>& info) { return std::string(info.param.name); });

TEST_F(KlemborBootstrapTest, TheLiveFlagIsLogged) {
    const auto entry = MakeEntry();
    Frames(3);
    Tracker().isAppLive.SetValue(true);
    Tracker().isAppLive.SetValue(false);
    EXPECT_TRUE(Logged("Klembor app is live: True"));
    EXPECT_TRUE(Logged("Klembor app is live: False"));
}

TEST_F(KlemborBootstrapTest, TheFirstCompletedAchievementOpensTheGate) {
    holdBoot = true;
    const auto entry = MakeEntry();
    Frames(3);
    Tracker().isAppLive.SetValue(true);
    ReleaseBoot();
    EXPECT_FALSE(entry->activeSelf());
    // The balance is not touched in this test, so this flag is what opens the gate, and the update
    // makes the entry ask for it.
    Tracker().atLeastOneAchievementCompleted = true;
    Tracker().achievementUpdated.Invoke(AchievementData{});
    EXPECT_TRUE(entry->activeSelf());
}

TEST_F(KlemborBootstrapTest, TwoBootstrapsBootOnceAndShowAlike) {
    holdBoot = true;
    const auto first = MakeEntry("First");
    const auto second = MakeEntry("Second");
    Frames(3);
    Tracker().isAppLive.SetValue(true);
    OpenGate(true);
    ReleaseBoot();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    // Two bootstraps must share one boot object; the second joins the boot that is already
    // running.
    EXPECT_EQ(GameObject::FindObjectsOfType<KlemborSDK::KlemborAppBoot>().size(), 1u);
    Tracker().isAppLive.SetValue(false);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(KlemborBootstrapTest, ABootstrapDestroyedBeforeTheBootEndsIsLeftOut) {
    holdBoot = true;
    const auto kept = MakeEntry("Kept");
    const auto gone = MakeEntry("Gone");
    Frames(3);
    Tracker().isAppLive.SetValue(true);
    OpenGate(true);
    // The second one waits for the boot started by the first.
    EXPECT_EQ(Klembor::OnInitialize().Count(), 1u);
    Platform::Object::Destroy(gone.get());
    // Destruction takes effect as frames pass, and the check below needs the object to be gone
    // before the boot is released.
    Frames(2);
    ASSERT_FALSE(gone);
    // The waiting handler must leave with its bootstrap, or the end of the boot would call into a
    // destroyed component.
    EXPECT_EQ(Klembor::OnInitialize().Count(), 0u);
    ReleaseBoot();
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_TRUE(Klembor::Initialized());
    // One ready handler ran: the kept bootstrap's.
    const Strings lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Klembor initialized"), 1);
    // The destroyed one left the facade's events too.
    EXPECT_EQ(Klembor::OnAchievementOrQuestUpdated().Count(), 1u);
    // A subscription left behind by the destroyed bootstrap would be called here.
    EXPECT_NO_THROW(Tracker().isAppLive.SetValue(false));
}

TEST_F(KlemborBootstrapTest, ADestroyedBootstrapLeavesTheFacadesEvents) {
    const auto entry = MakeEntry();
    Frames(3);
    // Shows that the bootstrap did subscribe, without which the count of 0 after its destruction
    // would prove nothing.
    EXPECT_EQ(Klembor::OnAchievementOrQuestUpdated().Count(), 1u);
    Platform::Object::Destroy(entry.get());
    Frames(2);
    EXPECT_EQ(Klembor::OnAchievementOrQuestUpdated().Count(), 0u);
    EXPECT_NO_THROW(Tracker().isAppLive.SetValue(true));
    EXPECT_NO_THROW(Tracker().achievementUpdated.Invoke(AchievementData{}));
}

TEST_F(KlemborBootstrapTest, AFailedBootIsLoggedAndTheEntryStaysHidden) {
    // Stands in for the boot configuration with one whose manifest link is empty. It is registered
    // before the entry is made, since the boot reads it soon after.
    const auto invalid = Platform::Resources::Register("Configs/BootConfig", []() -> std::unique_ptr<Platform::Object> {
        auto config = std::make_unique<BootConfig>();
        config->modulesManifest = ModuleManifestLink();
        return config;
    });
    const auto entry = MakeEntry();
    Frames(3);
    // Taken back as soon as the boot has failed, so that later tests find the usual configuration.
    Platform::Resources::Unregister(invalid);
    EXPECT_FALSE(entry->activeSelf());
    const Strings errors = Errors();
    // The failure ends up as an error line instead of an exception; the line is searched for, as
    // others may be logged beside it.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Klembor initialization failed: Setup is invalid."),
              errors.end());
}

class KlemborEntryTapTest : public KlemborBootstrapTest {
protected:
    bool TapOpensTheWindow(GameObject& entry) {
        Platform::PointerEventData tap;
        // The click handler is called directly, so the test does not depend on the entry being
        // visible.
        entry.GetComponent<OpenProgressTrackerButton>()->OnPointerClick(tap);
        Frames(3);
        return App<>::Core()->WindowsManager()->GetWindow<ProgressTrackerWindow>()->IsShown();
    }
};

TEST_F(KlemborEntryTapTest, ATapOpensTheProgressWindowWhileTheGateIsOpen) {
    const auto entry = MakeEntry();
    Frames(3);
    // The closed gate has to be tried first: once the window is open, the check could no longer
    // tell a refused tap from an accepted one.
    EXPECT_FALSE(TapOpensTheWindow(*entry));
    OpenGate(true);
    EXPECT_TRUE(TapOpensTheWindow(*entry));
    EXPECT_EQ(App<>::Core()->WindowsManager()->GetWindow<ProgressTrackerWindow>()->Arguments(), &Tracker());
}

TEST_F(KlemborBootstrapTest, TheEntryCarriesTheRewardBadge) {
    holdBoot = true;
    const auto entry = MakeEntry();
    // The argument true makes the search include inactive objects, needed here because the entry
    // is still hidden.
    auto* badge = entry->GetComponentInChildren<KlemborSDK::ProgressNotificator>(true);
    ASSERT_NE(badge, nullptr);
    // The search covers the entry itself too. The badge must sit on an object of its own so that
    // it can be hidden without hiding the entry.
    EXPECT_NE(badge->gameObject(), entry.get());
    Tracker().isAppLive.SetValue(true);
    OpenGate(true);
    Tracker().anyRewardAvailable = true;
    ReleaseBoot();
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    Tracker().anyRewardAvailable = false;
    // Changing the flag alone tells nobody; the badge looks again when a quest update arrives.
    Tracker().questUpdated(QuestData{});
    EXPECT_FALSE(badge->gameObject()->activeSelf());
}

TEST_F(KlemborBootstrapTest, TheQuestButtonOutsideAQuestViewSaysSoAndStaysInert) {
    Boot();
    GameObject* row = GameObject::Create("Row");
    // The parent is a plain object without a QuestView, so the button has no quest to work for.
    GameObject::Create("WatchAd", row->transform())->AddComponent<KlemborSDK::CompleteQuestForAdButton>();
    log().Clear();
    Frames(2);
    EXPECT_EQ(Errors(), Strings{"Place this button inside quest view!"});
    EXPECT_TRUE(Ads().loadingWindowCalls.empty());
    EXPECT_TRUE(Tracker().calls.empty());
}

}  // namespace
}  // namespace KlemborTesting
