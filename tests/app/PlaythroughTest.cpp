// A player's sessions with the whole program headless, played through its screens by scripted input alone: the
// pointer on the tower and on the windows' buttons, the ad network's adverts watched to their close button. The
// embedded backend keeps what the sessions earn in the data folder, and a session with no backend in reach still
// plays.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/app/App.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/ICustomOfferWall.h"
#include "core/modules/IProgressTracker.h"
#include "core/services/IWindowsManager.h"
#include "game/BonusSkinPanel.h"
#include "game/GameManager.h"
#include "game/StartLevelController.h"
#include "platform/device/PackageManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/progress/NotificationWindow.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/progress/QuestView.h"
#include "rewards/sdk/CompleteQuestForAdButton.h"
#include "rewards/sdk/Klembor.h"
#include "rewards/sdk/KlemborBootstrap.h"
#include "rewards/wheel/FortuneWheelWindow.h"
#include "support/TowerPlayer.h"
#include "support/UiTest.h"
#include "support/WholeApp.h"
#include "ui/stock/PrivacyPolicyWindow.h"

namespace PlaythroughTesting {
namespace {

using namespace OrvaneFramework;
using KlemborSDK::Klembor;
using KlemborSDK::ProgressTrackerWindow;
using Platform::GameObject;
using Platform::LogType;
using Platform::Testing::ClickOn;
using Strings = std::vector<std::string>;
using TestSupport::WholeApp;
using TowerGame::EndingTypes;
using TowerGame::GameManager;

// The quest that watched adverts advance, its row's title and its reward.
constexpr const char* kAdvertQuest = "grab_reward";
constexpr const char* kAdvertQuestTitle = "Watch 3 videos";
constexpr int kAdvertQuestReward = 15;
// The achievement of wins: its first step's target and its row's title.
constexpr int kWinsStep = 5;
constexpr const char* kWinsTitle = "Win 5 levels";

// The offer the player takes, and its reward. The backend's catalogue has it completed as soon as it is accepted, as
// if the player had played the other title at once.
constexpr const char* kOffer = "jelly_stack_play";
constexpr const char* kOfferTitle = "Jelly Stack";
constexpr int kOfferReward = 50;
constexpr const char* kOfferCatalogue = R"({"offers": [
    {"title": "Jelly Stack", "id": "jelly_stack_play", "titleId": "JELLY", "hoursLimit": 24, "reward": 50,
     "iconUrl": "", "storeUrl": "https://example.com/games/jelly-stack", "desc": "Install and reach level 5",
     "completeAfterSeconds": 0},
    {"title": "Orbit Hopper", "id": "orbit_hopper_play", "titleId": "ORBIT", "hoursLimit": 0, "reward": 30,
     "iconUrl": "", "storeUrl": "https://example.com/games/orbit-hopper", "desc": "Install and play for 3 minutes",
     "completeAfterSeconds": 180}],
    "actionReward": 20})";

// Nothing listens on port 1: every call to the backend is refused.
constexpr const char* kUnreachable = "http://127.0.0.1:1";

IWindowsManager& Windows() { return *App<>::Core()->GetModule<IWindowsManager>(); }

template <class W>
W* Shown() {
    IApp* app = App<>::Core();
    auto* windows = app ? app->GetModule<IWindowsManager>() : nullptr;
    W* window = windows ? windows->GetWindow<W>() : nullptr;
    return window && window->IsShown() ? window : nullptr;
}

GameManager& Game() {
    auto* game = Platform::Object::FindObjectOfType<GameManager>();
    if (!game) throw std::logic_error("the game scene is not open");
    return *game;
}

// The reward layer's entry on the game's screen.
GameObject* RewardEntry() {
    auto* bootstrap = Platform::Object::FindObjectOfType<KlemborSDK::KlemborBootstrap>(true);
    return bootstrap ? bootstrap->gameObject() : nullptr;
}

class PlaythroughTest : public ::testing::Test {
protected:
    // The player has the partner app, which opens the reward layer's entry to a new player.
    void SetUp() override {
        std::filesystem::create_directories(app.dataFolder());
        std::ofstream(app.dataFolder() / Platform::Device::DesktopPackageManager::kFileName)
            << Klembor::PembleBundleId << "\n";
        app.WriteTitleData("OfferWallConfig", kOfferCatalogue);
    }

    // The program starts with the consent window up, for the player to answer.
    WholeApp app{{.consent = std::nullopt}};

    // Frames until the condition holds, at most `seconds` of game time, the player closing each advert once it lets
    // them; a backend out of reach answers from its client's thread, so each frame leaves it a millisecond.
    bool Until(const std::function<bool()>& done, float seconds = 10) {
        const int frames = static_cast<int>(seconds * 60);
        return app.RunUntil(
            [&] {
                if (offline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                NoteToast();
                return !DismissAdvert() && done();
            },
            frames);
    }
    // Clicks on the control once no window moves and nothing covers it, as a player waits to tap it; whether it could.
    bool Click(const Platform::Component* control) {
        if (!control) return false;
        const bool reachable = Until(
            [&] { return !Windows().IsShowingAnimation() && TopmostAt(control) == control->gameObject(); }, 5);
        EXPECT_TRUE(reachable) << control->gameObject()->name() << " is under " << TopmostName(control);
        const bool reached = ClickOn(control);
        app.Frame();
        return reachable && reached;
    }
    // The control's object when the topmost target at its centre lies inside it, else that target.
    static const GameObject* TopmostAt(const Platform::Component* control) {
        const auto hits = Platform::EventSystem::RaycastAll(Platform::Testing::ScreenCentreOf(control->gameObject()));
        if (hits.empty()) return nullptr;
        const GameObject* top = hits.front().gameObject;
        return top->transform()->IsChildOf(*control->transform()) ? control->gameObject() : top;
    }
    static std::string TopmostName(const Platform::Component* control) {
        const GameObject* top = TopmostAt(control);
        return top ? top->name() : "nothing";
    }

    // Ticks the agreement and accepts in the consent window.
    void AcceptConsent() {
        ASSERT_TRUE(Until([] { return Shown<PrivacyPolicyWindow>() != nullptr; })) << "no consent window";
        PrivacyPolicyWindow& consent = *Shown<PrivacyPolicyWindow>();
        EXPECT_FALSE(Klembor::Initialized()) << "the reward layer waits for the answer";
        ASSERT_TRUE(Click(consent.agreementToggle.get()));
        ASSERT_TRUE(Click(consent.acceptButton.get()));
    }

    // Presses the start screen, then holds while no obstacle is near the ball, until the level ends; how it ended.
    EndingTypes PlayLevel() {
        const Platform::Vector2 middle{static_cast<float>(Platform::Screen::width()) / 2,
                                       static_cast<float>(Platform::Screen::height()) / 2};
        // Every few levels a free skin is offered for an advert first: the player declines.
        Until([] { return BonusSkinOffer() != nullptr; }, 0.5f);
        if (Platform::Button* decline = BonusSkinOffer()) {
            EXPECT_TRUE(Click(decline));
            EXPECT_TRUE(Until([] { return BonusSkinOffer() == nullptr; }, 2));
        }
        Platform::Input::FeedMousePosition(middle);
        // A press while a window is still going does not reach the start screen: the player taps again.
        bool started = false;
        for (int tap = 0; tap < 5 && !started; ++tap) {
            Platform::Input::FeedMouseButton(0, false);
            app.Frame();
            Platform::Input::FeedMouseButton(0, true);
            started = Until([] { return Game().isGameStartMenuDisabled; }, 0.5f);
        }
        EXPECT_TRUE(started) << "no press started the level";
        Until(
            [&] {
                Platform::Input::FeedMouseButton(0, !TestSupport::ObstacleNearTheBall(Game(), 18));
                return Game().endingType != EndingTypes::NONE;
            },
            120);
        Platform::Input::FeedMouseButton(0, false);
        return Game().endingType;
    }
    // The decline button of the free skin's offer while it is up.
    static Platform::Button* BonusSkinOffer() {
        TowerGame::BonusSkinPanel* offer = Game().bonusSkinPanel.get();
        GameObject* panel = offer ? offer->panel.get() : nullptr;
        if (!panel || !panel->activeInHierarchy()) return nullptr;
        for (auto* button : panel->GetComponentsInChildren<Platform::Button>()) {
            if (button->gameObject()->name() == "Decline") return button;
        }
        return nullptr;
    }
    // The win screen's button of the name once the win's presentation shows it; null before.
    static Platform::Button* WinScreenButton(std::string_view name) {
        GameObject* screen = Game().levelController->ScoreEndContainer();
        if (!screen || !screen->activeInHierarchy()) return nullptr;
        for (auto* button : screen->GetComponentsInChildren<Platform::Button>()) {
            if (button->gameObject()->name() == name) return button;
        }
        return nullptr;
    }
    // Wins the level and goes on to the next with the win screen's button: Next, or the doubled reward for an
    // advert, which goes on once the advert is over.
    void WinLevel(std::string_view button = "Next") {
        const int level = Game().currentLevel;
        ASSERT_EQ(PlayLevel(), EndingTypes::COMPLETE) << "level " << level;
        ASSERT_TRUE(Until([&] { return WinScreenButton(button) != nullptr; }, 15)) << "no " << button;
        ASSERT_TRUE(Click(WinScreenButton(button)));
        ASSERT_TRUE(Until([&] { return Game().currentLevel == level + 1 && !Game().isGameEnded; }, 30));
    }

    // Keeps what each toast showed: "quest: <name>" or "achievement: <name>".
    void NoteToast() {
        IApp* app = App<>::Core();
        auto* windows = app ? app->GetModule<IWindowsManager>() : nullptr;
        auto* toast = windows ? windows->GetWindow<KlemborSDK::NotificationWindow>() : nullptr;
        const bool shown = toast && toast->IsShown();
        if (shown && !toastShown) {
            toasts.push_back((toast->questTitle->activeSelf() ? "quest: " : "achievement: ") +
                             toast->itemNameText->text());
        }
        toastShown = shown;
    }

    // Closes the ad network's advert once its countdown has made the close button; whether one was on the screen.
    bool DismissAdvert() {
        GameObject* advert = GameObject::Find("SimulatedAdvert");
        if (!advert) return false;
        for (auto* button : advert->GetComponentsInChildren<Platform::Button>()) {
            if (button->gameObject()->name() != "Countdown") continue;
            EXPECT_TRUE(ClickOn(button));
            ++advertsClosed;
        }
        return true;
    }

    // Opens the progress window from the reward entry on the game's screen.
    ProgressTrackerWindow& OpenProgress() {
        EXPECT_TRUE(Until([] { return RewardEntry() && RewardEntry()->activeInHierarchy(); })) << "no reward entry";
        EXPECT_TRUE(Click(RewardEntry()->transform()));
        EXPECT_TRUE(Until([] { return Shown<ProgressTrackerWindow>() != nullptr; }));
        return *Shown<ProgressTrackerWindow>();
    }
    KlemborSDK::QuestView* AdvertQuestRow(ProgressTrackerWindow& window) {
        for (auto* row : window.questsPanel->ElementSet()->GetActiveElements<KlemborSDK::QuestView>()) {
            if (row->title->text() == kAdvertQuestTitle) return row;
        }
        return nullptr;
    }

    KlemborSDK::OfferView* OfferRow(ProgressTrackerWindow& window) {
        for (auto* row : window.offerWallPanel->ElementSet()->GetActiveElements<KlemborSDK::OfferView>()) {
            if (row->titleText->text() == kOfferTitle) return row;
        }
        return nullptr;
    }
    OfferStatus OfferState() {
        ICustomOfferWall& wall = *App<>::Core()->GetModule<ICustomOfferWall>();
        for (const auto& entry : wall.GetOffers()) {
            if (entry->config.id == kOffer) return wall.GetStatus(*entry);
        }
        return OfferStatus::Expired;
    }

    IProgressTracker& Tracker() { return *App<>::Core()->GetModule<IProgressTracker>(); }
    // The engine log's errors and exceptions of this run but the one of an install without a referrer, which the
    // desktop's always is.
    Strings Errors() {
        Strings lines;
        for (std::string& line : app.log().Messages(LogType::Error)) {
            if (!line.starts_with("Deferred Deep Link Error!")) lines.push_back(std::move(line));
        }
        for (std::string& line : app.log().Messages(LogType::Exception)) lines.push_back(std::move(line));
        return lines;
    }
    // Quits as the player closing the window does.
    void Quit() {
        Platform::Application::Quit();
        app.Frame();
    }

    bool offline = false;
    int advertsClosed = 0;
    Strings toasts;
    bool toastShown = false;
};

TEST_F(PlaythroughTest, ASessionsEarningsAreKeptByTheBackendAndASessionWithoutItStillPlays) {
    // First session: consent, the login, a level won.
    AcceptConsent();
    ASSERT_TRUE(app.Boot()) << "not up after " << app.frames() << " frames";
    EXPECT_TRUE(App<>::Core()->GetModule<ICloudAuthentication>()->LoggedIn());
    EXPECT_TRUE(Klembor::Connected().Value());
    EXPECT_EQ(app.BackendAccounts(), 1);
    // The first win's reward doubled for an advert, which advances the advert quest; every win advances the
    // achievement of wins, whose first step of five shows its toast.
    WinLevel("DoubleReward");
    EXPECT_EQ(Tracker().GetQuestProgress(kAdvertQuest).current, 1);
    for (int level = 2; level <= kWinsStep; ++level) WinLevel();
    EXPECT_EQ(Game().currentLevel, kWinsStep);
    EXPECT_EQ(toasts, Strings{std::string("achievement: ") + kWinsTitle});

    // The progress window: the advert quest's row, advanced by an advert each, and its toast once complete.
    {
        ProgressTrackerWindow& window = OpenProgress();
        // The achievements tab opens first, while nothing is to claim.
        ASSERT_TRUE(Click(window.questsPanel->openButton.get()));
        ASSERT_TRUE(Until([&] { return AdvertQuestRow(window) != nullptr; })) << "no row of the advert quest";
        KlemborSDK::QuestView* row = nullptr;
        for (int watched = 2; watched <= 3; ++watched) {
            SCOPED_TRACE(watched);
            // Back from an advert the window shows again, on the achievements tab while only the achievement
            // has a reward to claim.
            ASSERT_TRUE(Click(window.questsPanel->openButton.get()));
            row = AdvertQuestRow(window);
            ASSERT_NE(row, nullptr);
            auto* forAdvert = row->gameObject()->GetComponentInChildren<KlemborSDK::CompleteQuestForAdButton>();
            ASSERT_NE(forAdvert, nullptr);
            const int closed = advertsClosed;
            ASSERT_TRUE(Click(forAdvert->watchAdButton.get()));
            // The advert, then an interstitial after every second one, each counting down before it can be closed.
            ASSERT_TRUE(Until([&] { return Tracker().GetQuestProgress(kAdvertQuest).current == watched; }, 30))
                << Tracker().GetQuestProgress(kAdvertQuest).current;
            EXPECT_GT(advertsClosed, closed) << "the advert was watched";
        }
        ASSERT_TRUE(Until([&] { return toasts.size() == 2 && Shown<KlemborSDK::NotificationWindow>() == nullptr; }, 5));
        EXPECT_EQ(toasts.back(), std::string("quest: ") + kAdvertQuestTitle);

        // The claim pays the quest's reward into the backend's wallet.
        ASSERT_TRUE(Click(window.questsPanel->openButton.get()));
        row = AdvertQuestRow(window);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(Click(row->claimButton.get()));
        ASSERT_TRUE(Until([] { return Klembor::Zindels().Value() == kAdvertQuestReward; }));
        EXPECT_EQ(app.BackendCredits(), kAdvertQuestReward);
        EXPECT_EQ(Tracker().GetQuestStatus(kAdvertQuest), ProgressItemStatus::OnCooldown);

        // An offer accepted in the offers tab opens its store page, and its claim pays once it is done.
        ASSERT_TRUE(Click(window.offerWallPanel->openButton.get()));
        ASSERT_TRUE(Until([&] { return OfferRow(window) != nullptr; })) << "no row of the offer";
        ASSERT_TRUE(Click(OfferRow(window)->acceptButton.get()));
        // The backend has it done at once.
        ASSERT_TRUE(Until([&] { return OfferState() == OfferStatus::RewardAvailable; }));
        EXPECT_EQ(app.headless().openedUrls(), Strings{"https://example.com/games/jelly-stack"});
        ASSERT_TRUE(Until([&] { return OfferRow(window)->claimRewardButton->gameObject()->activeInHierarchy(); }));
        ASSERT_TRUE(Click(OfferRow(window)->claimRewardButton.get()));
        ASSERT_TRUE(Until([] { return Klembor::Zindels().Value() == kAdvertQuestReward + kOfferReward; }));
        EXPECT_EQ(OfferState(), OfferStatus::Completed);
        EXPECT_EQ(app.BackendCredits(), kAdvertQuestReward + kOfferReward);
        ASSERT_TRUE(Click(window.closeButton.get()));
    }

    // A spin of the fortune wheel, after its adverts, pays what the backend drew.
    Klembor::ShowFortuneWheel();
    ASSERT_TRUE(Until([] { return Shown<KlemborSDK::FortuneWheelWindow>() != nullptr; }));
    {
        KlemborSDK::FortuneWheelWindow& wheel = *Shown<KlemborSDK::FortuneWheelWindow>();
        ASSERT_TRUE(Until([&] { return wheel.spinButton->gameObject()->activeInHierarchy(); }));
        ASSERT_TRUE(Click(wheel.spinButton.get()));
        ASSERT_TRUE(Until([&] { return wheel.Spinning(); }, 30)) << "the wheel did not start after its adverts";
        ASSERT_TRUE(Until([&] { return !wheel.Spinning(); }, 60));
        EXPECT_GT(Klembor::Zindels().Value(), kAdvertQuestReward + kOfferReward);
        EXPECT_EQ(app.BackendCredits(), Klembor::Zindels().Value());
        ASSERT_TRUE(Click(wheel.closeButton.get()));
    }
    const int balance = Klembor::Zindels().Value();
    EXPECT_EQ(Errors(), Strings{});
    Quit();

    // Second session on the same data folder: what the backend keeps.
    app.Restart();
    ASSERT_TRUE(app.Boot()) << "no consent asked again, and up";
    EXPECT_EQ(Klembor::Zindels().Value(), balance);
    EXPECT_EQ(app.BackendCredits(), balance);
    EXPECT_EQ(app.BackendAccounts(), 1) << "the same player";
    EXPECT_EQ(Tracker().GetQuestStatus(kAdvertQuest), ProgressItemStatus::OnCooldown);
    EXPECT_TRUE(Until([&] { return OfferState() == OfferStatus::Completed; })) << "the offer as the backend keeps it";
    EXPECT_EQ(Game().currentLevel, kWinsStep) << "the level after the last one won";
    WinLevel();
    EXPECT_EQ(Errors(), Strings{});
    Quit();

    // Third session with the backend out of reach: the game plays, the reward layer is up but not connected, its
    // entry stays hidden and the balance is the one the device kept.
    offline = true;
    app.Restart(kUnreachable);
    ASSERT_TRUE(Until([] { return Klembor::Initialized(); }, 30)) << "not up offline";
    EXPECT_FALSE(Klembor::Connected().Value());
    EXPECT_TRUE(App<>::Core()->GetModule<ICloudAuthentication>()->LoggedIn()) << "the profile kept from before";
    EXPECT_EQ(Game().currentLevel, kWinsStep + 1);
    WinLevel();
    EXPECT_FALSE(RewardEntry()->activeInHierarchy());
    EXPECT_EQ(Klembor::Zindels().Value(), balance);
    EXPECT_EQ(Tracker().GetQuestStatus(kAdvertQuest), ProgressItemStatus::OnCooldown);
    EXPECT_EQ(Errors(), Strings{});
    Quit();
}

}  // namespace
}  // namespace PlaythroughTesting
