// A rewarded advert through the ad-loading window: with and without a window manager, and the whole way from the
// manifest's advert configuration over the simulated network to the reward.

#include <filesystem>

#include "AdsTestSupport.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/ResourcesManager.h"
#include "monetization/ads/AdsMediator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "support/PromiseExpectations.h"
#include "support/Screenshot.h"
#include "support/ScriptedNetworkManager.h"
#include "ui/stock/AdLoadingWindow.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)

namespace AdsTesting {
namespace {

using Platform::GameObject;

std::string AdvertCaption() {
    return GameObject::Find("SimulatedAdvert/Screen/Caption")->GetComponent<Platform::Text>()->text();
}

class LoadingWindowTest : public AdsTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        Platform::Testing::HeadlessOptions options = AdsTest::Options();
        options.engine.systemLanguage = Platform::SystemLanguage::English;
        return options;
    }
    // What every window needs, as the manifest gives it.
    void AddWindows() {
        factory().Add<JsonSerializator, ISerializator>();
        factory().Add<TestSupport::ScriptedNetworkManager, INetworkManager>();
        factory().Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                               ModuleConfigLink("Configs/LocalizationConfig")));
        factory().Add<ResourcesManager, IResourcesManager>();
        factory().Add(ModuleLink::Create<IWindowsManager>(
            ModuleRegistry::Class<WindowsManager>(), BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
    }
    IWindowsManager& windows() { return *AdsApp::Main().WindowsManager(); }
    AdLoadingWindow* loadingWindow() { return windows().GetWindow<AdLoadingWindow>(); }
    // Frames of a quarter of a second, each after the network's thread has delivered what was due.
    void Quarters(int count) {
        for (int i = 0; i < count; ++i) {
            network().WaitIdle();
            Frame(0.25f);
        }
        network().WaitIdle();
    }
};

TEST_F(LoadingWindowTest, TheWindowShowsTheManagersOwnAdvertsTwoSecondsApartFiveTimesMore) {
    AddWindows();
    AddAdmob();
    Start();
    Step(2);
    const IPromise<bool> watched = admob().ShowRewardedWithLoadingWindow("fortune_wheel");
    ASSERT_NE(loadingWindow(), nullptr);
    const AdLoadingWindow::Args& args = loadingWindow()->Arguments();
    EXPECT_EQ(args.placementId, "fortune_wheel");
    EXPECT_EQ(args.adsManager, &admob());
    EXPECT_EQ(args.delayBetweenAttempts, 2);
    EXPECT_EQ(args.attemptsCount, 5);
    Step(40);
    EXPECT_EQ(ValueOf(watched), true);
}

TEST_F(LoadingWindowTest, WithoutAWindowManagerOnePlainShowAnswers) {
    for (const auto& [outcome, answer] :
         {std::pair{ShowOutcome::EarnAndClose(), true}, std::pair{ShowOutcome::CloseNoReward(), false}}) {
        Restart();
        AddAdmob();
        Start();
        Step(2);
        network().ScriptShows(AdFormat::Rewarded, {outcome});
        const IPromise<bool> watched = admob().ShowRewardedWithLoadingWindow("fortune_wheel");
        EXPECT_TRUE(
            log().Contains(Platform::LogType::Log,
                           "Cannot show rewarded with loading window. IWindowsManager or AdLoadingWindow not found"));
        Step(3);
        EXPECT_EQ(ValueOf(watched), answer);
    }
}

// The manifest's advert slot: the mediator with its configuration asset, which lists the AdMob manager with its own.
// The network is the desktop's: its own thread, an advert on the screen that the player watches and closes.
TEST_F(LoadingWindowTest, ARewardedAdvertShownThroughTheMediatorIsWatchedAndPaysOnce) {
    networkOptions.delivery = Platform::Ads::AdDelivery::Worker;
    networkOptions.show = ShowOutcome::Watch();
    networkOptions.minLoadSeconds = networkOptions.maxLoadSeconds = 2;
    AddWindows();
    factory().Add(ModuleLink::Create<IAdsManager>(ModuleRegistry::Class<AdsMediator>(), {},
                                                  ModuleConfigLink("Configs/AdsMediatorConfig")));
    Start();
    auto& ads = *AdsApp::Main().GetModule<IAdsManager>();
    ASSERT_NE(dynamic_cast<AdsMediator*>(&ads), nullptr);
    ASSERT_EQ(dynamic_cast<AdsMediator&>(ads).Managers().size(), 1u);
    // A stand-in for the game under the windows.
    auto* game = MakeCanvas("Game", -1);
    auto* sky = MakeRect("Sky", game->transform());
    sky->SetAnchors({0, 0}, {1, 1});
    sky->SetSizeDelta({});
    sky->gameObject()->AddComponent<Platform::Image>()->SetColor({0.42f, 0.68f, 0.95f, 1});

    // Nothing is loaded yet: the window waits and tries again.
    const IPromise<bool> watched = ads.ShowRewardedWithLoadingWindow("fortune_wheel");
    Quarters(4);
    EXPECT_TRUE(loadingWindow()->IsShown());
    EXPECT_FALSE(network().AdvertOnScreen());
    for (int quarter = 0; quarter < 40 && !network().AdvertOnScreen(); ++quarter) Quarters(1);
    ASSERT_TRUE(network().AdvertOnScreen());

    Quarters(8);
    const std::filesystem::path folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "ads";
    std::filesystem::create_directories(folder);
    Platform::Testing::ScreenshotUi((folder / "advert-over-the-game.png").string(), 720, 1280);
    EXPECT_EQ(AdvertCaption(), "Reward in 3 s");

    Quarters(13);
    EXPECT_EQ(AdvertCaption(), "Reward earned!");
    EXPECT_PENDING(watched);
    EXPECT_TRUE(Platform::Testing::ClickOn(GameObject::Find("SimulatedAdvert/Screen/Countdown")));
    Quarters(12);
    EXPECT_EQ(ValueOf(watched), true);
    EXPECT_FALSE(network().AdvertOnScreen());
    const Strings seen = events.Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), At("Successfully")), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), At("Closed")), 1);
    EXPECT_TRUE(events.AllOnMainThread());
}

}  // namespace
}  // namespace AdsTesting
