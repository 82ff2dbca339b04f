#pragma once

// The reward layer's one door: the game and the reward SDK's scene components reach the reward application only
// through these static operations. Klembor boots the application once (KlemborApp, through KlemborAppBoot) and then
// offers the Zindel balance and spending, rewarded and interstitial adverts with interstitials after every so many
// rewarded ones (settings per country, KlemborConfig), the banner, the partner gate that decides whether the reward
// interface may be shown, the progress window, message and rate-us pop-ups, the quest and achievement operations
// of the progress tracker, offer-wall completions, the language and local notifications.
//
//     Klembor::Init([] { ... }, [](const std::exception_ptr& error) { ... });
//     Klembor::ShowRewardedAd("x2_reward", true).Done([](bool watched) { ... });
//     Klembor::IncrementQuest("grab_reward", 1);
//     if (Klembor::IsPembleInstalled()) Klembor::OpenInterface();
//
// How the operations fail before the reward layer is up:
// - "requires the application": KlemborApp::Main(), which throws InvalidOperationException until Init has made
//   the application;
// - "guarded": while App<>::Initialized() is false (the application's start has not settled), a promise rejected
//   with InvalidOperationException(NOT_INITIALIZED_ERROR); "guarded, throwing": that exception is thrown.
// A module the operation needs that the application lacks is the getter's error line ("Cannot get module ..."),
// and then: a promise rejected with "There is no <interface> module", nothing done, or a neutral answer (false, 0,
// an empty list, a cell that holds false or 0 and never changes), as each operation says.
//
// Main thread only; the two events take handlers from any thread. ResetStatics forgets everything, for tests.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/data/IProgressData.h"
#include "core/data/Wallet.h"
#include "core/modules/IProgressTracker.h"
#include "core/services/LanguageId.h"
#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "platform/engine/Application.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"
#include "rewards/sdk/KlemborConfig.h"

namespace OrvaneFramework {
class ILink;
}

namespace KlemborSDK {

// The callbacks of one Init call while they wait for the boot; empty once they have run or were withdrawn.
class InitTicket {
public:
    InitTicket() = default;
    explicit operator bool() const noexcept { return id_ != 0; }
    friend bool operator==(InitTicket, InitTicket) = default;

private:
    friend class Klembor;
    explicit InitTicket(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

class Klembor {
public:
    using SuccessCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::exception_ptr& error)>;

    static constexpr std::string_view NOT_INITIALIZED_ERROR =
        "Klembor is not initialized. Call Klembor.Init() and wait for promise resolve!";
    // The placement of an advert that the caller does not name.
    static constexpr std::string_view DefaultPlacement = "general_ad";
    // The partner platform's client app: with it on the device the reward interface may always be shown.
    static constexpr std::string_view PembleBundleId = "com.example.pemble";
    // What the boot sets the engine's frame rate to.
    static constexpr int BootFrameRate = 90;

    // Boot and state.

    // Boots the reward application once. Called again while it boots, the callbacks wait for the boot; after a
    // successful boot the success callback runs at once. On success the waiting callers' success callbacks run
    // first, while Initialized is still false, and the booting caller's last; on failure every waiting caller's
    // error callback runs, and a later Init boots again. The first call keeps the screen awake and sets the frame
    // rate to BootFrameRate. The ticket withdraws the callbacks while they wait (a destroyed caller's must not run).
    static InitTicket Init(SuccessCallback successCallback = {}, ErrorCallback errorCallback = {});
    // False when the callbacks have run already or were withdrawn before.
    static bool CancelInit(InitTicket ticket);
    // True once a boot has succeeded.
    static bool Initialized();
    // Raised once, when the boot succeeds.
    static Platform::Event<void()>& OnInitialize();
    // The reward layer's connection to the backend: false until a boot succeeded, then the login module's
    // Connected, and what Reconnect finds.
    static OrvaneFramework::IStatefulEvent<bool>& Connected();
    // Logs in again and sets Connected to whether that succeeded. Throws "Cannot reconnect. Klembor is not
    // initialized" unless Initialized; nothing without a login module.
    static void Reconnect();
    // Whether this build is the live one: the progress tracker's IsAppLive, its value and every notification of
    // it. Requires the application; without a tracker a cell holding false.
    static OrvaneFramework::IStatefulEvent<bool>& IsLive();
    // Raised on every achievement or quest update of the progress tracker, once a boot has succeeded.
    static Platform::Event<void()>& OnAchievementOrQuestUpdated();
    // KlemborConfig::Path, loaded on first use and again once the loaded one is destroyed; without the asset the
    // defaults, with one error line.
    static KlemborConfig& Config();

    // Currency.

    // The request and the answer of the cloud function "SpendZindels".
    struct SpendZindelsRequest {
        std::int32_t amount = 0;
    };
    struct SpendZindelsResponse {
        // 200 when the amount was spent.
        std::int32_t code = 0;
        // The wallet after spending.
        OrvaneFramework::Wallet wallet;
    };

    // The wallet's credits. Guarded, throwing; without a wallet a cell holding 0.
    static OrvaneFramework::IStatefulEvent<int>& Zindels();
    // Spends the amount through the cloud function "SpendZindels" (its argument the request's JSON text, as a
    // string): true once the backend has spent it, and the wallet then shows the balance it answered. False for an
    // amount of 0 or less (nothing is sent), without a cloud-function or wallet module, and for every failure.
    // Requires the application; never rejects.
    static OrvaneFramework::IPromise<bool> SpendZindels(std::int32_t amount);
    // Asks the wallet to read the balance from the backend again; nothing without a wallet.
    static void RefreshZindelsAmount();

    // Adverts. A placement left out is DefaultPlacement.

    // A rewarded advert through the advert-loading window: whether it was watched to its reward; false at once
    // without an ads module. With showInterstitialAfter, every adFrequencyAfterRewardedAd-th such call (counted
    // whatever the advert's outcome) is followed by an interstitial before the answer; the count starts again only
    // when that interstitial was shown. Requires the application; never rejects.
    static OrvaneFramework::IPromise<bool> ShowRewardedAd(std::optional<std::string> placement,
                                                          bool showInterstitialAfter);
    // The ads module's interstitial; rejected with "Ads are removed!" while the game's predicate says so, and with
    // "There is no IAdsManager module" without an ads module. Requires the application.
    static OrvaneFramework::IPromise<> ShowInterstitial(std::optional<std::string> placement = {});
    // Counts a refused rewarded advert and shows an interstitial every adFrequencyAfterRewardedAdRefused-th time.
    // Rejected when none is due, which callers ignore: "Frequency counter is zero. Skipping..." (off, nothing
    // counted), "Frequency counter is in progress. <count>/<frequency>. Skipping...", or the interstitial's error
    // (the count stays). Requires the application.
    static OrvaneFramework::IPromise<> ShowInterstitialAfterRewardedAdRefused(
        std::optional<std::string> placement = {});
    // The ads module's answer; false until a boot has succeeded and without an ads module.
    static bool IsRewardedReady();
    // The ads module's answer; false without an ads module. Requires the application.
    static bool IsInterstitialReady();
    // The banner shown, unless adverts are removed; nothing without an ads module. Requires the application.
    static void SetBannerShown(bool shown);
    // The ads module's BannerShown; without an ads module a cell holding false. Requires the application.
    static OrvaneFramework::IStatefulEvent<bool>& IsBannerShown();
    // The game's predicate, true while adverts are removed (bought away); asked at once, and the banner is hidden
    // when it answers true. ArgumentNullException for an empty one.
    static void SetAdsRemoved(std::function<bool()> adsAreRemoved);

    // Partner gate and windows.

    // Whether the reward interface may be shown: the partner app is installed, or this is the editor, or the
    // wallet holds a Zindel, or an achievement is completed (asked in that order, the first true answers; the last
    // two require the application and count as false without their module).
    static bool IsPembleInstalled();
    // The progress window with the tracker, if the gate passes; nothing without a tracker. Requires the
    // application.
    static void OpenInterface();
    // The account web page (the login module asks first), if the gate passes; nothing without a login module.
    static void OpenWebsite();
    // The message pop-up with the text of the key; resolves when it closes. Rejected when there is no pop-up to
    // show. Requires the application.
    static OrvaneFramework::IPromise<> ShowMessage(std::string localizationKey);
    // Asks the player to rate the game, unless rated already; nothing until a boot has succeeded and without a
    // rate-us module.
    static void ShowRateUsWindow();
    // The fortune wheel's window, on the windows manager of the current application; nothing without one.
    static void ShowFortuneWheel();

    // The progress tracker's and the offer-wall receiver's operations. The promises are guarded and rejected
    // without their module; the getters require the application and answer zeros without a tracker.

    static OrvaneFramework::IPromise<> IncrementAchievement(std::string_view id, std::int32_t amount);
    static OrvaneFramework::IPromise<> IncrementQuest(std::string_view id, std::int32_t amount);
    static OrvaneFramework::IPromise<> ClaimAchievementReward(std::string_view id);
    static OrvaneFramework::IPromise<> ClaimQuestReward(std::string_view id);
    static OrvaneFramework::IPromise<> CompleteOfferWallAction(std::string offerId);
    static Platform::TimeSpan GetQuestCooldown(std::string_view id);
    static OrvaneFramework::AchievementProgress GetAchievementProgress(std::string_view id);
    static OrvaneFramework::ItemProgress GetQuestProgress(std::string_view id);

    // Language and notifications; nothing (or nothing found) without their module. Require the application.

    static void SetLanguage(Platform::SystemLanguage language);
    static std::vector<OrvaneFramework::LanguageId> GetAvailableLanguages();
    static void ScheduleNotification(const OrvaneFramework::ILink& notificationLink, std::int64_t delayInSeconds);
    static void ScheduleNotification(std::string_view titleKey, std::string_view descKey, std::int64_t delayInSeconds);

    // Forgets the boot, the counters, the predicate, the configuration and every handler; references handed out
    // before (Connected, IsLive, the events) are no longer valid. For tests, after the scene objects are gone.
    static void ResetStatics();

    Klembor() = delete;

private:
    static const KlemborConfig::InterstitialsConfig& GetInterstitialsConfig();
    static bool AdsAreRemoved();
    static void OnBootSucceeded();
    static void OnBootFailed(const std::exception_ptr& error);
};

BOOST_DESCRIBE_STRUCT(Klembor::SpendZindelsRequest, (), (amount))
BOOST_DESCRIBE_STRUCT(Klembor::SpendZindelsResponse, (), (code, wallet))

}  // namespace KlemborSDK
