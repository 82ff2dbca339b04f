/*
 * Checks what AnalyticsHub does with advert events and direct calls: it writes a log line, then
 * passes the operation to its adapters in order. Tests raise events on a scripted advert module or
 * call the hub, then compare two records. Trace holds the hub's and recording adapters' log lines,
 * while the sink holds the events sent through the service adapters. The first advert and first
 * purchase are also marked in stored preferences, so the order of calls within a test matters.
 */
#include "monetization/analytics/AnalyticsHub.h"

#include <filesystem>
#include <fstream>
#include <locale>
#include <thread>

#include "AnalyticsTestSupport.h"
#include "monetization/analytics/AnalyticsHubTemplate.h"
#include "monetization/analytics/AppMetricaManager.h"
#include "monetization/analytics/AppsflyerManager.h"
#include "monetization/analytics/FacebookAnalytics.h"
#include "monetization/analytics/TenjinManager.h"
#include "platform/analytics/AppsFlyer.h"
#include "platform/engine/DeploymentSettings.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "support/PromiseExpectations.h"

namespace AnalyticsTesting {
namespace {

using Platform::Analytics::AnalyticsEvent;
using Platform::Analytics::Parameters;

// Builds an event to compare with the sink's. The parameters default to none, for events such as
// "rewarded_ad_success" that carry only a name.
AnalyticsEvent Sent(const char* sdk, const char* name, Parameters parameters = {}) {
    return AnalyticsEvent{0, sdk, name, std::move(parameters)};
}

class AnalyticsHubTest : public AnalyticsTest {};

TEST_F(AnalyticsHubTest, TheTemplateCarriesTheHubAndItsFourAdaptersInOrder) {
    auto* root = Platform::Resources::Load<Platform::GameObject>(AnalyticsHubTemplatePath);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<AnalyticsHub>(), nullptr);
    Strings adapters;
    for (auto* adapter : root->GetComponentsInChildren<IAnalyticsManager>()) {
        // The search covers the root too, so it also finds the hub, which is an analytics manager
        // itself and must be left out of the adapter list.
        if (dynamic_cast<AnalyticsHub*>(adapter) == nullptr)
            adapters.push_back(dynamic_cast<Platform::Component*>(adapter)->name());
    }
    EXPECT_EQ(adapters, (Strings{"AppsflyerManager", "AppMetricaManager", "FacebookAnalytics", "TenjinManager"}));

    // Starts the hub from the real template; the tests below that call Start() without it get the
    // recording adapters as well.
    Start({.hubTemplate = "Modules/AnalyticsHub"});
    EXPECT_TRUE(AnalyticsApp::Initialized());
    EXPECT_EQ(hub().GetSubmodules<IAnalyticsManager>().size(), 4u);
    EXPECT_TRUE(Platform::Analytics::AppsFlyer::Started());
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, "Appsflyer initialized"));
}

TEST_F(AnalyticsHubTest, TheDeveloperKeyComesFromTheDeploymentAndIsNeitherLoggedNorSent) {
    std::filesystem::create_directories(headless().dataFolder());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // start reads the key from it.
    std::ofstream(headless().dataFolder() / Platform::DeploymentSettings::kFileName)
        << AppsflyerManager::DevKeySetting << "=deployment-dev-key\n";
    Start({.hubTemplate = "Modules/AnalyticsHub"});
    EXPECT_EQ(Platform::Analytics::AppsFlyer::DevKey(), "deployment-dev-key");
    EXPECT_EQ(Platform::Analytics::AppsFlyer::AppId(), "");
    // A custom event and an advert event take different ways to the sink, so both are searched for
    // the key.
    hub().LogEvent("custom", {{"k", "v"}});
    ads().rewardedSuccessfully.Invoke("fortune_wheel");
    // Without an event the loop below would pass without having checked anything.
    ASSERT_FALSE(sink->Events().empty());
    for (const auto& event : sink->Events()) {
        // Searches the whole serialized line, so the key would be found in a name, a parameter
        // name or a value.
        EXPECT_EQ(Platform::Analytics::ToJsonLine(event).find("deployment-dev-key"), std::string::npos);
    }
    for (const auto& entry : log().Entries()) EXPECT_EQ(entry.message.find("deployment-dev-key"), std::string::npos);
}

TEST_F(AnalyticsHubTest, TheFirstRewardedSuccessIsMarkedOnceAndReportedBeforeTheSuccess) {
    Start();
    ads().rewardedSuccessfully.Invoke("fortune_wheel");

    EXPECT_EQ(Trace(),
              (Strings{"ANALYTICS REWARDED SUCCESS: fortune_wheel", "ANALYTICS FIRST REWARDED SUCCESS: fortune_wheel",
                       "adapter Recorder LogFirstAdWatched: fortune_wheel",
                       "adapter LastRecorder LogFirstAdWatched: fortune_wheel",
                       "adapter Recorder LogRewardedVideoSuccess: fortune_wheel",
                       "adapter LastRecorder LogRewardedVideoSuccess: fortune_wheel"}));
    // One entry for each recording adapter: both found the mark already stored when the success
    // reached them. The hub therefore stores it before it reports the success.
    EXPECT_EQ(RecordingAdapter::script().watchedAdStoredAtSuccess, (std::vector<bool>{true, true}));
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("WatchedAd"), 1);
    EXPECT_TRUE(Saved("WatchedAd"));
    // The first-advert operation reached the adapters but sends no event of its own; only the
    // success is seen here.
    EXPECT_EQ(sink->Events(),
              (std::vector<AnalyticsEvent>{
                  Sent("AppsFlyer", "af_ad_view",
                       {{"af_adrev_ad_type", "fortune_wheel"}, {"af_currency", "USD"}, {"af_revenue", "0.01"}}),
                  Sent("AppMetrica", "rewarded_ad_success"),
              }));

    // Emptying both records leaves only the second advert to compare. The stored mark is kept, so
    // the first-success line and operation must not come again.
    log().Clear();
    sink->Clear();
    ads().rewardedSuccessfully.Invoke("x2_reward");
    EXPECT_EQ(Trace(),
              (Strings{"ANALYTICS REWARDED SUCCESS: x2_reward", "adapter Recorder LogRewardedVideoSuccess: x2_reward",
                       "adapter LastRecorder LogRewardedVideoSuccess: x2_reward"}));
    EXPECT_EQ(SentEvents(), (Strings{"AppsFlyer af_ad_view", "AppMetrica rewarded_ad_success"}));
}

TEST_F(AnalyticsHubTest, TheOtherAdvertEventsEachGiveTheirLineAndTheirOperation) {
    Start();
    ads().interstitialWatched.Invoke();
    ads().rewardedShowStarted.Invoke("bonus_skin");
    ads().rewardedAttemptToShow.Invoke("bonus_skin");
    ads().rewardedError.Invoke({"bonus_skin", "failed_showing", "Internal error"});
    // Not observed.
    ads().rewardedClosed.Invoke("bonus_skin");
    ads().rewardedAdLoaded.Invoke();
    ads().rewardedAdRequested.Invoke();
    ads().rewardedAdLoadingFailed.Invoke();

    // Each event gives the hub's line first, then one line per recorder in adapter order, and is
    // finished before the next begins.
    EXPECT_EQ(
        Trace(),
        (Strings{"ANALYTICS INTERSTITIAL WATCHED", "adapter Recorder LogInterstitialWatched: ",
                 "adapter LastRecorder LogInterstitialWatched: ", "ANALYTICS REWARDED STARTED: bonus_skin",
                 "adapter Recorder LogRewardedVideoStarted: bonus_skin",
                 "adapter LastRecorder LogRewardedVideoStarted: bonus_skin", "ANALYTICS REWARDED ATTEMPT: bonus_skin",
                 "adapter Recorder LogRewardedVideoAttemptToShow: bonus_skin",
                 "adapter LastRecorder LogRewardedVideoAttemptToShow: bonus_skin",
                 "ANALYTICS REWARDED ERROR: bonus_skin",
                 "adapter Recorder LogRewardedVideoError: bonus_skin failed_showing Internal error",
                 "adapter LastRecorder LogRewardedVideoError: bonus_skin failed_showing Internal error"}));
    // Of the four observed events only the interstitial is sent to the services; a start, an
    // attempt and an error stop at the adapters.
    EXPECT_EQ(sink->Events(),
              (std::vector<AnalyticsEvent>{
                  Sent("AppsFlyer", "interstitial_watched", {{"af_currency", "USD"}, {"af_revenue", "0.006"}}),
                  Sent("AppMetrica", "interstitial_watched"),
              }));
}

TEST_F(AnalyticsHubTest, ItListensToExactlyFiveAdvertEventsAndWithoutAnAdsModuleToNone) {
    Start();
    TestSupport::ScriptedAdsManager& a = ads();
    // The five observed events come first and the four others after them, to match the ones and
    // zeros below.
    const std::size_t counts[] = {
        a.rewardedShowStarted.Count(), a.rewardedSuccessfully.Count(), a.rewardedAttemptToShow.Count(),
        a.interstitialWatched.Count(), a.rewardedError.Count(),        a.rewardedClosed.Count(),
        a.rewardedAdLoaded.Count(),    a.rewardedAdRequested.Count(),  a.rewardedAdLoadingFailed.Count()};
    EXPECT_EQ(std::vector<std::size_t>(std::begin(counts), std::end(counts)),
              (std::vector<std::size_t>{1, 1, 1, 1, 1, 0, 0, 0, 0}));

    // Ends the first application and empties its module list, so that the second one really has no
    // advert module.
    App<>::ResetStatics();
    factory = {};
    Start({.ads = false});
    EXPECT_TRUE(AnalyticsApp::Initialized());
    // The hub must not wait for an advert module that never comes.
    EXPECT_RESOLVED(hub().InitPromise());
    // The first half raised no event, so the sink holds just what this direct call sends.
    hub().LogInterstitialWatched();
    EXPECT_EQ(SentEvents(), (Strings{"AppsFlyer interstitial_watched", "AppMetrica interstitial_watched"}));
}

TEST_F(AnalyticsHubTest, AnAdvertErrorFromTheAdNetworksThreadReachesTheHubOnTheMainThread) {
    Start();
    std::thread([&] { ads().rewardedError.Invoke({"fortune_wheel", "failed_to_load", "No fill"}); }).join();
    // The thread has been joined, so the event was raised but is still waiting for the main
    // thread.
    EXPECT_TRUE(Trace().empty());

    // A single frame is enough to bring the waiting event to the hub.
    Frame();
    EXPECT_EQ(Trace(), (Strings{"ANALYTICS REWARDED ERROR: fortune_wheel",
                                "adapter Recorder LogRewardedVideoError: fortune_wheel failed_to_load No fill",
                                "adapter LastRecorder LogRewardedVideoError: fortune_wheel failed_to_load No fill"}));
    for (const auto thread : RecordingAdapter::script().threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(AnalyticsHubTest, AnAdaptersExceptionSkipsTheLaterAdaptersButNotTheAdsModulesOwnWork) {
    Start();
    // This adapter comes after the service adapters and before LastRecorder, so the test sees both
    // what ran before the failure and what was skipped.
    RecordingAdapter::script().throwIn = "Recorder";
    bool laterSubscriberRan = false;
    // Added after the hub subscribed, so it runs only if the hub's failure doesn't stop the
    // remaining subscribers.
    ads().interstitialWatched.Add([&] { laterSubscriberRan = true; });

    EXPECT_NO_THROW(ads().interstitialWatched.Invoke());
    EXPECT_TRUE(laterSubscriberRan);
    // Adapters ahead of the failing one have already sent their events, and nothing takes these
    // back.
    EXPECT_EQ(SentEvents(), (Strings{"AppsFlyer interstitial_watched", "AppMetrica interstitial_watched"}));
    // Neither recorder left a line: the first threw and the second was never reached.
    EXPECT_EQ(Trace(), (Strings{"ANALYTICS INTERSTITIAL WATCHED"}));
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception,
                               "InvalidOperationException: Recorder failed in LogInterstitialWatched"));

    // A direct call lets it through to the caller.
    EXPECT_THROW(hub().LogInterstitialWatched(), Platform::InvalidOperationException);
}

TEST_F(AnalyticsHubTest, CustomEventsGoToAppsFlyerAsATextMapWhoseFirstPairOfAKeyWins) {
    Start();
    // The key "a" comes twice and "b" has no value. As a map this becomes a=1, since the second
    // "a" is dropped, and "b" is kept without a value.
    const AnalyticsArgs args = {{"a", "1"}, {"a", "2"}, {"b", std::nullopt}};
    const struct {
        bool trackCustomEvents;
        std::vector<AnalyticsEvent> sent;
    } cases[] = {
        {true, {Sent("AppsFlyer", "level_started", {{"a", "1"}, {"b", std::nullopt}})}},
        {false, {}},
    };
    for (const auto& c : cases) {
        // Switched on the running adapter; the hub needs no restart for it to take effect.
        hub().GetSubmodule<AppsflyerManager>()->trackCustomEvents = c.trackCustomEvents;
        log().Clear();
        sink->Clear();
        hub().LogEvent("level_started", args);
        EXPECT_EQ(sink->Events(), c.sent) << c.trackCustomEvents;
        // The same in both cases: the recorders get the full list with both "a" pairs, so the
        // reduction to a map and the switch concern only the AppsFlyer adapter.
        EXPECT_EQ(Trace(),
                  (Strings{"ANALYTICS EVENT: level_started", "adapter Recorder LogEvent: level_started a=1 a=2 b=null",
                           "adapter LastRecorder LogEvent: level_started a=1 a=2 b=null"}));
    }
}

// A C++ global locale whose decimal point is a comma, as a German one has.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(AnalyticsHubTest, TheFirstPurchaseIsMarkedOnceAndThePriceIsWrittenWithAPointInAnyLocale) {
    Start();
    // The locale takes ownership of the facet and deletes it. The call returns the former global
    // locale, which has to be put back for the tests that follow.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    hub().LogPurchase("coins_100", "EUR", Platform::Decimal::Parse("4.99"), "t-1");
    // The second purchase finds the mark set, so it gives no first-purchase line. Its price must
    // keep the final zero: "19.50", not "19.5".
    hub().LogPurchase("coins_500", "EUR", Platform::Decimal::Parse("19.50"), "t-2");
    std::locale::global(previous);

    EXPECT_EQ(
        Trace(),
        (Strings{"ANALYTICS PURCHASE EVENT: coins_100", "ANALYTICS FIRST PURCHASE EVENT: coins_100",
                 "adapter Recorder LogFirstPurchase: coins_100", "adapter LastRecorder LogFirstPurchase: coins_100",
                 "adapter Recorder LogPurchase: coins_100 EUR 4.99 t-1",
                 "adapter LastRecorder LogPurchase: coins_100 EUR 4.99 t-1", "ANALYTICS PURCHASE EVENT: coins_500",
                 "adapter Recorder LogPurchase: coins_500 EUR 19.50 t-2",
                 "adapter LastRecorder LogPurchase: coins_500 EUR 19.50 t-2"}));
    EXPECT_TRUE(Saved("MadePurchase"));
    // Price and revenue carry the same text. The transaction id reaches the adapters, as the trace
    // shows, but isn't among the parameters sent.
    EXPECT_EQ(
        sink->Events(),
        (std::vector<AnalyticsEvent>{
            Sent(
                "AppsFlyer", "af_purchase",
                {{"af_content_id", "coins_100"}, {"af_price", "4.99"}, {"af_currency", "EUR"}, {"af_revenue", "4.99"}}),
            Sent("AppsFlyer", "af_purchase",
                 {{"af_content_id", "coins_500"},
                  {"af_price", "19.50"},
                  {"af_currency", "EUR"},
                  {"af_revenue", "19.50"}}),
        }));
}

TEST_F(AnalyticsHubTest, ALevelUpIsTheLevelInDecimalDigits) {
    Start();
    // A negative level passes through unchanged, and the largest 32-bit value is written without
    // separators or rounding.
    hub().LogLevelUp(-12);
    hub().LogLevelUp(2147483647);
    EXPECT_EQ(Trace()[0], "ANALYTICS LEVEL UP: -12");
    EXPECT_EQ(sink->Events(), (std::vector<AnalyticsEvent>{
                                  Sent("AppsFlyer", "af_level_achieved", {{"af_level", "-12"}}),
                                  Sent("AppsFlyer", "af_level_achieved", {{"af_level", "2147483647"}}),
                              }));
}

}  // namespace
}  // namespace AnalyticsTesting
