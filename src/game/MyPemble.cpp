/*
 * Forwards advert, quest and achievement calls to the Klembor facade and reports the game's
 * events. Rewarded and interstitial adverts both end in LogEvent, which advances the quest for a
 * watched advert and then passes the event to LogEventSilent for reporting and logging. The only
 * state kept here is the flag that makes Init run once.
 */
#include "game/MyPemble.h"

#include <utility>

#include "core/app/App.h"
#include "platform/analytics/AppMetrica.h"
#include "platform/base/Enum.h"
#include "platform/engine/Debug.h"
#include "rewards/sdk/Klembor.h"

namespace TowerGame {

using KlemborSDK::Klembor;
using OrvaneFramework::App;
using OrvaneFramework::AppState;
using OrvaneFramework::IPromise;

namespace {

bool initialized = false;

constexpr std::string_view kLogPrefix = "[MyPemble Logger]: Logged event - ";

}  // namespace

void MyPemble::Init() {
    if (initialized) return;
    // Set before the wait begins, so a second Init while the modules are still loading does not
    // register the banner callback again.
    initialized = true;
    App<>::WaitForState(AppState::ModulesInitialized, [] { Klembor::SetBannerShown(true); });
}

void MyPemble::ShowRewardedAds(bool showInterstitialAfter, std::function<void(bool)> onSuccess,
                               std::string rewardPlacement, Event eventType) {
    Klembor::ShowRewardedAd(std::move(rewardPlacement), showInterstitialAfter)
        .Done([onSuccess = std::move(onSuccess), eventType](bool result) {
            // Called for a refused advert too, with false, so the callback must check its
            // argument. An empty callback is allowed.
            if (onSuccess) onSuccess(result);
            if (!result) return;
            LogEvent(Event::AdReward, "");
            // Skipped when the caller's event is AdReward itself; otherwise one advert would
            // advance the quest twice and send its event twice.
            if (eventType != Event::AdReward) LogEvent(eventType, "");
        });
}

void MyPemble::SetBannerShown(bool shown) { Klembor::SetBannerShown(shown); }

// The state check comes first, so the facade is not asked before the application is initialized.
bool MyPemble::AdIntersitialReady() { return App<>::Initialized() && Klembor::IsInterstitialReady(); }

bool MyPemble::AdRewardedReady() { return App<>::Initialized() && Klembor::IsRewardedReady(); }

IPromise<> MyPemble::ShowInterstitialAds() {
    if (!AdIntersitialReady()) return OrvaneFramework::Promise<>::Resolved();
    IPromise<> shown = Klembor::ShowInterstitialAfterRewardedAdRefused(std::nullopt);
    // The event hangs on the same promise that the caller receives, so it is not logged when the
    // advert is rejected.
    shown.Done([] { LogEvent(Event::Interstitial, ""); });
    return shown;
}

void MyPemble::ShowRateUsWindow() { Klembor::ShowRateUsWindow(); }

// The game has one quest of its own.
IPromise<> MyPemble::IncrementQuest(Quest) { return Klembor::IncrementQuest(klemborRewardQuestName, 1); }

IPromise<> MyPemble::IncrementAchievement(Achievement) { return Klembor::IncrementAchievement("test_achievement", 1); }

void MyPemble::LogEvent(Event eventType, std::string_view eventName) {
    // Code that wants the event without advancing the quest calls LogEventSilent directly.
    if (eventType == Event::AdReward) IncrementQuest(Quest::AdReward);
    LogEventSilent(eventType, eventName);
}

void MyPemble::LogEventSilent(Event eventType, std::string_view eventName) {
    const std::string name = EventName(eventType, eventName);
    Platform::Analytics::AppMetrica::ReportEvent(name);
    Platform::Debug::Log(std::string(kLogPrefix) + name);
}

std::string MyPemble::EventName(Event eventType, std::string_view eventName) {
    switch (eventType) {
        case Event::AdReward: return "ad_reward_klembor";
        case Event::Buy: return "buy";
        case Event::BuyUpgrade: return "buy_upgrade";
        case Event::Lose: return "lose";
        case Event::Win: return "win";
        case Event::SecondChance: return "second_chance";
        case Event::Money2X: return "money_x2";
        case Event::Interstitial: return "interstitial";
        case Event::ClickToBanner: return "click_to_banner";
        // The only case that uses eventName: "abc" gives "click_to_game_abc".
        case Event::ClickToGame: return "click_to_game_" + std::string(eventName);
        case Event::GetFreeSkinForAds: break;
    }
    return "e_" + Platform::EnumName(eventType);
}

void MyPemble::ResetStatics() { initialized = false; }

}  // namespace TowerGame
