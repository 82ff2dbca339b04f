#pragma once

// The ad network's SDK as the ads modules see it: initialisation, rewarded adverts (loaded with server-side
// verification options), interstitials and a banner view, each an object of its own whose reports are events.
//
//     auto ad = AdNetwork::Service().CreateRewardedAd(unitId);
//     ad->OnAdLoaded.Add([] { ... });                 // on the network's own thread
//     ad->Load({}, {.userId = advertisingId, .customData = packageName});
//     ...
//     if (ad->IsLoaded()) ad->Show();                 // may throw
//
// Threads: the objects are made and called on the main thread; every report (loaded, failed to load, opening,
// failed to show, earned reward, closed, and the completion of Initialize) arrives on a thread of the network's
// own, as a phone's SDK delivers it, so its handlers must move to the main thread before they touch shared state.
// An exception a handler throws is written to the engine log and the report's other handlers do not run.
//
// Dropping the last handle of an advert is its end: reports still on their way are not delivered.

#include <functional>
#include <memory>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/base/Event.h"

namespace Platform::Ads {

enum class AdFormat { Rewarded, Interstitial, Banner };
BOOST_DESCRIBE_ENUM(AdFormat, Rewarded, Interstitial, Banner)

enum class AdPosition { Top, Bottom };
BOOST_DESCRIBE_ENUM(AdPosition, Top, Bottom)

// SmartBanner spans the screen's width, at a height that suits the screen.
enum class AdSize { Banner, SmartBanner };
BOOST_DESCRIBE_ENUM(AdSize, Banner, SmartBanner)

// A plain request: no keywords, no targeting.
struct AdRequest {};

// Kept with a rewarded advert and handed back to the publisher's server when the reward is paid, so that the server
// can check whom it pays.
struct ServerSideVerificationOptions {
    std::string userId;
    std::string customData;

    bool operator==(const ServerSideVerificationOptions&) const = default;
};

struct AdError {
    // The network's codes: 0 internal error, 1 invalid request, 2 network error, 3 no fill.
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// A full-screen advert: rewarded or interstitial.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    // Loaded, not expired, not shown yet and not destroyed.
    virtual bool IsLoaded() const = 0;
    // Puts the advert on screen. An advert that is not loaded reports OnAdFailedToShow; the call itself may throw.
    virtual void Show() = 0;
    // Drops the advert: no report of it arrives afterwards.
    virtual void Destroy() = 0;

    Event<void()> OnAdLoaded;
    Event<void(const AdError&)> OnAdFailedToLoad;
    Event<void()> OnAdOpening;
    Event<void(const AdError&)> OnAdFailedToShow;
    Event<void()> OnAdClosed;
};

class RewardedAd : public FullScreenAd {
public:
    virtual void Load(const AdRequest& request, const ServerSideVerificationOptions& verification) = 0;

    // The player watched long enough for the reward.
    Event<void(const Reward&)> OnUserEarnedReward;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Load(const AdRequest& request) = 0;
};

// A strip at the top or bottom of the screen. The network shows it as soon as it has loaded.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the strip off the screen for good.
    virtual void Destroy() = 0;

    Event<void()> OnAdLoaded;
    Event<void(const AdError&)> OnAdFailedToLoad;
    // The player tapped the strip and the advert opens over the app.
    Event<void()> OnAdOpening;
    Event<void()> OnAdClosed;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    // Starts the SDK; onComplete comes on the network's thread once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;

    // Once per frame on the main thread, by the engine loop: real time moves on by the frame's unscaled time.
    virtual void Update(float unscaledDeltaTime) = 0;
};

// The process's ad network.
class AdNetwork {
public:
    // The network installed last, else a simulated one with the desktop's settings, made on first use.
    static IAdNetwork& Service();
    // Null goes back to the default one.
    static void SetService(std::shared_ptr<IAdNetwork> network);
    // Updates the network in use; makes none when none was made yet.
    static void Update(float unscaledDeltaTime);
};

}  // namespace Platform::Ads
