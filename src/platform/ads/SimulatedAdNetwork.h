#pragma once

// The ad network of this machine: adverts that load after a latency, fill at a rate, fail, expire and show, with
// every report delivered from the network's own thread, as a phone's SDK does.
//
// On the desktop a shown advert is a full-screen panel drawn with the engine's UI controls: a countdown, the reward
// earned when a rewarded advert was watched to its end, then a close button; a banner is a strip at the top or the
// bottom of the screen. In tests the same network is scripted:
//
//     SimulatedAdNetwork network({.delivery = AdDelivery::Manual});
//     network.ScriptLoads(AdFormat::Rewarded, {LoadOutcome::Fill(), LoadOutcome::NoFill()});
//     network.ScriptShows(AdFormat::Rewarded, {ShowOutcome::EarnAndClose()});
//     ...                                                   // the module under test loads and shows
//     std::thread([&] { network.DeliverAll(); }).join();    // the reports, from a thread of the test's choice
//
// Time is the engine's real time: Update (once per frame, by the engine loop) moves the network's clock, so a load
// latency of 2 seconds ends after 2 seconds of frames, never of the wall clock. A report is due once its time has
// come; Worker delivery hands it to the handlers at once on the network's thread (WaitIdle lets a test wait for
// that), Manual delivery keeps it until the test delivers it.
//
// Threads: make and call the adverts, Update, Script*, Expire and TapBanner on the main thread; the deliveries,
// WaitIdle and the recording (Ads, counts) may be called from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace Platform::Ads {

namespace detail {
class NetworkCore;
}

enum class AdDelivery {
    // The network's own thread delivers each report once it is due.
    Worker,
    // Due reports wait until DeliverNext or DeliverAll, on the thread that calls them.
    Manual,
};

// How one load ends.
struct LoadOutcome {
    enum class Kind { Fill, NoFill, Error, NeverAnswer };
    Kind kind = Kind::Fill;
    std::string message;

    static LoadOutcome Fill() { return {Kind::Fill, {}}; }
    // Reported as error 3, "No fill.".
    static LoadOutcome NoFill() { return {Kind::NoFill, {}}; }
    // Reported as error 0 with the message.
    static LoadOutcome Error(std::string message) { return {Kind::Error, std::move(message)}; }
    // No report at all.
    static LoadOutcome NeverAnswer() { return {Kind::NeverAnswer, {}}; }
};

// How one show of a loaded advert goes. The scripted kinds report at once (opening, then the rest, in order);
// Watch puts the advert on the screen and reports as the player watches and closes it. Interstitials earn nothing.
struct ShowOutcome {
    enum class Kind {
        Watch,
        EarnAndClose,
        CloseNoReward,
        FailToShow,
        EarnThenFailToShow,
        FailToShowThenClose,
        ThrowOnShow
    };
    Kind kind = Kind::Watch;
    std::string message;

    static ShowOutcome Watch() { return {Kind::Watch, {}}; }
    static ShowOutcome EarnAndClose() { return {Kind::EarnAndClose, {}}; }
    static ShowOutcome CloseNoReward() { return {Kind::CloseNoReward, {}}; }
    // Reported as OnAdFailedToShow with the message, without opening.
    static ShowOutcome FailToShow(std::string message) { return {Kind::FailToShow, std::move(message)}; }
    static ShowOutcome EarnThenFailToShow(std::string message) {
        return {Kind::EarnThenFailToShow, std::move(message)};
    }
    // A close report that comes after the failure, as some networks send.
    static ShowOutcome FailToShowThenClose(std::string message) {
        return {Kind::FailToShowThenClose, std::move(message)};
    }
    // Show throws InvalidOperationException with the message.
    static ShowOutcome ThrowOnShow(std::string message) { return {Kind::ThrowOnShow, std::move(message)}; }
};

struct SimulatedAdOptions {
    AdDelivery delivery = AdDelivery::Worker;
    // The share of unscripted loads that fill; the others answer "No fill.". Drawn from a generator of this seed.
    double fillRate = 1;
    std::uint32_t seed = 1;
    // Seconds of real time a load takes: drawn between the two.
    float minLoadSeconds = 0;
    float maxLoadSeconds = 0;
    // Seconds after its load that an advert stops reporting itself loaded; 0: never.
    float expirySeconds = 0;
    // Shows without a scripted outcome.
    ShowOutcome show = ShowOutcome::Watch();
    // Seconds an advert on screen counts down before its reward and its close button.
    float advertSeconds = 5;
    // A full-screen advert sends the app to the background while it is up, as it does on a phone: the engine's
    // pause in the frame after the show, the resume in the frame after the close.
    bool pauseWhileShowing = true;
    Reward reward{"coins", 1};
};

// What the tests see of one advert.
struct SimulatedAdInfo {
    AdFormat format = AdFormat::Rewarded;
    std::string unitId{};
    // Of the last load; rewarded adverts only.
    ServerSideVerificationOptions verification{};
    int loads = 0;
    int shows = 0;
    bool loaded = false;
    bool destroyed = false;
    // Banners.
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Bottom;
    bool visible = false;
};

class SimulatedAdNetwork final : public IAdNetwork {
public:
    explicit SimulatedAdNetwork(SimulatedAdOptions options = {});
    // Stops the network's thread; reports not delivered are dropped.
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    // Moves the clock, shows and hides the banner strips, and sends the pause and resume of a full-screen advert.
    void Update(float unscaledDeltaTime) override;

    // The outcomes of the next loads or shows of a format, after those scripted before; once they are used up,
    // the options decide. Banners take loads only.
    void ScriptLoads(AdFormat format, std::vector<LoadOutcome> outcomes);
    void ScriptShows(AdFormat format, std::vector<ShowOutcome> outcomes);
    // The loaded adverts of the format stop reporting themselves loaded.
    void Expire(AdFormat format);
    // The player taps the visible banner: it reports opening, then closed.
    void TapBanner();

    // Manual delivery: the oldest due report, on the calling thread; false when none is due.
    bool DeliverNext();
    // Every report due, including those that become due while it runs; answers how many.
    std::size_t DeliverAll();
    // Worker delivery: returns once no due report is waiting or being delivered. Manual: at once.
    void WaitIdle() const;
    std::size_t DueReports() const;
    // Seconds of real time since the network was made.
    double Now() const;

    // Every advert made, in the order made.
    std::vector<SimulatedAdInfo> Ads() const;
    std::vector<SimulatedAdInfo> Ads(AdFormat format) const;
    int InitializeCalls() const;
    // A full-screen advert of Watch is on the screen.
    bool AdvertOnScreen() const;

private:
    struct Screens;
    // Shows and hides the strips of the banners as their state asks.
    void SyncStrips();

    std::shared_ptr<detail::NetworkCore> core_;
    std::unique_ptr<Screens> screens_;
    std::thread worker_;
};

}  // namespace Platform::Ads
