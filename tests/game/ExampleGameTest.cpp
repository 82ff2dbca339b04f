// The reward SDK's test screen over the game's reward application, booted from its own manifest with the real login,
// configuration, wallet, cloud-function, progress and lottery modules against the embedded backend and its server
// functions; adverts and the rate-us prompt are scripted.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "core/app/AppBoot.h"
#include "core/app/App.h"
#include "game/ExampleGame.h"
#include "game/ExampleScene.h"
#include "monetization/privacy/PrivacyPolicyProvider.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Screen.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/sdk/Klembor.h"
#include "server/CloudFunctions.h"
#include "support/AppManifest.h"
#include "support/HeadlessEngine.h"
#include "support/HeldStart.h"
#include "support/ScriptedBackend.h"
#include "support/Screenshot.h"
#include "support/UiTest.h"
#include "ui/stock/PopUpWindow.h"

namespace TowerGame {
namespace {

namespace fs = std::filesystem;
using KlemborSDK::Klembor;
using KlemborSDK::Lottery;
using OrvaneFramework::App;
using Platform::LogType;
using Platform::Backend::Backend;
using Strings = std::vector<std::string>;

// Each test enters the scene through Open or OpenReady, presses buttons or keys, and turns frames
// until the screen or the log shows the answer. SetUp builds the backend, the gate and the
// manifest before anything boots, because the boot picks them up when it runs.
class ExampleGameTest : public Platform::Testing::EngineTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        Platform::Testing::HeadlessOptions options;
        options.engine.systemLanguage = Platform::SystemLanguage::English;
        // The engine must not boot inside EngineTest::SetUp: the backend and the manifest are
        // installed only after it. Open boots it.
        options.boot = false;
        return options;
    }
    void SetUp() override {
        // These statics outlive an engine, so they are cleared before a new one starts, and again
        // in TearDown.
        App<>::ResetStatics();
        Klembor::ResetStatics();
        Lottery::ResetStatics();
        EngineTest::SetUp();
        // Starts the backend's database from nothing, so a balance or enrolment from an earlier
        // run cannot leak in.
        fs::remove_all(folder);
        local = std::make_shared<Platform::Backend::LocalBackend>(Platform::Backend::LocalBackendOptions{
            .database = folder / "backend.db",
            .titleData = fs::path(TOWER_SOURCE_DIR) / "assets" / "Backend" / "title-data",
            .settings = {{"startingCredits", startingCredits}},
            .functions = TowerServer::CloudFunctions::Table(),
            .clock = std::make_shared<Platform::FakeDeviceClock>(),
            .deviceId = {},
            .answerByNextDrain = true});
        Backend::SetClient(local);
        // The gate is static and a resolved promise stays resolved, so each test needs a new one,
        // made before the boot can reach it.
        TestSupport::HeldStart::Gate() = OrvaneFramework::Promise<>::Create();
        manifest_ = Platform::Resources::Register("ModuleManifest", []() -> std::unique_ptr<Platform::Object> {
            auto manifest = TestSupport::AppManifest();
            // A module whose start waits for the test; resolved at once unless the test holds it.
            manifest->installReferrer =
                TestSupport::LinkIf<TestSupport::HeldStart, OrvaneFramework::IInstallReferrerProvider>(true);
            // Scripted modules let a test choose an advert's answer and count the calls. The tests
            // get at them again through Ads() and RateUs().
            manifest->ads = TestSupport::LinkIf<TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager>(true);
            manifest->rateUs = TestSupport::LinkIf<Testing::CountingRateUs, OrvaneFramework::IRateUsManager>(true);
            return manifest;
        });
        // The consent was given in an earlier run.
        Platform::PlayerPrefs::SetInt(OrvaneFramework::PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY, 1);
        // The same size as the pictures Shoot takes.
        Platform::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        // The engine with its scene goes first, then the statics, and last the manifest and the
        // backend client that the application was using.
        EngineTest::TearDown();
        App<>::ResetStatics();
        Klembor::ResetStatics();
        Lottery::ResetStatics();
        Platform::Resources::Unregister(manifest_);
        Backend::SetClient(nullptr);
    }

    // The scene's first frame: the screen has started booting; with `held`, the boot waits for the gate.
    void Open(bool held = false) {
        // Resolved ahead of the boot, so the held module does not delay it.
        if (!held) TestSupport::HeldStart::Gate().Resolve();
        engine().Boot(ExampleScene::Name);
        Frame();
        // Owned by the scene: the pointer is good only until another scene is loaded.
        screen = Platform::Object::FindObjectOfType<ExampleGame>();
        ASSERT_NE(screen, nullptr);
    }
    // Opened, booted and the lotteries started.
    void OpenReady() {
        Open();
        // The lotteries start separately from the main boot, so a visible main screen alone would
        // not mean they are ready.
        ASSERT_TRUE(FramesUntil([] { return Lottery::Initialized(); }));
        ASSERT_TRUE(Shown(screen->mainScreen.get()));
    }
    // The condition is checked before each frame, so one that already holds costs no frames, and
    // once more after the last frame. False means that the limit ran out.
    bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Looks at the whole log, so a matching line from earlier counts at once. To wait for a repeat
    // of a line, clear the log first.
    bool Logged(LogType type, const std::string& line) {
        return FramesUntil([&] { return log().Contains(type, line); }, 300);
    }
    // A missing object counts as not shown, so the checks for hidden parts also pass for one that
    // does not exist.
    static bool Shown(const Platform::GameObject* object) { return object && object->activeInHierarchy(); }
    template <class C>
    static bool Shown(const Platform::ObjectPtr<C>& component) {
        return component && component->gameObject()->activeInHierarchy();
    }
    void Click(const Platform::ObjectPtr<Platform::Button>& button) {
        ASSERT_TRUE(Platform::Testing::ClickOn(button.get()));
    }
    // The text of the message pop-up once it shows; it is closed then.
    std::string Message() {
        OrvaneFramework::PopUpWindow* popUp = nullptr;
        // The window is looked up anew on each pass, since it may not exist yet when the wait
        // begins.
        FramesUntil(
            [&] {
                popUp = Platform::Object::FindObjectOfType<OrvaneFramework::PopUpWindow>();
                return popUp && popUp->gameObject()->activeInHierarchy();
            },
            300);
        // The wait may have run out. The placeholder then fails the caller's comparison with a
        // readable text instead of dereferencing null.
        if (!popUp || !popUp->gameObject()->activeInHierarchy()) return "(none)";
        const std::string text = popUp->messageText->text();
        // Once its showing animation has ended.
        Frames(30);
        EXPECT_TRUE(Platform::Testing::ClickOn(popUp->okayButton.get()));
        // Waiting until it is hidden keeps the next call from reading this same message again.
        FramesUntil([&] { return !popUp->gameObject()->activeInHierarchy(); }, 300);
        return text;
    }
    // Needs an application that has booted, since the module is fetched from its core.
    TestSupport::ScriptedAdsManager& Ads() { return *App<>::Core()->GetModule<TestSupport::ScriptedAdsManager>(); }
    Testing::CountingRateUs& RateUs() { return *App<>::Core()->GetModule<Testing::CountingRateUs>(); }
    // "ready" is written to game/sdk-ready.png under the test binary folder, which is created when
    // absent.
    static Platform::Render::Image Shoot(const std::string& name) {
        fs::create_directories(std::string(TOWER_TEST_BINARY_DIR) + "/game");
        return Platform::Testing::ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/game/sdk-" + name + ".png", 540,
                                               960);
    }

    // Read once, when SetUp builds the backend. A fixture that wants another balance sets it in
    // its constructor; a change in the test body comes too late.
    int startingCredits = 250;
    // One folder a test: the test runner starts the tests of this fixture side by side.
    const fs::path folder = fs::path(TOWER_TEST_BINARY_DIR) / "example-local-backend" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Kept here so that a test can install another client and later return to this one with its
    // data.
    std::shared_ptr<Platform::Backend::LocalBackend> local;
    ExampleGame* screen = nullptr;

private:
    Platform::Resources::RegistrationId manifest_ = 0;
};

TEST_F(ExampleGameTest, LoadsThenShowsTheBalanceAndFollowsIt) {
    // With the gate closed the boot cannot finish, so the loading state is still there after 20
    // frames and can be checked without a race.
    Open(true);
    Frames(20);
    EXPECT_TRUE(Shown(screen->loadingObject.get()));
    EXPECT_FALSE(Shown(screen->mainScreen.get()));
    EXPECT_FALSE(Shown(screen->errorText));
    EXPECT_FALSE(Shown(screen->retryButton));
    Shoot("loading");
    TestSupport::HeldStart::Gate().Resolve();

    ASSERT_TRUE(Logged(LogType::Log, "KLEMBOR: Initialized successfully!"));
    EXPECT_FALSE(Shown(screen->loadingObject.get()));
    EXPECT_TRUE(Shown(screen->mainScreen.get()));
    EXPECT_FALSE(Shown(screen->errorText));
    // The starting credits the backend was given. Spending takes one: 250 becomes 249.
    EXPECT_EQ(screen->zindelsAmountText->text(), "250");
    Frames(5);
    const auto ready = Shoot("ready");
    EXPECT_GT(ready.width(), 0);

    Click(screen->spendZindel);
    ASSERT_TRUE(Logged(LogType::Log, "spent: True"));
    EXPECT_EQ(screen->zindelsAmountText->text(), "249");
}

class ExampleGameWithoutZindelsTest : public ExampleGameTest {
protected:
    ExampleGameWithoutZindelsTest() { startingCredits = 0; }
};

// Spending from an empty balance is an answer, not an error: the log says False and the balance
// stays at 0, not -1.
TEST_F(ExampleGameWithoutZindelsTest, SpendingAnswersFalse) {
    OpenReady();
    EXPECT_EQ(screen->zindelsAmountText->text(), "0");
    Click(screen->spendZindel);
    ASSERT_TRUE(Logged(LogType::Log, "spent: False"));
    EXPECT_EQ(screen->zindelsAmountText->text(), "0");
}

TEST_F(ExampleGameTest, TheIncrementButtonsWaitForTheirAnswer) {
    OpenReady();
    const struct {
        // A pointer to a member lets one loop drive both buttons; `screen->*` picks the button
        // from the live screen.
        Platform::ObjectPtr<Platform::Button> ExampleGame::*button;
        const char* line;
    } cases[] = {
        {&ExampleGame::incrementQuestButton, "Quest incremented!"},
        {&ExampleGame::incrementAchievementButton, "Achievement incremented!"},
    };
    for (const auto& c : cases) {
        const auto& button = screen->*c.button;
        Click(button);
        ASSERT_TRUE(Logged(LogType::Log, c.line));
        // Once the answer is logged, the button can be pressed again.
        EXPECT_TRUE(button->interactable()) << c.line;
    }
    // One press each, so the stored progress is 1 and not merely different from before.
    EXPECT_EQ(Klembor::GetQuestProgress("test_quest").current, 1);
    EXPECT_EQ(Klembor::GetAchievementProgress("test_achievement").current, 1);
}

TEST_F(ExampleGameTest, TheAdvertButtonsAnswerInAMessage) {
    OpenReady();
    Click(screen->watchRewardedAdButton);
    EXPECT_EQ(Message(), "rewarded: True");
    // Only the answer changes between the two presses, so the second message must come from the
    // advert's result.
    Ads().loadingWindowAnswer = false;
    Click(screen->watchRewardedAdButton);
    EXPECT_EQ(Message(), "rewarded: False");
    // Both presses ask under the same placement name.
    EXPECT_EQ(Ads().loadingWindowCalls, (Strings{"general_ad", "general_ad"}));

    // The second rewarded advert was followed by an interstitial. The button shows one every so many presses; the
    // presses before it show nothing.
    const std::size_t interstitials = Ads().interstitialCalls.size();
    std::string answer;
    // Presses until the message appears, at most four times, so the test does not depend on which
    // press is due to show the advert.
    for (int press = 0; press < 4 && answer != "interstitial shown"; ++press) {
        Click(screen->watchInterstitialAdButton);
        Frames(5);
        // Message() is called only when a window exists; on a press that shows nothing it would
        // wait 300 frames for one.
        if (Platform::Object::FindObjectOfType<OrvaneFramework::PopUpWindow>()) answer = Message();
    }
    EXPECT_EQ(answer, "interstitial shown");
    // One advert more than before, however many presses it took.
    EXPECT_EQ(Ads().interstitialCalls.size(), interstitials + 1);
}

TEST_F(ExampleGameTest, TheBannerRateUsAndProgressButtons) {
    OpenReady();
    // The state is read, not assumed, so the two presses are checked as a flip and a return from
    // either start.
    const bool banner = Klembor::IsBannerShown().Value();
    Click(screen->toggleBanner);
    EXPECT_EQ(Klembor::IsBannerShown().Value(), !banner);
    Click(screen->toggleBanner);
    EXPECT_EQ(Klembor::IsBannerShown().Value(), banner);

    Click(screen->showRateUs);
    EXPECT_EQ(RateUs().requests, 1);

    // The gate is open: the player holds Zindels.
    Click(screen->showProgressButton);
    ASSERT_TRUE(FramesUntil(
        [] {
            auto* window = Platform::Object::FindObjectOfType<KlemborSDK::ProgressTrackerWindow>();
            return window && window->gameObject()->activeInHierarchy();
        },
        300));
}

TEST_F(ExampleGameTest, ALostConnectionShowsDisconnectedAndRetryReconnects) {
    OpenReady();
    // The backend goes away: the next login finds no connection.
    auto offline = std::make_shared<Platform::Testing::ScriptedBackend>();
    for (int i = 0; i < 4; ++i) offline->Fail("LoginWithCustomID", Platform::Backend::BackendError::Unavailable("down"));
    // Swapped in before Reconnect, so that the login it causes goes to the failing backend.
    Backend::SetClient(offline);
    Klembor::Reconnect();
    ASSERT_TRUE(FramesUntil([&] { return Shown(screen->errorText); }));
    EXPECT_EQ(screen->errorText->text(), "Disconnected");
    EXPECT_TRUE(Shown(screen->retryButton));
    // The disconnected state replaces the others: the error and the retry button are visible, the
    // main and loading parts hidden.
    EXPECT_FALSE(Shown(screen->mainScreen.get()));
    EXPECT_FALSE(Shown(screen->loadingObject.get()));
    Frames(5);
    Shoot("disconnected");

    // The working backend has to be back before the press, because retrying logs in again.
    Backend::SetClient(local);
    Click(screen->retryButton);
    ASSERT_TRUE(FramesUntil([&] { return Shown(screen->mainScreen.get()); }));
    EXPECT_FALSE(Shown(screen->errorText));
    EXPECT_FALSE(Shown(screen->retryButton));
}

TEST_F(ExampleGameTest, AFailedBootShowsItsErrorAndRetryBootsAgain) {
    // A boot configuration without a module manifest.
    OrvaneFramework::BootConfig& config = OrvaneFramework::BootConfig::Main();
    // The configuration is shared and edited in place, so the link is copied first to be put back
    // for the second boot.
    const OrvaneFramework::ModuleManifestLink manifest = config.modulesManifest;
    // Must come before Open, which starts the boot that reads it.
    config.modulesManifest = {};
    Open();
    ASSERT_TRUE(Logged(LogType::Error, "KLEMBOR: Intialization failed: Setup is invalid."));
    // The lotteries' start boots again and fails with it: the boot's error stays on the screen.
    EXPECT_EQ(screen->errorText->text(), "Setup is invalid.");
    EXPECT_TRUE(Shown(screen->errorText));
    EXPECT_TRUE(Shown(screen->retryButton));
    EXPECT_FALSE(Shown(screen->mainScreen.get()));
    EXPECT_FALSE(Shown(screen->loadingObject.get()));

    // Repairing the link before the press lets the retry succeed. The gate was already resolved in
    // Open, so it does not hold up this second boot.
    config.modulesManifest = manifest;
    Click(screen->retryButton);
    // The loading part is visible right after the press, before the result of the boot is awaited.
    EXPECT_TRUE(Shown(screen->loadingObject.get()));
    ASSERT_TRUE(Logged(LogType::Log, "KLEMBOR: Initialized successfully!"));
    EXPECT_TRUE(Shown(screen->mainScreen.get()));
    EXPECT_FALSE(Shown(screen->errorText));
    ASSERT_TRUE(FramesUntil([] { return Lottery::Initialized(); }));
}

TEST_F(ExampleGameTest, SpaceAndAEnrolTheTestLotteries) {
    OpenReady();
    // "test" unlocks after three enrolments in "test3".
    headless().PressKey(Platform::KeyCode::A);
    // The counts are enrolments made and enrolments needed, so nothing has been done yet. The
    // refused attempt also logs InvalidRequest and no prize.
    ASSERT_TRUE(Logged(LogType::Error, "locked: 0, 3"));
    EXPECT_TRUE(log().Contains(LogType::Log, "InvalidRequest 0"));
    // Each press of Space enrols once in "test3", and the lock of "test" moves with it: 1 of 3, 2
    // of 3, then open. Waiting for the line after each press keeps the enrolments from
    // overlapping.
    for (const char* lock : {"locked: 1, 3", "locked: 2, 3", "not locked"}) {
        headless().PressKey(Platform::KeyCode::Space);
        ASSERT_TRUE(Logged(LogType::Error, lock));
    }
    const Strings lines = log().Messages(LogType::Log);
    int enrolments = 0;
    int changes = 0;
    for (const std::string& line : lines) {
        if (line.starts_with("Success ")) ++enrolments;
        // The closing quote is part of the search text, so "test3" does not match. Three
        // enrolments in "test3" must give three changes of "test".
        if (line.starts_with("changed: {") && line.find(R"("id":"test")") != std::string::npos) ++changes;
    }
    EXPECT_EQ(enrolments, 3);
    EXPECT_EQ(changes, 3);

    // Unlocked, it pays at least its consolatory prize, and its one attempt locks it again.
    log().Clear();
    // The log was emptied first: the earlier lock lines are errors too and would end the wait
    // below at once.
    headless().PressKey(Platform::KeyCode::A);
    ASSERT_TRUE(FramesUntil([&] { return log().Count(LogType::Error) > 0; }, 300));
    EXPECT_TRUE(log().Messages(LogType::Error)[0].starts_with("locked: ")) << log().Messages(LogType::Error)[0];
    bool paid = false;
    for (const std::string& line : log().Messages(LogType::Log)) {
        // "Success " is 8 characters long, so the rest of the line is the prize: "Success 20"
        // gives 20, which just passes.
        if (line.starts_with("Success ")) paid = std::stoi(line.substr(8)) >= 20;
    }
    EXPECT_TRUE(paid);
}

TEST_F(ExampleGameTest, ItsSubscriptionsEndWithTheScreen) {
    OpenReady();
    // Counted while the screen is alive. Other listeners may be subscribed as well, so the test
    // expects exactly one fewer, not zero.
    const std::size_t subscribed = KlemborSDK::InstantLotteryHandler::OnInstantLotteryChanged().Count();
    Platform::SceneManager::Register("Empty", [] {});
    Platform::SceneManager::LoadScene("Empty");
    // Gives the scene change time to destroy the screen before the count is read again.
    Frames(2);
    EXPECT_EQ(KlemborSDK::InstantLotteryHandler::OnInstantLotteryChanged().Count(), subscribed - 1);
    // A balance change and a reconnect after the screen is gone. A handler still bound to it would
    // run now and could show up as an exception in the log.
    Klembor::SpendZindels(1);
    Klembor::Reconnect();
    Frames(30);
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
    Platform::SceneManager::Unregister("Empty");
}

TEST_F(ExampleGameTest, AScreenLeftDuringTheBootIsNotCalledBack) {
    Open();
    Platform::SceneManager::Register("Empty", [] {});
    // Only one frame has run since the boot began, so the screen is left while the boot is still
    // under way.
    Platform::SceneManager::LoadScene("Empty");
    // Asks for the boot again from outside the screen, so that it completes although the scene
    // that began it is gone.
    Klembor::Init();
    ASSERT_TRUE(FramesUntil([] { return Klembor::Initialized(); }));
    // Leaves room for late callbacks. The success line must stay absent even though the boot
    // itself succeeded, since it is the screen's callback that would log it.
    Frames(30);
    EXPECT_FALSE(log().Contains(LogType::Log, "KLEMBOR: Initialized successfully!"));
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
    Platform::SceneManager::Unregister("Empty");
}

}  // namespace
}  // namespace TowerGame
