/*
 * Turns each call on an advert into timed reports: an outcome is taken from a script or drawn at
 * random, queued with a due time, and later run as an event by whichever thread delivers. One
 * shared core holds the clock, queue, scripts and advert records under a single mutex, which is
 * released while handlers run so that they can call the adverts again. Update drives it all: it
 * moves the clock, wakes the worker, then does the engine's share (pause, resume, banner strips)
 * on the main thread. Queued reports hold their advert weakly, so they fall silent once it is
 * gone.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include "platform/ads/detail/AdScreens.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Platform::Ads {

namespace detail {

// One advert's state; guarded by the network's lock.
struct AdRecord {
    // Ads() hands out copies of this and works out `visible`, and a full-screen advert's `loaded`,
    // at that moment; the stored `visible` is not kept current.
    SimulatedAdInfo info;
    // The clock when the last fill was delivered, not when the load was asked for; expiry counts
    // from here.
    double loadedAt = 0;
    // Set by Expire and cleared by the next fill that is delivered.
    bool expired = false;
    // Banners: shown once loaded, unless hidden since.
    bool wanted = false;
};

// What the network, its adverts, its thread and its screens share. Adverts hold it, not the network, so that an
// advert outliving its network is harmless and the network's thread is stopped only by the network.
class NetworkCore {
public:
    // The seed is read from the member because the parameter has been moved from by then; this
    // needs `options` declared before `random`.
    explicit NetworkCore(SimulatedAdOptions options) : options(std::move(options)), random(this->options.seed) {}

    // Any thread: the report reaches its handlers `delay` seconds from now.
    void Post(double delay, std::function<void()> report) {
        {
            std::lock_guard lock(mutex);
            // With the clock at 10 and a delay of 2 the key is 12, and the report is due once an
            // Update brings the clock to 12 or more. A delay of 0 is due at once.
            reports.emplace(now + delay, std::move(report));
        }
        wake.notify_all();
    }

    // Takes and runs the oldest due report on the calling thread.
    bool DeliverOne() {
        std::function<void()> report;
        {
            std::lock_guard lock(mutex);
            if (!HasDue()) return false;
            report = TakeDue();
            // Counts reports that have left the queue but whose handlers still run; without it
            // WaitIdle would see an empty queue and return in the middle of a handler.
            ++delivering;
        }
        // Run without the lock: reports take the same mutex, which is not recursive, so holding it
        // here would deadlock.
        Run(report);
        {
            std::lock_guard lock(mutex);
            --delivering;
        }
        idle.notify_all();
        return true;
    }

    void WorkerLoop() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stop || HasDue(); });
            // Tested before taking a report, so a stopping network delivers nothing more even when
            // reports are due.
            if (stop) return;
            std::function<void()> report = TakeDue();
            ++delivering;
            lock.unlock();
            Run(report);
            // Frees the captures while the lock is still released. A completion given to
            // Initialize may hold the last handle of an advert, whose destructor takes this mutex.
            report = nullptr;
            lock.lock();
            --delivering;
            idle.notify_all();
        }
    }

    // Under the lock.
    bool HasDue() const { return !reports.empty() && reports.begin()->first <= now; }
    // Needs the lock and a true HasDue first, since an empty queue has no first entry. The map is
    // sorted by due time, so the first entry is the oldest.
    std::function<void()> TakeDue() {
        auto first = reports.begin();
        std::function<void()> report = std::move(first->second);
        reports.erase(first);
        return report;
    }
    // Needs the lock. Expiry is worked out when asked, with no timer: loaded at 3 with 10 seconds
    // to live, the advert counts as loaded at 12.9 and no longer at 13, while the stored flag
    // stays true.
    bool IsLoaded(const AdRecord& record) const {
        if (!record.info.loaded || record.info.destroyed || record.expired) return false;
        return options.expirySeconds <= 0 || now - record.loadedAt < options.expirySeconds;
    }
    LoadOutcome NextLoad(AdFormat format) {
        auto& script = loadScripts[static_cast<int>(format)];
        if (!script.empty()) {
            LoadOutcome outcome = std::move(script.front());
            script.pop_front();
            return outcome;
        }
        // The draw lies in [0, 1), so a rate of 1 fills each time and 0 never does; NaN or
        // infinity counts as 0.
        const double fill = std::isfinite(options.fillRate) ? options.fillRate : 0;
        return std::uniform_real_distribution<double>(0, 1)(random) < fill ? LoadOutcome::Fill()
                                                                           : LoadOutcome::NoFill();
    }
    // Negative, NaN and infinite bounds count as 0. Bounds 1 and 3 give a draw between them; 2 and
    // 0 give exactly 2, without using a random number.
    double LoadSeconds() {
        const auto finite = [](float s) { return std::isfinite(s) && s > 0 ? static_cast<double>(s) : 0.0; };
        const double low = finite(options.minLoadSeconds);
        const double high = finite(options.maxLoadSeconds);
        return high > low ? std::uniform_real_distribution<double>(low, high)(random) : low;
    }
    // Show asks for this only when the advert is loaded, so showing one that is not ready does not
    // use up a scripted outcome.
    ShowOutcome NextShow(AdFormat format) {
        auto& script = showScripts[static_cast<int>(format)];
        if (script.empty()) return options.show;
        ShowOutcome outcome = std::move(script.front());
        script.pop_front();
        return outcome;
    }
    std::shared_ptr<AdRecord> AddRecord(SimulatedAdInfo info) {
        auto record = std::make_shared<AdRecord>();
        record->info = std::move(info);
        std::lock_guard lock(mutex);
        // The core keeps the record for its whole life, so Ads() still lists adverts whose handles
        // are gone.
        records.push_back(record);
        return record;
    }
    // The app goes to the background (true) or comes back, in the main thread's next update.
    void QueueAppPause(bool paused) {
        // Called on the delivering thread, so it only queues; the engine hears of it from Update.
        // The options are const and need no lock.
        if (!options.pauseWhileShowing) return;
        std::lock_guard lock(mutex);
        appPauses.push_back(paused);
    }

    // Guards all the fields below except the const options. Post, AddRecord and QueueAppPause take
    // it themselves and must be called without it; HasDue, TakeDue, IsLoaded and the Next and
    // LoadSeconds draws expect it held.
    mutable std::mutex mutex;
    std::condition_variable wake;
    mutable std::condition_variable idle;
    const SimulatedAdOptions options;
    std::mt19937 random;
    // Seconds of frame time added up by Update; it never runs backwards.
    double now = 0;
    // Due time to report; equal times keep the order posted.
    std::multimap<double, std::function<void()>> reports;
    int delivering = 0;
    bool stop = false;
    // Indexed by the value of AdFormat, one queue for each of its three formats; another format
    // needs a longer array here and below.
    std::deque<LoadOutcome> loadScripts[3];
    std::deque<ShowOutcome> showScripts[3];
    std::vector<std::shared_ptr<AdRecord>> records;
    int initializeCalls = 0;
    std::vector<bool> appPauses;

private:
    static void Run(const std::function<void()>& report) {
        try {
            report();
        } catch (...) {
            // An exception leaving the worker's function would end the process, and one leaving a
            // delivery would skip the countdown of `delivering` that WaitIdle relies on.
            Debug::LogException(std::current_exception());
        }
    }
};

}  // namespace detail

namespace {

using detail::AdRecord;
using detail::NetworkCore;

// What rewarded adverts and interstitials share: loading, expiry and showing.
template <class Base>
class SimulatedFullScreenAd : public Base, public std::enable_shared_from_this<SimulatedFullScreenAd<Base>> {
public:
    SimulatedFullScreenAd(std::shared_ptr<NetworkCore> core, std::shared_ptr<AdRecord> record)
        : core_(std::move(core)), record_(std::move(record)) {}
    // Only marks the record, which the core still holds, so Ads() reports the advert as destroyed.
    ~SimulatedFullScreenAd() override { Destroy(); }

    bool IsLoaded() const override {
        std::lock_guard lock(core_->mutex);
        return core_->IsLoaded(*record_);
    }

    void Show() override {
        ShowOutcome outcome;
        {
            std::lock_guard lock(core_->mutex);
            if (record_->info.destroyed) throw InvalidOperationException("The advert was destroyed");
            if (!core_->IsLoaded(*record_)) {
                outcome = ShowOutcome::FailToShow("Ad is not ready.");
            } else {
                outcome = core_->NextShow(record_->info.format);
            }
            // Thrown before the show is counted: the scripted outcome is used up, but the advert
            // stays loaded and can be shown again.
            if (outcome.kind == ShowOutcome::Kind::ThrowOnShow) throw InvalidOperationException(outcome.message);
            // Tells a real show from the "not ready" case above. A scripted failure on a loaded
            // advert also counts as a show and uses the advert up.
            if (core_->IsLoaded(*record_)) {
                ++record_->info.shows;
                record_->info.loaded = false;
            }
        }
        using Kind = ShowOutcome::Kind;
        // The format is fixed when the record is made, so it is read without the lock.
        const bool earns = record_->info.format == AdFormat::Rewarded;
        switch (outcome.kind) {
            case Kind::Watch:
                PostOpening();
                // Only the opening is posted here; the screen's callbacks post the reward and the
                // close later.
                OpenScreen();
                break;
            case Kind::EarnAndClose:
                PostOpening();
                if (earns) PostEarned();
                PostClosed();
                break;
            case Kind::CloseNoReward:
                PostOpening();
                PostClosed();
                break;
            case Kind::FailToShow: PostFailedToShow(outcome.message, false); break;
            case Kind::EarnThenFailToShow:
                PostOpening();
                if (earns) PostEarned();
                // The opening has queued a pause, so this failure must bring the app back; the
                // plain failures pass false because they sent no pause.
                PostFailedToShow(outcome.message, true);
                break;
            case Kind::FailToShowThenClose:
                PostFailedToShow(outcome.message, false);
                PostClosed(false);
                break;
            case Kind::ThrowOnShow: break;
        }
    }

    void Destroy() override {
        std::lock_guard lock(core_->mutex);
        record_->info.destroyed = true;
        record_->info.loaded = false;
    }

protected:
    std::weak_ptr<SimulatedFullScreenAd> Weak() { return this->weak_from_this(); }

    void StartLoad() {
        LoadOutcome outcome;
        double seconds = 0;
        {
            std::lock_guard lock(core_->mutex);
            ++record_->info.loads;
            // Loading again gives up the advert in hand at once, before the new load is answered.
            record_->info.loaded = false;
            // Outcome and latency are settled at the call, not when the report falls due, so
            // scripts are used in the order of the Load calls.
            outcome = core_->NextLoad(record_->info.format);
            seconds = core_->LoadSeconds();
        }
        using Kind = LoadOutcome::Kind;
        switch (outcome.kind) {
            case Kind::Fill:
                core_->Post(seconds, [self = Weak()] {
                    const auto ad = self.lock();
                    if (!ad) return;
                    ad->Raise([&] { ad->OnAdLoaded.Invoke(); },
                              [&](AdRecord& record) {
                                  record.info.loaded = true;
                                  record.expired = false;
                                  // The record changes before the handlers run, so IsLoaded is
                                  // already true inside OnAdLoaded. If the load was due at 7 but
                                  // the clock stood at 7.1 on delivery, expiry counts from 7.1.
                                  record.loadedAt = ad->core_->now;
                              });
                });
                break;
            case Kind::NoFill: PostFailedToLoad(seconds, {3, "No fill."}); break;
            case Kind::Error: PostFailedToLoad(seconds, {0, outcome.message}); break;
            case Kind::NeverAnswer: break;
        }
    }

    // On the delivering thread: applies the change to the record and raises, unless the advert was destroyed.
    template <class RaiseFn, class ChangeFn>
    void Raise(RaiseFn raise, ChangeFn change) {
        {
            // The destroyed check and the change share one lock, so a Destroy cannot slip in
            // between them.
            std::lock_guard lock(core_->mutex);
            if (record_->info.destroyed) return;
            change(*record_);
        }
        // The lock is released by now, so a handler may call Load or IsLoaded on this advert. The
        // calling report holds a strong handle, so the advert survives a handler that drops the
        // last other one.
        raise();
    }
    template <class RaiseFn>
    void Raise(RaiseFn raise) {
        Raise(raise, [](AdRecord&) {});
    }

    // Does nothing for interstitials, whichever screen or outcome asks for a reward; rewarded
    // adverts override it.
    virtual void PostEarned() {}

    std::shared_ptr<NetworkCore> core_;
    std::shared_ptr<AdRecord> record_;

private:
    void PostFailedToLoad(double seconds, AdError error) {
        core_->Post(seconds, [self = Weak(), error = std::move(error)] {
            if (auto ad = self.lock()) ad->Raise([&] { ad->OnAdFailedToLoad.Invoke(error); });
        });
    }
    void PostOpening() {
        core_->Post(0, [self = Weak()] {
            if (auto ad = self.lock()) {
                // Stands outside Raise, so an advert that is destroyed but still held sends its
                // pause, and later its resume, though its events are silent.
                ad->core_->QueueAppPause(true);
                ad->Raise([&] { ad->OnAdOpening.Invoke(); });
            }
        });
    }
    // `opened`: the close ends a show that sent the app to the background.
    void PostClosed(bool opened = true) {
        core_->Post(0, [self = Weak(), opened] {
            if (auto ad = self.lock()) {
                if (opened) ad->core_->QueueAppPause(false);
                ad->Raise([&] { ad->OnAdClosed.Invoke(); });
            }
        });
    }
    void PostFailedToShow(std::string message, bool opened) {
        core_->Post(0, [self = Weak(), message = std::move(message), opened] {
            if (auto ad = self.lock()) {
                if (opened) ad->core_->QueueAppPause(false);
                ad->Raise([&] { ad->OnAdFailedToShow.Invoke({0, message}); });
            }
        });
    }
    void OpenScreen() {
        detail::AdvertScreenSpec spec;
        spec.format = record_->info.format;
        spec.unitId = record_->info.unitId;
        spec.seconds = core_->options.advertSeconds;
        // The callbacks post reports instead of raising events, so handlers run on the delivering
        // thread just as for scripted outcomes. The weak handles keep an open screen from holding
        // its advert alive.
        spec.onRewardEarned = [self = Weak()] {
            if (auto ad = self.lock()) ad->PostEarned();
        };
        spec.onClosed = [self = Weak()] {
            if (auto ad = self.lock()) ad->PostClosed();
        };
        detail::OpenAdvertScreen(std::move(spec));
    }
};

class SimulatedRewardedAd final : public SimulatedFullScreenAd<RewardedAd> {
public:
    using SimulatedFullScreenAd::SimulatedFullScreenAd;

    void Load(const AdRequest&, const ServerSideVerificationOptions& verification) override {
        {
            // A block of its own, because StartLoad takes the same mutex.
            std::lock_guard lock(core_->mutex);
            record_->info.verification = verification;
        }
        StartLoad();
    }

protected:
    void PostEarned() override {
        core_->Post(0, [self = Weak()] {
            // The weak handle is typed as the shared base; the cast holds because this override
            // runs only on a SimulatedRewardedAd. An expired handle gives null.
            const auto ad = std::static_pointer_cast<SimulatedRewardedAd>(self.lock());
            if (ad) ad->Raise([&] { ad->OnUserEarnedReward.Invoke(ad->core_->options.reward); });
        });
    }
};

class SimulatedInterstitialAd final : public SimulatedFullScreenAd<InterstitialAd> {
public:
    using SimulatedFullScreenAd::SimulatedFullScreenAd;

    void Load(const AdRequest&) override { StartLoad(); }
};

// Its calls and reports change only the record; SyncStrips compares that with the screen in the
// next Update and opens or removes the strip.
class SimulatedBannerView final : public BannerView, public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(std::shared_ptr<NetworkCore> core, std::shared_ptr<AdRecord> record)
        : core_(std::move(core)), record_(std::move(record)) {}
    ~SimulatedBannerView() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        LoadOutcome outcome;
        double seconds = 0;
        {
            std::lock_guard lock(core_->mutex);
            // Unlike a full-screen load, this leaves `loaded` alone, so a strip already on screen
            // stays while a new load is pending and after one that fails.
            ++record_->info.loads;
            outcome = core_->NextLoad(AdFormat::Banner);
            seconds = core_->LoadSeconds();
        }
        std::weak_ptr<SimulatedBannerView> self = weak_from_this();
        using Kind = LoadOutcome::Kind;
        if (outcome.kind == Kind::NeverAnswer) return;
        core_->Post(seconds, [self, outcome] {
            const auto banner = self.lock();
            if (!banner) return;
            {
                std::lock_guard lock(banner->core_->mutex);
                if (banner->record_->info.destroyed) return;
                // The network puts a banner on the screen as soon as it has loaded.
                if (outcome.kind == Kind::Fill) {
                    banner->record_->info.loaded = true;
                    // A fill overrides a Hide made while the load was pending; a Hide after the
                    // fill keeps the strip off.
                    banner->record_->wanted = true;
                }
            }
            if (outcome.kind == Kind::Fill) {
                banner->OnAdLoaded.Invoke();
            } else {
                banner->OnAdFailedToLoad.Invoke(outcome.kind == Kind::NoFill ? AdError{3, "No fill."}
                                                                             : AdError{0, outcome.message});
            }
        });
    }
    void Show() override { SetWanted(true); }
    void Hide() override { SetWanted(false); }
    void Destroy() override {
        // Touches no engine object, so the last handle may be dropped on the delivering thread.
        // The mark is never cleared, and a later Show has no effect.
        std::lock_guard lock(core_->mutex);
        record_->info.destroyed = true;
        record_->wanted = false;
    }

    // Main thread: the player's tap on the strip.
    void Tap() {
        // Both reports get the same due time, as the clock moves only on this thread, so the
        // opening is delivered before the close. A tap queues no app pause.
        core_->Post(0, [self = weak_from_this()] {
            if (auto banner = self.lock()) banner->RaiseUnlessDestroyed(banner->OnAdOpening);
        });
        core_->Post(0, [self = weak_from_this()] {
            if (auto banner = self.lock()) banner->RaiseUnlessDestroyed(banner->OnAdClosed);
        });
    }

    const std::shared_ptr<AdRecord>& record() const { return record_; }

private:
    void SetWanted(bool wanted) {
        std::lock_guard lock(core_->mutex);
        if (!record_->info.destroyed) record_->wanted = wanted;
    }
    // The event belongs to the banner, so the caller must hold a strong handle until this returns.
    void RaiseUnlessDestroyed(const Event<void()>& event) {
        {
            std::lock_guard lock(core_->mutex);
            if (record_->info.destroyed) return;
        }
        event.Invoke();
    }

    std::shared_ptr<NetworkCore> core_;
    std::shared_ptr<AdRecord> record_;
};

// Needs the lock. Neither Expire nor expirySeconds matters to a banner.
bool Shown(const AdRecord& record) { return record.info.loaded && record.wanted && !record.info.destroyed; }

}  // namespace

// The main thread's part: the strips on the screen and the banners they stand for.
struct SimulatedAdNetwork::Screens {
    // One entry for each banner made; `object` is null while its strip is not on screen.
    struct Strip {
        std::weak_ptr<SimulatedBannerView> banner;
        ObjectPtr<GameObject> object;
    };
    std::vector<Strip> strips;
};

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdOptions options)
    : core_(std::make_shared<NetworkCore>(std::move(options))), screens_(std::make_unique<Screens>()) {
    // The thread holds the core itself and not the network, and starts only once the core is
    // complete. With Manual delivery no thread is made.
    if (core_->options.delivery == AdDelivery::Worker) worker_ = std::thread([core = core_] { core->WorkerLoop(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        std::lock_guard lock(core_->mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        core_->stop = true;
        core_->reports.clear();
    }
    core_->wake.notify_all();
    // Waits for a handler that is still running, so the network must not be destroyed from one of
    // its own handlers on the worker: a thread cannot join itself.
    if (worker_.joinable()) worker_.join();
    if (Engine::Exists()) {
        for (const auto& strip : screens_->strips) Object::Destroy(strip.object.get());
    }
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    {
        std::lock_guard lock(core_->mutex);
        ++core_->initializeCalls;
    }
    // Goes through the queue even with no delay, so the completion never runs inside this call.
    // Each call is counted and answered; an empty function still makes a report.
    core_->Post(0, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_shared<SimulatedRewardedAd>(core_,
                                                 core_->AddRecord({.format = AdFormat::Rewarded, .unitId = unitId}));
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitialAd(const std::string& unitId) {
    return std::make_shared<SimulatedInterstitialAd>(
        core_, core_->AddRecord({.format = AdFormat::Interstitial, .unitId = unitId}));
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                                 AdPosition position) {
    auto banner = std::make_shared<SimulatedBannerView>(
        core_, core_->AddRecord({.format = AdFormat::Banner, .unitId = unitId, .size = size, .position = position}));
    // Held weakly, so the list does not keep the banner alive; the strip itself is opened by a
    // later Update.
    screens_->strips.push_back({banner, nullptr});
    return banner;
}

void SimulatedAdNetwork::Update(float unscaledDeltaTime) {
    std::vector<bool> pauses;
    {
        std::lock_guard lock(core_->mutex);
        // Zero, negative and non-finite steps are ignored. A NaN in the clock would make each
        // due-time comparison false, and no report would come again.
        if (std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0) core_->now += unscaledDeltaTime;
        // Taken out under the lock so that the engine is called without it; pause handlers may
        // then use the adverts.
        pauses.swap(core_->appPauses);
    }
    // Moving the clock does not wake the worker by itself; this lets it look again for reports
    // that have just become due.
    core_->wake.notify_all();
    // Without an engine the clock and the reports still work, but the pauses taken above are
    // dropped.
    if (!Engine::Exists()) return;
    // Sent in the order queued: a show that opened and closed between two updates gives a pause
    // and then a resume in the same frame.
    for (const bool paused : pauses) Engine::Instance().SendApplicationPause(paused);
    SyncStrips();
}

void SimulatedAdNetwork::SyncStrips() {
    auto& strips = screens_->strips;
    for (auto& strip : strips) {
        const auto banner = strip.banner.lock();
        bool shown = false;
        if (banner) {
            std::lock_guard lock(core_->mutex);
            shown = Shown(*banner->record());
        }
        if (shown && !strip.object) {
            // Position and size are fixed when the banner is made, so they are read without the
            // lock.
            const AdRecord& record = *banner->record();
            strip.object = detail::OpenBannerStrip(record.info.position, record.info.size, [weak = strip.banner] {
                if (auto tapped = weak.lock()) tapped->Tap();
            });
        } else if (!shown && strip.object) {
            // Reached when the banner is hidden, destroyed or no longer held by anyone.
            Object::Destroy(strip.object.get());
            strip.object = nullptr;
        }
    }
    // An entry goes only when both the banner and its strip are gone, so a strip on screen always
    // has an entry that can remove it.
    std::erase_if(strips, [](const Screens::Strip& strip) { return strip.banner.expired() && !strip.object; });
}

void SimulatedAdNetwork::ScriptLoads(AdFormat format, std::vector<LoadOutcome> outcomes) {
    std::lock_guard lock(core_->mutex);
    auto& script = core_->loadScripts[static_cast<int>(format)];
    script.insert(script.end(), std::make_move_iterator(outcomes.begin()), std::make_move_iterator(outcomes.end()));
}

void SimulatedAdNetwork::ScriptShows(AdFormat format, std::vector<ShowOutcome> outcomes) {
    std::lock_guard lock(core_->mutex);
    auto& script = core_->showScripts[static_cast<int>(format)];
    script.insert(script.end(), std::make_move_iterator(outcomes.begin()), std::make_move_iterator(outcomes.end()));
}

void SimulatedAdNetwork::Expire(AdFormat format) {
    std::lock_guard lock(core_->mutex);
    for (const auto& record : core_->records) {
        // A load still pending is untouched, and its fill clears the mark.
        if (record->info.format == format && record->info.loaded) record->expired = true;
    }
}

void SimulatedAdNetwork::TapBanner() {
    // Goes by the record and not the strip, so a banner counts as visible before an Update has
    // drawn it. The first visible one in order of creation gets the tap; with none, nothing
    // happens.
    for (const auto& strip : screens_->strips) {
        const auto banner = strip.banner.lock();
        if (!banner) continue;
        bool shown = false;
        {
            std::lock_guard lock(core_->mutex);
            shown = Shown(*banner->record());
        }
        if (shown) {
            banner->Tap();
            return;
        }
    }
}

bool SimulatedAdNetwork::DeliverNext() { return core_->DeliverOne(); }

// The queue is looked at afresh each round, so a report posted by a handler with no delay is
// delivered too. A handler that reloads on every failure with zero latency keeps this running for
// as long as the loads fail.
std::size_t SimulatedAdNetwork::DeliverAll() {
    std::size_t delivered = 0;
    while (core_->DeliverOne()) ++delivered;
    return delivered;
}

void SimulatedAdNetwork::WaitIdle() const {
    if (core_->options.delivery != AdDelivery::Worker) return;
    std::unique_lock lock(core_->mutex);
    // Reports due in the future are not waited for. Calling this from a handler would never
    // return, since that handler's own delivery is still counted.
    core_->idle.wait(lock, [&] { return core_->stop || (!core_->HasDue() && core_->delivering == 0); });
}

std::size_t SimulatedAdNetwork::DueReports() const {
    std::lock_guard lock(core_->mutex);
    // Counts waiting reports only; one being delivered has already left the queue.
    return static_cast<std::size_t>(std::count_if(core_->reports.begin(), core_->reports.end(),
                                                  [&](const auto& report) { return report.first <= core_->now; }));
}

double SimulatedAdNetwork::Now() const {
    std::lock_guard lock(core_->mutex);
    return core_->now;
}

std::vector<SimulatedAdInfo> SimulatedAdNetwork::Ads() const {
    std::lock_guard lock(core_->mutex);
    std::vector<SimulatedAdInfo> ads;
    ads.reserve(core_->records.size());
    for (const auto& record : core_->records) {
        SimulatedAdInfo info = record->info;
        if (info.format == AdFormat::Banner) {
            info.visible = Shown(*record);
        } else {
            // The stored flag stays true after expiry, so it is replaced by the answer IsLoaded
            // would give now. A banner's `loaded` is passed on as stored.
            info.loaded = core_->IsLoaded(*record);
        }
        ads.push_back(std::move(info));
    }
    return ads;
}

std::vector<SimulatedAdInfo> SimulatedAdNetwork::Ads(AdFormat format) const {
    std::vector<SimulatedAdInfo> ads = Ads();
    std::erase_if(ads, [&](const SimulatedAdInfo& ad) { return ad.format != format; });
    return ads;
}

int SimulatedAdNetwork::InitializeCalls() const {
    std::lock_guard lock(core_->mutex);
    return core_->initializeCalls;
}

// Looks for the panel by its object name, so the answer is not tied to this network's own adverts.
bool SimulatedAdNetwork::AdvertOnScreen() const { return GameObject::Find("SimulatedAdvert") != nullptr; }

}  // namespace Platform::Ads
