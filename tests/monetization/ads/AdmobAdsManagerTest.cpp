/*
 * Drives the AdMob manager against a simulated ad network and checks what the game gets back:
 * results of shows, the order of events, the number of loads and the count of ignored pauses. A
 * test sets the configuration and scripts outcomes, starts the app and then moves it on by hand:
 * Deliver hands over the network's reports, and frames let the manager act on them. Keeping the
 * two apart shows that a promise is still pending after a report and settles in a later frame. A
 * script has to be in place before the load or show it is meant for.
 */
#include "monetization/ads/AdmobAdsManager.h"

#include <thread>

#include "AdsTestSupport.h"
#include "platform/base/Exception.h"
#include "platform/engine/Application.h"
#include "support/PromiseExpectations.h"

namespace AdsTesting {
namespace {

using Platform::Ads::SimulatedAdInfo;

// Start-up shared by the tests, with views of the simulated network's adverts by format. The lists
// keep adverts that were already used or destroyed, so their sizes count the loads made so far.
class AdmobAdsManagerTest : public AdsTest {
protected:
    // The manager with a cache of `cached` rewarded adverts (at least 1), full; the loads after those scripted here
    // never answer.
    void StartWithRewarded(std::size_t cached = 1, std::vector<LoadOutcome> later = {}) {
        // The cache size is 1 even when `cached` is 0, so the manager still asks for an advert;
        // that load takes the first NeverAnswer and the cache stays empty.
        config.rewardedCacheSize = std::max(static_cast<int>(cached), 1);
        AddAdmob();
        std::vector<LoadOutcome> loads(cached, LoadOutcome::Fill());
        loads.insert(loads.end(), later.begin(), later.end());
        // The 16 unanswered loads at the end keep refills from changing the cache during a test.
        // For StartWithRewarded(1, {Error}) the script is one Fill, one Error and then 16 loads
        // that hang.
        loads.resize(loads.size() + 16, LoadOutcome::NeverAnswer());
        network().ScriptLoads(AdFormat::Rewarded, loads);
        Start();
        Step(static_cast<int>(cached) + 1);
        ASSERT_EQ(admob().ReadyRewardedAds(), cached);
        // Taking the events empties the list, so a test compares only what happens after the
        // start.
        events.Take();
    }
    std::vector<SimulatedAdInfo> Rewarded() { return network().Ads(AdFormat::Rewarded); }
    std::vector<SimulatedAdInfo> Interstitials() { return network().Ads(AdFormat::Interstitial); }
    std::vector<SimulatedAdInfo> Banners() { return network().Ads(AdFormat::Banner); }
    int VisibleBanners() {
        int visible = 0;
        for (const auto& banner : Banners()) visible += banner.visible ? 1 : 0;
        return visible;
    }
    // Frames of real time until the seconds have passed.
    void Seconds(float seconds) {
        // The small tolerance absorbs the rounding of repeated 0.1f additions. Without it, a sum
        // that lands just under 4.9 after 49 frames would add a 50th.
        for (float passed = 0; passed < seconds - 1e-4f; passed += 0.1f) {
            Deliver();
            Frame(0.1f);
        }
    }
};

TEST_F(AdmobAdsManagerTest, TheStartLoadsOneOfEachWithTheTestUnitsAndTheVerificationOptions) {
    AddAdmob();
    Start();
    EXPECT_EQ(network().InitializeCalls(), 1);
    ASSERT_EQ(Rewarded().size(), 1u);
    ASSERT_EQ(Interstitials().size(), 1u);
    EXPECT_EQ(Rewarded()[0].unitId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(Interstitials()[0].unitId, "ca-app-pub-3940256099942544/1033173712");
    // The first load goes out before the advertising id is known.
    EXPECT_EQ(Rewarded()[0].verification.userId, Platform::SystemInfo::deviceUniqueIdentifier());
    EXPECT_EQ(Rewarded()[0].verification.customData, "com.example.tower");
    // Each load that ends starts the next until the cache is full; those go out with the advertising id.
    Step(8);
    // Three is the cache size when a test sets none, whereas a single interstitial is kept.
    EXPECT_EQ(admob().ReadyRewardedAds(), 3u);
    EXPECT_EQ(admob().LoadedInterstitialAds(), 1u);
    EXPECT_EQ(Rewarded().back().verification.userId, advertisingId);
    // The first request came before the test listened.
    EXPECT_EQ(events.Take(), (Strings{"Loaded", "Requested", "Loaded", "Requested", "Loaded"}));
    EXPECT_TRUE(events.AllOnMainThread());
}

TEST_F(AdmobAdsManagerTest, AnAdvertisingIdOfZerosOrNoneCountsAsAbsent) {
    for (const char* id : {"00000000-0000-0000-0000-000000000000", ""}) {
        SCOPED_TRACE(id);
        Restart();
        advertisingId = id;
        // A cache of two gives one refill after the first load. Only that refill can tell whether
        // the id was turned down, since the first load carries the device identifier in any case.
        config.rewardedCacheSize = 2;
        AddAdmob();
        Start();
        Step(4);
        ASSERT_EQ(Rewarded().size(), 2u);
        EXPECT_EQ(Rewarded().back().verification.userId, Platform::SystemInfo::deviceUniqueIdentifier());
    }
}

TEST_F(AdmobAdsManagerTest, WithoutTestAdsTheUnitsComeFromTheConfiguration) {
    config.useTestAds = false;
    config.androidConfig.rewardedAdUnitId = "rewarded-unit";
    config.androidConfig.interstitialUnitId = "interstitial-unit";
    // A different value from the Android one, so that reading the wrong platform's configuration
    // would show in the unit id.
    config.iOSConfig.rewardedAdUnitId = "ios-unit";
    AddAdmob();
    Start();
    EXPECT_EQ(Rewarded()[0].unitId, "rewarded-unit");
    EXPECT_EQ(Interstitials()[0].unitId, "interstitial-unit");
}

class AdmobOnIPhoneTest : public AdmobAdsManagerTest {
public:
    // GoogleTest runs the constructor before SetUp and the test body, so the platform is in place
    // before the app starts.
    AdmobOnIPhoneTest() { platform = Platform::RuntimePlatform::IPhonePlayer; }
};

TEST_F(AdmobOnIPhoneTest, AnIPhoneBuildTakesTheIOSTestUnits) {
    AddAdmob();
    Start();
    EXPECT_EQ(Rewarded()[0].unitId, "ca-app-pub-3940256099942544/1712485313");
    EXPECT_EQ(Interstitials()[0].unitId, "ca-app-pub-3940256099942544/4411468910");
}

TEST_F(AdmobAdsManagerTest, ARewardedShowEndsInOneResultWithItsEvents) {
    struct Case {
        const char* name;
        std::optional<ShowOutcome> outcome;  // none: the cached advert has expired
        Result result;
        // Frames from the reports to the result.
        int frames;
        Strings events;
    };
    // With a cache of one, an advert that reaches the screen leads to two loads: one when it
    // leaves the cache and one when the show ends, although the first has not answered. An expired
    // advert leads only to the second. The success event comes last, after the close, even though
    // the reward was earned before it. An earned reward also outweighs a later failure to show:
    // the error is reported, yet the result is Success. A show that throws ends in Error without
    // an error event.
    const Case cases[] = {
        {"earn and close",
         ShowOutcome::EarnAndClose(),
         Result::Success,
         2,
         {At("Attempt"), At("ShowStarted"), "Requested", At("Closed"), "Requested", At("Successfully")}},
        {"close without reward",
         ShowOutcome::CloseNoReward(),
         Result::Canceled,
         2,
         {At("Attempt"), At("ShowStarted"), "Requested", At("Closed"), "Requested"}},
        {"fail to show",
         ShowOutcome::FailToShow("Busy"),
         Result::Error,
         1,
         {At("Attempt"), At("ShowStarted"), "Requested", "Error(fortune_wheel, failed_showing, Busy)", At("Closed"),
          "Requested"}},
        {"earn, then fail to show",
         ShowOutcome::EarnThenFailToShow("Lost"),
         Result::Success,
         1,
         {At("Attempt"), At("ShowStarted"), "Requested", "Error(fortune_wheel, failed_showing, Lost)", At("Closed"),
          "Requested", At("Successfully")}},
        {"expired", std::nullopt, Result::NotReady, 1, {At("Attempt"), At("ShowStarted"), At("Closed"), "Requested"}},
        {"show throws",
         ShowOutcome::ThrowOnShow("Activity gone"),
         Result::Error,
         1,
         {At("Attempt"), At("ShowStarted"), "Requested", At("Closed"), "Requested"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartWithRewarded();
        if (c.outcome) {
            network().ScriptShows(AdFormat::Rewarded, {*c.outcome});
        } else {
            network().Expire(AdFormat::Rewarded);
        }
        // Compared as a difference, so that a count left by an earlier case does not matter.
        const int ignoredBefore = boot.ignoredPauses;
        const IPromise<Result> shown = admob().ShowRewarded("fortune_wheel");
        std::thread::id settledOn;
        shown.Done([&](Result) { settledOn = std::this_thread::get_id(); });
        Deliver();
        // Pending is checked before each frame, so the result must come in exactly the stated one:
        // the first for "fail to show", the second for "earn and close".
        for (int frame = 0; frame < c.frames; ++frame) {
            EXPECT_PENDING(shown) << frame;
            Frame();
        }
        EXPECT_EQ(ValueOf(shown), c.result);
        EXPECT_EQ(settledOn, std::this_thread::get_id());
        EXPECT_EQ(events.Take(), c.events);
        EXPECT_TRUE(events.AllOnMainThread());
        // The pause of a full-screen advert is ignored only when one goes on the screen.
        EXPECT_EQ(boot.ignoredPauses - ignoredBefore, c.outcome ? 1 : 0);
        // A second close or payment would turn up in these extra steps. The refills never answer,
        // so they add no events of their own.
        Step(4);
        EXPECT_TRUE(events.Take().empty());
    }
}

TEST_F(AdmobAdsManagerTest, WithNothingCachedAShowAnswersNotReadyAtOnceAndStartsALoad) {
    StartWithRewarded(0);
    // The load from the start is still hanging, and the refused show asks for another all the
    // same.
    const std::size_t loads = Rewarded().size();
    EXPECT_EQ(ValueOf(admob().ShowRewarded("fortune_wheel")), Result::NotReady);
    EXPECT_EQ(events.Take(), (Strings{At("Attempt"), "Requested"}));
    EXPECT_EQ(Rewarded().size(), loads + 1);
    EXPECT_EQ(boot.ignoredPauses, 0);
}

TEST_F(AdmobAdsManagerTest, AShowAskedForWhileOneIsUnderWayAnswersNotReadyAndTheFirstPaysOnce) {
    StartWithRewarded(2);
    const IPromise<Result> first = admob().ShowRewarded("fortune_wheel");
    // A second advert is cached, so the refusal comes from the show under way and not from an
    // empty cache. It raises an Attempt but uses up nothing: one advert is still ready at the end.
    const IPromise<Result> second = admob().ShowRewarded("x2_reward");
    EXPECT_EQ(ValueOf(second), Result::NotReady);
    Step(3);
    EXPECT_EQ(ValueOf(first), Result::Success);
    EXPECT_EQ(events.Take(), (Strings{At("Attempt"), At("ShowStarted"), "Requested", "Attempt(x2_reward)", At("Closed"),
                                      "Requested", At("Successfully")}));
    EXPECT_EQ(admob().ReadyRewardedAds(), 1u);
}

TEST_F(AdmobAdsManagerTest, ACloseReportedAfterAFailureToShowChangesNothing) {
    config.enableDebugLog = true;
    StartWithRewarded(2);
    Step(2);
    ASSERT_EQ(admob().LoadedInterstitialAds(), 1u);
    events.Take();
    // The network reports a failure and then a close for the same show. The failure settles it, so
    // the close must raise neither a second Closed event nor another load.
    network().ScriptShows(AdFormat::Rewarded, {ShowOutcome::FailToShowThenClose("Gone")});
    network().ScriptShows(AdFormat::Interstitial, {ShowOutcome::FailToShowThenClose("Gone")});

    const IPromise<Result> rewarded = admob().ShowRewarded("fortune_wheel");
    Step(3);
    EXPECT_EQ(ValueOf(rewarded), Result::Error);
    EXPECT_EQ(events.Take(), (Strings{At("Attempt"), At("ShowStarted"), "Requested",
                                      "Error(fortune_wheel, failed_showing, Gone)", At("Closed"), "Requested"}));
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, "Reward ad closed, but promise is null!"));

    const IPromise<> interstitial = admob().ShowInterstitial("fortune_wheel");
    Step(3);
    EXPECT_REJECTED(interstitial);
    // InterstitialWatched must be missing as well: a close after a failure is not a viewing.
    EXPECT_TRUE(events.Take().empty());

    // The next show is a show of its own.
    const IPromise<Result> next = admob().ShowRewarded("second_chance");
    Step(3);
    EXPECT_EQ(ValueOf(next), Result::Success);
    EXPECT_EQ(events.Take(), (Strings{"Attempt(second_chance)", "ShowStarted(second_chance)", "Requested",
                                      "Closed(second_chance)", "Requested", "Successfully(second_chance)"}));
}

TEST_F(AdmobAdsManagerTest, OverlappingLoadsCacheTheAdvertsThatLoadedAndNeverMoreThanTheCacheSize) {
    config.rewardedCacheSize = 2;
    AddAdmob();
    // One fill for the start, one for the refused show and one for the refill. The first load to
    // end leaves one of two places free and starts the third load; the second fills the cache and
    // starts none; the third finds no place and its advert is destroyed.
    network().ScriptLoads(AdFormat::Rewarded, {LoadOutcome::Fill(), LoadOutcome::Fill(), LoadOutcome::Fill()});
    Start();
    // A show with nothing cached starts a second load while the first is on its way.
    EXPECT_EQ(ValueOf(admob().ShowRewarded("fortune_wheel")), Result::NotReady);
    ASSERT_EQ(Rewarded().size(), 2u);
    // Both end; the first one's refill is a third load, which ends with the cache full.
    Step(3);
    ASSERT_EQ(Rewarded().size(), 3u);
    EXPECT_EQ(admob().ReadyRewardedAds(), 2u);
    EXPECT_TRUE(Rewarded()[0].loaded && Rewarded()[1].loaded);
    EXPECT_TRUE(Rewarded()[2].destroyed);
    // Showing both in turn proves that the cache holds two separate, usable adverts and not one
    // counted twice.
    for (const char* placement : {"fortune_wheel", "x2_reward"}) {
        const IPromise<Result> shown = admob().ShowRewarded(placement);
        Step(3);
        EXPECT_EQ(ValueOf(shown), Result::Success) << placement;
    }
}

TEST_F(AdmobAdsManagerTest, AFailedLoadReportsWithTheLastPlacementAndLoadsAgainFiveSecondsLater) {
    AddAdmob();
    network().ScriptLoads(AdFormat::Rewarded, {LoadOutcome::Error("Timeout"), LoadOutcome::NeverAnswer()});
    Start();
    Step();
    // No show has named a placement yet, so the first field of the error is empty.
    EXPECT_EQ(events.Take(), (Strings{"Error(, failed_to_load, Timeout)", "LoadingFailed"}));
    // 4.9 s fall just short of the wait and 5.1 s just past it. The single Requested event shows
    // that the retry goes out once.
    Seconds(4.9f);
    EXPECT_EQ(Rewarded().size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(Rewarded().size(), 2u);
    EXPECT_EQ(events.Take(), Strings{"Requested"});

    Restart();
    // The first load fills the cache; the second, started by the show, fails. The error now
    // carries that show's placement, while the advert on the screen still ends in Success.
    StartWithRewarded(1, {LoadOutcome::Error("No connection")});
    const IPromise<Result> shown = admob().ShowRewarded("quests_window");
    Step(3);
    EXPECT_EQ(ValueOf(shown), Result::Success);
    // The refill that the show started failed.
    const Strings seen = events.Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Error(quests_window, failed_to_load, No connection)"), seen.end());
}

TEST_F(AdmobAdsManagerTest, ASubscriberThatThrowsIsLoggedAndTheShowStillEndsAndRefills) {
    StartWithRewarded(1);
    // The handler throws partway through the end of a show, when the refill and the success event
    // are still to come. Both must happen anyway, or the player would lose the reward and the
    // cache would miss its refill.
    admob().OnRewardedClosed().Add([](const std::string&) { throw Platform::InvalidOperationException("listener"); });
    const std::size_t loads = Rewarded().size();
    const IPromise<Result> shown = admob().ShowRewarded("fortune_wheel");
    Step(3);
    EXPECT_EQ(ValueOf(shown), Result::Success);
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception, "InvalidOperationException: listener"));
    const Strings seen = events.Take();
    EXPECT_EQ(seen.back(), At("Successfully"));
    // The refill of the show and the one after it.
    EXPECT_EQ(Rewarded().size(), loads + 2);
}

TEST_F(AdmobAdsManagerTest, AnInterstitialSettlesWhenClosedOrWhenItFailsAndRefills) {
    AddAdmob();
    // Rewarded loads hang, so that their results do not mix with the interstitial's events in the
    // lists compared below.
    network().ScriptLoads(AdFormat::Rewarded, {LoadOutcome::NeverAnswer()});
    Start();
    Step(2);
    ASSERT_EQ(admob().LoadedInterstitialAds(), 1u);
    events.Take();

    // Closed: resolved in the next frame, then watched.
    std::size_t loads = Interstitials().size();
    const IPromise<> watched = admob().ShowInterstitial("fortune_wheel");
    EXPECT_EQ(boot.ignoredPauses, 1);
    // One refill starts with the show and another when it ends. The refused show in between adds
    // none, which the exact counts prove.
    EXPECT_EQ(Interstitials().size(), ++loads);
    EXPECT_REJECTED(admob().ShowInterstitial("fortune_wheel"));
    Deliver();
    EXPECT_PENDING(watched);
    Frame();
    EXPECT_RESOLVED(watched);
    EXPECT_EQ(events.Take(), Strings{"InterstitialWatched"});
    EXPECT_EQ(Interstitials().size(), ++loads);

    // Failing to show: rejected with the network's message in the next frame, without being watched.
    Step(2);
    network().ScriptShows(AdFormat::Interstitial, {ShowOutcome::FailToShow("Busy")});
    const IPromise<> failed = admob().ShowInterstitial("fortune_wheel");
    Deliver();
    EXPECT_PENDING(failed);
    std::string message;
    // Attached after the pending check, so the message can only be set by the frame that follows.
    failed.Catch([&](const std::exception_ptr& error) { message = TestSupport::MessageOf(error); });
    Frame();
    EXPECT_EQ(message, "Busy");
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(AdmobAdsManagerTest, AnInterstitialThatIsNotThereIsRefused) {
    AddAdmob();
    // The second load hangs, so once the expired advert is refused the cache stays empty for the
    // next attempt.
    network().ScriptLoads(AdFormat::Interstitial, {LoadOutcome::Fill(), LoadOutcome::NeverAnswer()});
    Start();
    Step(2);
    ASSERT_EQ(admob().LoadedInterstitialAds(), 1u);
    // The text is returned straight away, so it is filled only if the promise is already rejected
    // when the handler is attached. A promise still pending would give an empty string and fail
    // the comparison.
    const auto message = [](const IPromise<>& shown) {
        std::string text;
        shown.Catch([&](const std::exception_ptr& error) { text = TestSupport::MessageOf(error); });
        return text;
    };
    // Cached but expired: refused, and a load starts.
    network().Expire(AdFormat::Interstitial);
    EXPECT_EQ(message(admob().ShowInterstitial("fortune_wheel")), "Interstitial not ready");
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, "interstitial not yet loaded!"));
    EXPECT_EQ(Interstitials().size(), 2u);
    // An expired interstitial raises the count of ignored pauses by one, whereas an expired
    // rewarded advert leaves it alone. The second refusal, with nothing cached, adds none.
    EXPECT_EQ(boot.ignoredPauses, 1);
    // Nothing cached: refused without a load.
    EXPECT_EQ(message(admob().ShowInterstitial("fortune_wheel")), "Interstitial not ready");
    EXPECT_EQ(Interstitials().size(), 2u);
    EXPECT_EQ(boot.ignoredPauses, 1);
}

TEST_F(AdmobAdsManagerTest, TheBannerFollowsItsShownValue) {
    struct Case {
        const char* name;
        bool showBanner;
        std::vector<LoadOutcome> loads;
        // What the game does, one step a second: 'S' shows the banner, 'H' hides it, '.' waits.
        std::string steps;
        // Counts banners created, not times shown: hiding a loaded banner and showing it again
        // reuses it, while a retry after a failed load makes another.
        int made;
        int visible;
    };
    // In the retry case loads go out at about 0, 3 and 6 s, and the seven waits reach past the
    // third. Hiding during the wait cancels the retry: "S.H....." lasts well beyond 3 s and still
    // ends with one banner. Showing it after that makes the second banner, which takes the
    // scripted Fill.
    const Case cases[] = {
        {"not enabled", false, {}, "S.", 0, 0},
        {"shown", true, {LoadOutcome::Fill()}, "S.", 1, 1},
        {"hidden and shown again", true, {LoadOutcome::Fill()}, "S.H.S.", 1, 1},
        {"hidden", true, {LoadOutcome::Fill()}, "S.H.", 1, 0},
        {"failed loads are made again 3 s apart",
         true,
         {LoadOutcome::NoFill(), LoadOutcome::NoFill(), LoadOutcome::Fill()},
         "S.......",
         3,
         1},
        {"hidden while it waits to be made again",
         true,
         {LoadOutcome::NoFill(), LoadOutcome::Fill()},
         "S.H.....",
         1,
         0},
        {"shown after that", true, {LoadOutcome::NoFill(), LoadOutcome::Fill()}, "S.H....S.", 2, 1},
        {"hidden before it loaded", true, {LoadOutcome::Fill()}, "SH..", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        config.showBanner = c.showBanner;
        // Set to Top so that the check for Bottom below can only pass if this value is not used
        // with the test units.
        config.androidConfig.bannerPosition = AdBannerPosition::Top;
        AddAdmob();
        network().ScriptLoads(AdFormat::Banner, c.loads);
        Start();
        EXPECT_EQ(admob().IsBannerEnabled(), c.showBanner);
        std::vector<bool> values;
        admob().BannerShown().AddOnValueChanged([&](const bool& shown) { values.push_back(shown); });
        for (const char step : c.steps) {
            if (step == 'S') admob().SetBannerShown(true);
            if (step == 'H') admob().SetBannerShown(false);
            if (step == '.') Seconds(1);
        }
        // Half a second more, so that work due right at a whole second is done before the counts
        // are read.
        Seconds(0.5f);
        EXPECT_EQ(static_cast<int>(Banners().size()), c.made);
        EXPECT_EQ(VisibleBanners(), c.visible);
        // Each S and H raises one change, even where banners are not enabled: "S.H.S." gives three
        // and "S." gives one.
        const auto asked = std::count_if(c.steps.begin(), c.steps.end(), [](char step) { return step != '.'; });
        EXPECT_EQ(static_cast<std::ptrdiff_t>(values.size()), asked);
        for (const auto& banner : Banners()) {
            EXPECT_EQ(banner.unitId, "ca-app-pub-3940256099942544/6300978111");
            // The test units' position, not the configuration's.
            EXPECT_EQ(banner.position, Platform::Ads::AdPosition::Bottom);
            EXPECT_EQ(banner.size, Platform::Ads::AdSize::SmartBanner);
        }
    }
}

TEST_F(AdmobAdsManagerTest, OpeningTheBannerShowsItAgainAndRaisesItsStateChange) {
    config.showBanner = true;
    AddAdmob();
    Start();
    int changes = 0;
    admob().OnBannerStateChanged().Add([&] { ++changes; });
    admob().SetBannerShown(true);
    EXPECT_EQ(changes, 1);
    Step(2);
    // Listening starts after the first show, so the single true comes from the tap. The value was
    // true already, which means that the tap raises it again without a change.
    std::vector<bool> values;
    admob().BannerShown().AddOnValueChanged([&](const bool& shown) { values.push_back(shown); });
    network().TapBanner();
    Step(2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(values, std::vector<bool>{true});
    EXPECT_EQ(VisibleBanners(), 1);
}

class AdmobInEditorTest : public AdmobAdsManagerTest {
public:
    AdmobInEditorTest() { platform = Platform::RuntimePlatform::LinuxEditor; }
};

TEST_F(AdmobInEditorTest, InsideTheEditorEveryRewardedShowSucceedsAtOnceWithoutTheNetwork) {
    AddAdmob();
    Start();
    // The network is neither initialized nor asked for adverts. Rewarded shows still count as
    // ready and pay out, so reward flows can be played through in the editor, while interstitials
    // report not ready.
    EXPECT_EQ(network().InitializeCalls(), 0);
    EXPECT_TRUE(network().Ads().empty());
    EXPECT_TRUE(admob().IsRewardedReady());
    EXPECT_FALSE(admob().IsInterstitialReady());
    EXPECT_EQ(ValueOf(admob().ShowRewarded("fortune_wheel")), Result::Success);
    // ShowStarted and Closed are missing, because no advert goes on the screen.
    EXPECT_EQ(events.Take(), (Strings{At("Attempt"), At("Successfully")}));
}

// Reports from the network's own thread while the main thread shows: every show ends once and pays at most once.
TEST_F(AdmobAdsManagerTest, ReportsFromTheNetworksThreadWhileTheMainThreadShows) {
    networkOptions.delivery = Platform::Ads::AdDelivery::Worker;
    // A fill rate below 1 lets some loads fail, so that retries mix with the shows.
    networkOptions.fillRate = 0.7;
    AddAdmob();
    Start();
    int results = 0;
    int successes = 0;
    int paid = 0;
    admob().OnRewardedSuccessfully().Add([&](const std::string&) { ++paid; });
    for (int frame = 0; frame < 600; ++frame) {
        // A show in every third of 600 frames makes 200. Refused shows also deliver a result, so
        // the total is exact although the worker's timing is not.
        if (frame % 3 == 0) {
            admob().ShowRewarded("fortune_wheel").Done([&](Result result) {
                ++results;
                successes += result == Result::Success ? 1 : 0;
            });
        }
        Frame(0.25f);
    }
    // The worker's last reports have to be in before the final frames, or a show still under way
    // would be missing from the 200.
    network().WaitIdle();
    Frames(4);
    EXPECT_EQ(results, 200);
    // A loose lower bound, since the number of successes depends on timing. Without it, the
    // comparison of payments with successes could pass with none of either.
    EXPECT_GT(successes, 20);
    EXPECT_EQ(paid, successes);
    EXPECT_LE(admob().ReadyRewardedAds(), 3u);
    EXPECT_TRUE(events.AllOnMainThread());
}

}  // namespace
}  // namespace AdsTesting
