/*
 * Drives the simulated ad network through loads, shows, expiry and banners, and checks which
 * reports reach the handlers, in which order and on which thread. Most tests use manual delivery:
 * a call such as Load or Show only queues its reports, and DeliverAll then runs the handlers on
 * the calling thread. Frames move the network's time on, which drives load latency, expiry and the
 * countdown. Reports collects what the handlers receive and Take empties it, so each check sees
 * what came since the last one. Outcomes can be scripted for each advert format, and are used up
 * in order.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "support/Screenshot.h"
#include "support/UiTest.h"

namespace Platform::Ads {
namespace {

using Strings = std::vector<std::string>;

// Every report of the adverts it listens to, in the order delivered, with the threads that delivered them.
class Reports {
public:
    // The handlers keep a pointer to this object, so it has to outlive the deliveries to the
    // adverts it listens to.
    void Listen(FullScreenAd& ad) {
        ad.OnAdLoaded.Add([this] { Add("loaded"); });
        ad.OnAdFailedToLoad.Add(
            [this](const AdError& e) { Add("failed to load " + std::to_string(e.code) + " " + e.message); });
        ad.OnAdOpening.Add([this] { Add("opening"); });
        ad.OnAdFailedToShow.Add([this](const AdError& e) { Add("failed to show " + e.message); });
        ad.OnAdClosed.Add([this] { Add("closed"); });
    }
    void Listen(RewardedAd& ad) {
        // The cast picks the overload for full screen adverts. Without it the call would choose
        // this same overload and recurse without end.
        Listen(static_cast<FullScreenAd&>(ad));
        ad.OnUserEarnedReward.Add([this](const Reward& r) { Add("earned " + r.type); });
    }
    // Banner failures are written without the error code: "failed to load No fill." here, but
    // "failed to load 3 No fill." for a full screen advert.
    void Listen(BannerView& banner) {
        banner.OnAdLoaded.Add([this] { Add("loaded"); });
        banner.OnAdFailedToLoad.Add([this](const AdError& e) { Add("failed to load " + e.message); });
        banner.OnAdOpening.Add([this] { Add("opening"); });
        banner.OnAdClosed.Add([this] { Add("closed"); });
    }
    // The reports so far, and forgets them.
    Strings Take() {
        std::lock_guard lock(mutex_);
        // Reading and emptying happen under one lock, so a report that arrives meanwhile is kept
        // for the next Take. The thread ids are not reset.
        return std::exchange(lines_, {});
    }
    std::set<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void Add(std::string line) {
        // Handlers may run on a delivering thread while the test's thread reads, so lines and
        // thread ids change together under the lock.
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        threads_.insert(std::this_thread::get_id());
    }
    // Mutable because threads() is const and still has to lock.
    mutable std::mutex mutex_;
    Strings lines_;
    std::set<std::thread::id> threads_;
};

class SimulatedAdNetworkTest : public Testing::UiTest {
protected:
    void TearDown() override {
        // The network is uninstalled before the fixture lets go of it, and the base class tears
        // down its scene last.
        AdNetwork::SetService(nullptr);
        network.reset();
        UiTest::TearDown();
    }
    // Installed as the process's network, so that the frames drive it.
    SimulatedAdNetwork& Make(SimulatedAdOptions options) {
        // A second call in the same test replaces the network, so a reference returned earlier
        // must not be used after it.
        network = std::make_shared<SimulatedAdNetwork>(options);
        AdNetwork::SetService(network);
        return *network;
    }
    SimulatedAdNetwork& Manual(SimulatedAdOptions options = {}) {
        // Overrides whatever the caller passed. With the network's own thread delivering, reports
        // could arrive at moments the test does not choose.
        options.delivery = AdDelivery::Manual;
        return Make(options);
    }
    // Delivers what is due from a thread of its own; answers how many reports it delivered.
    std::size_t DeliverFromAnotherThread() {
        std::size_t delivered = 0;
        // The join makes the count visible to this thread, and keeps the captured local alive for
        // as long as the other thread uses it.
        std::thread([&] { delivered = network->DeliverAll(); }).join();
        return delivered;
    }
    // Makes a rewarded advert that is ready to show, and takes its "loaded" report so that callers
    // start from an empty list. Reports left over from before the call would fail the check
    // inside. With a load script set, its next outcome has to be a fill.
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        auto ad = network->CreateRewardedAd("unit");
        reports.Listen(*ad);
        ad->Load({}, {});
        DeliverFromAnotherThread();
        EXPECT_EQ(reports.Take(), Strings{"loaded"});
        return ad;
    }
    static GameObject* Advert() { return GameObject::Find("SimulatedAdvert"); }
    static std::string Caption() {
        // Only for use while the advert is on screen, as the result of Find is not checked for
        // null.
        return GameObject::Find("SimulatedAdvert/Screen/Caption")->GetComponent<Text>()->text();
    }

    std::shared_ptr<SimulatedAdNetwork> network;
    Reports reports;
};

TEST_F(SimulatedAdNetworkTest, ALoadEndsAsScriptedOnTheThreadThatDeliversIt) {
    auto& ads = Manual();
    // Each load takes the next outcome, so the four passes below meet them in this order.
    ads.ScriptLoads(AdFormat::Rewarded, {LoadOutcome::Fill(), LoadOutcome::NoFill(), LoadOutcome::Error("Timeout"),
                                         LoadOutcome::NeverAnswer()});
    const Strings expected[] = {{"loaded"}, {"failed to load 3 No fill."}, {"failed to load 0 Timeout"}, {}};
    for (const Strings& outcome : expected) {
        auto ad = ads.CreateRewardedAd("unit");
        reports.Listen(*ad);
        ad->Load({}, {});
        // Held until the test delivers it.
        EXPECT_TRUE(reports.Take().empty());
        // The count covers failures too: one report for each of the first three loads, and none
        // for the load that gets no answer.
        EXPECT_EQ(DeliverFromAnotherThread(), outcome.size());
        EXPECT_EQ(reports.Take(), outcome);
        EXPECT_EQ(ad->IsLoaded(), outcome == Strings{"loaded"});
    }
    EXPECT_EQ(reports.threads().size(), 1u);
    // The handlers ran on the thread that called DeliverAll and not on the one that called Load.
    EXPECT_FALSE(reports.threads().contains(std::this_thread::get_id()));
}

TEST_F(SimulatedAdNetworkTest, TheNetworksOwnThreadDeliversOnceTheLoadLatencyHasPassedInFrames) {
    // Equal limits take the chance out of the latency, which is two seconds exactly.
    auto& ads = Make({.minLoadSeconds = 2, .maxLoadSeconds = 2});
    auto ad = ads.CreateInterstitialAd("unit");
    reports.Listen(*ad);
    ad->Load({});
    // At sixty frames a second this is 1.98 s, just short of the latency. The two frames added
    // below make 121, or 2.02 s.
    Frames(119);
    // Waits for the network's own thread, so that an empty list means nothing was due and not that
    // the thread was late.
    ads.WaitIdle();
    EXPECT_TRUE(reports.Take().empty());
    Frames(2);
    ads.WaitIdle();
    EXPECT_EQ(reports.Take(), Strings{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    ASSERT_EQ(reports.threads().size(), 1u);
    EXPECT_FALSE(reports.threads().contains(std::this_thread::get_id()));
}

TEST_F(SimulatedAdNetworkTest, UnscriptedLoadsFillAtTheFillRate) {
    for (const double rate : {0.0, 0.3, 1.0}) {
        SCOPED_TRACE(rate);
        // The fixed seed makes the draws repeat from run to run.
        auto& ads = Manual({.fillRate = rate, .seed = 7});
        int filled = 0;
        // Holds the adverts until delivery. One whose last handle is gone counts as destroyed and
        // would get no report.
        std::vector<std::shared_ptr<InterstitialAd>> made;
        for (int i = 0; i < 400; ++i) {
            auto ad = ads.CreateInterstitialAd("unit");
            ad->OnAdLoaded.Add([&] { ++filled; });
            ad->Load({});
            made.push_back(ad);
        }
        ads.DeliverAll();
        // At a rate of 0.3, 120 fills are expected and 80 to 160 accepted. The spread of such a
        // draw is about 9, so the margin is wide.
        EXPECT_NEAR(filled, 400 * rate, 40);
    }
}

TEST_F(SimulatedAdNetworkTest, AnAdvertExpiresAfterItsTimeOrOnCommand) {
    auto& ads = Manual({.expirySeconds = 60});
    auto first = LoadedRewarded();
    // Thirty frames of one second each, so the second advert is loaded 30 s after the first.
    Frames(30, 1.0f);
    auto second = LoadedRewarded();
    // The first advert is now 61 s old and past its 60 s, while the second is 31 s old and still
    // good.
    Frames(31, 1.0f);
    EXPECT_FALSE(first->IsLoaded());
    EXPECT_TRUE(second->IsLoaded());
    // Expires the second advert long before its own time is up.
    ads.Expire(AdFormat::Rewarded);
    EXPECT_FALSE(second->IsLoaded());
    // An expired advert reports that it cannot show.
    second->Show();
    ads.DeliverAll();
    EXPECT_EQ(reports.Take(), Strings{"failed to show Ad is not ready."});
}

TEST_F(SimulatedAdNetworkTest, AShowReportsAsScriptedAndAnAdvertShowsOnce) {
    auto& ads = Manual({.pauseWhileShowing = false});
    struct Case {
        ShowOutcome outcome;
        Strings reports;
    };
    const Case cases[] = {
        {ShowOutcome::EarnAndClose(), {"opening", "earned coins", "closed"}},
        {ShowOutcome::CloseNoReward(), {"opening", "closed"}},
        {ShowOutcome::FailToShow("Busy"), {"failed to show Busy"}},
        {ShowOutcome::EarnThenFailToShow("Lost"), {"opening", "earned coins", "failed to show Lost"}},
        {ShowOutcome::FailToShowThenClose("Gone"), {"failed to show Gone", "closed"}},
    };
    for (const Case& c : cases) {
        // Set anew in each pass, because one show uses up one outcome.
        ads.ScriptShows(AdFormat::Rewarded, {c.outcome});
        auto ad = LoadedRewarded();
        ad->Show();
        // Show uses up the load at once, before any of its reports is delivered.
        EXPECT_FALSE(ad->IsLoaded());
        DeliverFromAnotherThread();
        EXPECT_EQ(reports.Take(), c.reports);
        // A second Show on the same advert does not throw: the refusal comes as a report, like the
        // others.
        ad->Show();
        ads.DeliverAll();
        EXPECT_EQ(reports.Take(), Strings{"failed to show Ad is not ready."});
    }

    // This outcome leaves through Show itself, unlike the failures above, which are reported
    // through a handler.
    ads.ScriptShows(AdFormat::Rewarded, {ShowOutcome::ThrowOnShow("Activity gone")});
    auto ad = LoadedRewarded();
    try {
        ad->Show();
        // Reached only if Show returns normally, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "Activity gone");
    }
    // The exception stands in for the reports, so nothing was queued beside it.
    EXPECT_EQ(ads.DeliverAll(), 0u);

    // Interstitials earn nothing.
    ads.ScriptShows(AdFormat::Interstitial, {ShowOutcome::EarnAndClose()});
    auto interstitial = ads.CreateInterstitialAd("unit");
    reports.Listen(*interstitial);
    interstitial->Load({});
    ads.DeliverAll();
    interstitial->Show();
    ads.DeliverAll();
    EXPECT_EQ(reports.Take(), (Strings{"loaded", "opening", "closed"}));
}

TEST_F(SimulatedAdNetworkTest, TheAdvertKeepsItsVerificationOptionsAndTheTestsSeeWhatWasMade) {
    auto& ads = Manual();
    auto rewarded = ads.CreateRewardedAd("rewarded-unit");
    rewarded->Load({}, {.userId = "player-1", .customData = "com.example.tower"});
    // The temporary handle dies at the semicolon, before DeliverAll gets to its load.
    ads.CreateInterstitialAd("interstitial-unit")->Load({});
    ads.DeliverAll();
    // Lists adverts in the order they were made and keeps the destroyed ones, so both are still
    // counted here.
    const auto made = ads.Ads();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].unitId, "rewarded-unit");
    EXPECT_EQ(made[0].verification, (ServerSideVerificationOptions{"player-1", "com.example.tower"}));
    EXPECT_TRUE(made[0].loaded);
    EXPECT_EQ(made[0].loads, 1);
    // The interstitial's handle is gone with its statement.
    EXPECT_TRUE(made[1].destroyed);
    EXPECT_EQ(ads.Ads(AdFormat::Interstitial).size(), 1u);
}

TEST_F(SimulatedAdNetworkTest, ADestroyedAdvertGetsNoReportAndAFailingHandlerIsLogged) {
    auto& ads = Manual();
    auto ad = ads.CreateRewardedAd("unit");
    reports.Listen(*ad);
    ad->Load({}, {});
    // Destroyed between the request and its delivery, so the pending report has to be dropped.
    ad->Destroy();
    ads.DeliverAll();
    EXPECT_TRUE(reports.Take().empty());
    // Unlike an expired or used advert, which reports its refusal, a destroyed one throws from
    // Show.
    EXPECT_THROW(ad->Show(), InvalidOperationException);

    auto other = ads.CreateRewardedAd("unit");
    // Added before the listener below, since handlers run in the order they were added. The other
    // way round, "loaded" would be recorded before the exception.
    other->OnAdLoaded.Add([] { throw InvalidOperationException("handler failed"); });
    reports.Listen(*other);
    other->Load({}, {});
    ads.DeliverAll();
    EXPECT_TRUE(log().Contains(LogType::Exception, "InvalidOperationException: handler failed"));
    // The handlers after the failing one do not run, as with any event.
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(SimulatedAdNetworkTest, AWatchedRewardedAdvertCountsDownPaysAtItsEndAndClosesOnTheCloseButton) {
    // Pause and resume reach the app's behaviours.
    struct PauseProbe : Behaviour {
        // Declaring the copy constructor removes the implicit default one, so it is asked for
        // explicitly.
        PauseProbe() = default;
        PauseProbe(const PauseProbe&) = default;
        std::vector<bool> pauses;
        void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    };
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    auto& ads = Manual({.advertSeconds = 5});
    auto ad = LoadedRewarded();
    ad->Show();
    // The advert is on screen as soon as Show returns, while its "opening" report waits for
    // delivery.
    ASSERT_NE(Advert(), nullptr);
    ads.DeliverAll();
    EXPECT_EQ(reports.Take(), Strings{"opening"});
    // Two of the five seconds pass, which leaves the 3 in the caption.
    Frames(2, 1.0f);
    ads.DeliverAll();
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});
    EXPECT_EQ(Caption(), "Reward in 3 s");
    // Not closable during the countdown.
    Testing::ClickOn(GameObject::Find("SimulatedAdvert/Screen/Countdown"));
    ads.DeliverAll();
    EXPECT_TRUE(reports.Take().empty());
    // Three more seconds complete the five. The reward is reported at the end of the countdown,
    // but the advert stays open until it is tapped.
    Frames(3, 1.0f);
    ads.DeliverAll();
    EXPECT_EQ(reports.Take(), Strings{"earned coins"});
    EXPECT_EQ(Caption(), "Reward earned!");
    // The same object that ignored the tap during the countdown now acts as the close button.
    EXPECT_TRUE(Testing::ClickOn(GameObject::Find("SimulatedAdvert/Screen/Countdown")));
    ads.DeliverAll();
    EXPECT_EQ(reports.Take(), Strings{"closed"});
    // The advert's objects are looked for only after one more frame has run.
    Frame();
    EXPECT_EQ(Advert(), nullptr);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(SimulatedAdNetworkTest, SkippingARewardedAdvertClosesItWithoutTheReward) {
    auto& ads = Manual({.advertSeconds = 5, .pauseWhileShowing = false});
    auto ad = LoadedRewarded();
    ad->Show();
    Frames(2, 1.0f);
    EXPECT_TRUE(Testing::ClickOn(GameObject::Find("SimulatedAdvert/Screen/Skip")));
    // Seven seconds in all, past the five at which the reward would be paid. The missing "earned"
    // shows that the skip ended the countdown.
    Frames(5, 1.0f);
    ads.DeliverAll();
    EXPECT_EQ(reports.Take(), (Strings{"opening", "closed"}));
    EXPECT_EQ(Advert(), nullptr);
}

TEST_F(SimulatedAdNetworkTest, ABannerIsDrawnOnceLoadedUntilHiddenOrDestroyedAndReportsATap) {
    auto& ads = Manual();
    // Both outcomes are used by the bottom banner, which fails once and is loaded again. The top
    // banner's load comes after the script and fills under the default options.
    ads.ScriptLoads(AdFormat::Banner, {LoadOutcome::NoFill(), LoadOutcome::Fill()});
    for (const AdPosition position : {AdPosition::Bottom, AdPosition::Top}) {
        SCOPED_TRACE(static_cast<int>(position));
        auto banner = ads.CreateBannerView("banner", AdSize::SmartBanner, position);
        reports.Listen(*banner);
        banner->LoadAd({});
        ads.DeliverAll();
        Frame();
        if (position == AdPosition::Bottom) {
            EXPECT_EQ(reports.Take(), Strings{"failed to load No fill."});
            EXPECT_EQ(GameObject::Find("SimulatedBanner"), nullptr);
            banner->LoadAd({});
            ads.DeliverAll();
            Frame();
        }
        EXPECT_EQ(reports.Take(), Strings{"loaded"});
        GameObject* strip = GameObject::Find("SimulatedBanner/Strip");
        ASSERT_NE(strip, nullptr);
        // World coordinates with y upwards on a 1080 by 1920 screen: a bottom strip starts at 0
        // and a top strip ends at 1920.
        const Rect bounds = dynamic_cast<RectTransform*>(strip->transform())->GetWorldBounds();
        EXPECT_FLOAT_EQ(bounds.width, 1080);
        EXPECT_FLOAT_EQ(position == AdPosition::Top ? bounds.yMax() : bounds.yMin(),
                        position == AdPosition::Top ? 1920 : 0);
        // The newest banner is last in the list, so this is the one made in this pass.
        EXPECT_TRUE(ads.Ads(AdFormat::Banner).back().visible);

        EXPECT_TRUE(Testing::ClickOn(strip));
        ads.DeliverAll();
        // One tap gives both reports, without a second action to come back from the advert.
        EXPECT_EQ(reports.Take(), (Strings{"opening", "closed"}));

        banner->Hide();
        Frame();
        Frame();
        EXPECT_EQ(GameObject::Find("SimulatedBanner"), nullptr);
        banner->Show();
        Frame();
        EXPECT_NE(GameObject::Find("SimulatedBanner"), nullptr);
        banner->Destroy();
        // Show brings back a hidden banner, as above, but must not revive a destroyed one.
        banner->Show();
        Frame();
        Frame();
        EXPECT_EQ(GameObject::Find("SimulatedBanner"), nullptr);
        EXPECT_FALSE(ads.Ads(AdFormat::Banner).back().visible);
    }
}

TEST_F(SimulatedAdNetworkTest, ScreenshotsOfTheAdvertMidCountdownAndOfTheBanner) {
    // A sky for the app under the banner.
    MakeRect("Sky", MakeCanvas()->transform(), {1080, 1920})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetColor({0.42f, 0.68f, 0.95f, 1});
    auto& ads = Manual({.advertSeconds = 5, .pauseWhileShowing = false});
    auto banner =
        ads.CreateBannerView("ca-app-pub-3940256099942544/6300978111", AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd({});
    ads.DeliverAll();
    Frame();
    const std::string folder = std::string(TOWER_TEST_BINARY_DIR) + "/ads";
    std::filesystem::create_directories(folder);
    // The picture is two thirds of the 1080 by 1920 screen, so pixel (360, 8) lies at (540, 12),
    // in the middle of the width and just above the bottom edge.
    const auto bannerShot = Testing::ScreenshotUi(folder + "/banner.png", 720, 1280);
    // White strip at the bottom (y from the bottom), nothing at the top.
    EXPECT_EQ(bannerShot.GetPixel(360, 8), Color32(255, 255, 255, 255));
    EXPECT_NE(bannerShot.GetPixel(360, 1200), Color32(255, 255, 255, 255));

    auto ad = ads.CreateRewardedAd("ca-app-pub-3940256099942544/5224354917");
    ad->Load({}, {});
    ads.DeliverAll();
    ad->Show();
    // Stops at two of the five seconds, so that the picture shows a running countdown.
    Frames(2, 1.0f);
    const auto advertShot = Testing::ScreenshotUi(folder + "/advert-countdown.png", 720, 1280);
    EXPECT_EQ(Caption(), "Reward in 3 s");
    // The advert covers the banner.
    EXPECT_NE(advertShot.GetPixel(360, 8), Color32(255, 255, 255, 255));
}

}  // namespace
}  // namespace Platform::Ads
