#pragma once

// The tower game's one door to the reward layer (the Klembor facade) and to its analytics: rewarded adverts followed
// by the reward's events, interstitial adverts, quest and achievement increments, rate-us, the banner, and the game's
// analytics events under fixed names.
//
//     MyPemble::ShowRewardedAds(false, [](bool watched) { if (watched) GiveTheReward(); }, "x2_reward",
//                               MyPemble::Event::AdReward);
//     MyPemble::LogEvent(MyPemble::Event::Lose, "");
//
// A watched rewarded advert is counted after the screen's own reward: the quest "grab_reward" grows by 1 (not
// awaited; rejected while the reward layer is not up) and the event "ad_reward_klembor" is sent. Every event is
// written to the engine log as "[MyPemble Logger]: Logged event - <name>". Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "promises/Promise.h"

namespace TowerGame {

class MyPemble {
public:
    // The game's analytics events. The name sent for each: AdReward "ad_reward_klembor", Buy "buy", BuyUpgrade
    // "buy_upgrade", Lose "lose", Win "win", SecondChance "second_chance", Money2X "money_x2", Interstitial
    // "interstitial", ClickToBanner "click_to_banner", ClickToGame "click_to_game_" followed by the event name given;
    // any other, GetFreeSkinForAds among them, "e_" followed by the member's name.
    enum class Event {
        AdReward = 0,
        Buy = 1,
        BuyUpgrade = 2,
        Lose = 3,
        Win = 4,
        SecondChance = 5,
        Money2X = 6,
        Interstitial = 7,
        ClickToBanner = 8,
        ClickToGame = 9,
        GetFreeSkinForAds = 10,
    };
    BOOST_DESCRIBE_NESTED_ENUM(Event, AdReward, Buy, BuyUpgrade, Lose, Win, SecondChance, Money2X, Interstitial,
                               ClickToBanner, ClickToGame, GetFreeSkinForAds)
    enum class Quest { AdReward = 0 };
    enum class Achievement { Buy = 0 };

    // The quest that every watched rewarded advert advances.
    static constexpr std::string_view klemborRewardQuestName = "grab_reward";

    // Once: turns the banner on when the application's modules are up (at once when they are).
    static void Init();
    // Klembor::ShowRewardedAd(rewardPlacement, showInterstitialAfter). With its answer, onSuccess runs first; when the
    // advert was watched, then LogEvent(AdReward), and LogEvent(eventType) when that is another event. A rejection
    // runs neither.
    static void ShowRewardedAds(bool showInterstitialAfter, std::function<void(bool)> onSuccess,
                                std::string rewardPlacement, Event eventType);
    static void SetBannerShown(bool shown);
    // False while the application is not initialized.
    static bool AdIntersitialReady();
    static bool AdRewardedReady();
    // Resolved at once, showing nothing, while no interstitial is ready; otherwise the facade's interstitial after a
    // refused rewarded advert (it counts toward the interstitial frequency), and the "interstitial" event once it
    // resolves.
    static OrvaneFramework::IPromise<> ShowInterstitialAds();
    static void ShowRateUsWindow();
    static OrvaneFramework::IPromise<> IncrementQuest(Quest quest);
    static OrvaneFramework::IPromise<> IncrementAchievement(Achievement achievement);
    // For AdReward first the quest's increment, not awaited; then LogEventSilent.
    static void LogEvent(Event eventType, std::string_view eventName);
    // Reports the event's name to the app-analytics service (AppMetrica) as an event without parameters, and writes it
    // to the log.
    static void LogEventSilent(Event eventType, std::string_view eventName);
    // The name sent for an event.
    static std::string EventName(Event eventType, std::string_view eventName);

    // Forgets Init, for tests.
    static void ResetStatics();

    MyPemble() = delete;
};

}  // namespace TowerGame
