// The backend reports of the login module: every watched advert while a profile and a cloud-function module are
// held, and the install referrer after every processed login; each with its exact request.

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AccountServicesFixture.h"
#include "core/app/AppBoot.h"
#include "platform/device/PackageManager.h"
#include "platform/json/Json.h"

namespace LoginTesting {
namespace {

using LoginReportsTest = AccountServicesTest;

// The boot configuration's build number, as the requests carry it.
std::string Build() { return std::to_string(BootConfig::Main().buildNumber); }

// The login here never succeeds, so there is neither a profile nor a processed answer for a report
// to draw on.
TEST_F(LoginReportsTest, NothingIsReportedBeforeAnyLoginWithoutAStoredProfile) {
    AddModulesAnd([this] {
        // This login never gets an answer, so the start can end only through its five-second
        // time-out.
        backend->Hang("LoginWithCustomID");
        Start();
        AnswerAdId("ad-1");
    });
    // Slightly more than five seconds, enough for that time-out to finish the start without a
    // login.
    Seconds(5.2f);
    ASSERT_EQ(App<>::State(), AppState::ModulesInitialized);
    ads().rewardedSuccessfully.Invoke("fortune_wheel");
    ads().interstitialWatched.Invoke();
    // A report may wait for the next frame, so its absence proves something only after one has
    // run.
    Frame();
    EXPECT_TRUE(script().Calls("ReportRewardedAd").empty());
    EXPECT_TRUE(script().Calls("ReportInterstitialAd").empty());
    EXPECT_EQ(referrer().asked, 0);
}

TEST_F(LoginReportsTest, NothingIsReportedWithoutACloudFunctionModule) {
    WithoutScript();
    LogIn();
    ads().rewardedSuccessfully.Invoke("fortune_wheel");
    ads().interstitialWatched.Invoke();
    Frame();
    // With no script module to ask, the backend's own record of requests shows that nothing was
    // sent.
    EXPECT_TRUE(backend->Calls("ExecuteCloudScript").empty());
}

TEST_F(LoginReportsTest, WithoutAReferrerProviderNoReferrerIsReported) {
    WithoutReferrer();
    LogIn();
    Frame();
    EXPECT_TRUE(script().Calls("ReportInstallReferrer").empty());
}

TEST_F(LoginReportsTest, AStoredProfileWithoutADeviceLoginReportsItsIdWithoutAnAdvertisementIdAndIsRefused) {
    LogIn();
    // The login before this step supplies the profile whose id P1 the report carries. What is left
    // afterwards has no advertisement id, so the request holds an explicit null instead of leaving
    // the member out.
    StoredProfileOnly();
    ads().rewardedSuccessfully.Invoke("fortune_wheel");
    Frame();
    const auto calls = script().Calls("ReportRewardedAd");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              R"({"userId":"P1","placement":"fortune_wheel","advertisementId":null,"buildNumber":)" + Build() + "}");
    // The call is made and recorded even so; it is its answer that says nobody is logged in.
    EXPECT_EQ(calls[0].code, CloudScriptResponseCode::NotLoggedIn);
    // Refused by the client itself: nothing reached the backend.
    EXPECT_TRUE(backend->Calls("ExecuteCloudScript").empty());
}

// The argument texts are compared whole, so the order of the members counts as well as their
// values.
TEST_F(LoginReportsTest, EachReportSendsItsRequestAsTheBackendsFunctionTakesIt) {
    const struct {
        const char* name;
        // The loop writes the partner's file but has no step that removes it, so a row expecting
        // false must stand before the row that sets this.
        bool partnerInstalled;
        const char* function;
        std::string args;
    } cases[] = {
        {"interstitial", false, "ReportInterstitialAd",
         R"({"userId":"P1","advertisementId":"ad-1","buildNumber":)" + Build() + "}"},
        {"rewarded", false, "ReportRewardedAd",
         R"({"userId":"P1","placement":"fortune_wheel","advertisementId":"ad-1","buildNumber":)" + Build() + "}"},
        {"referrer", false, "ReportInstallReferrer",
         R"({"referrer":"utm_source=partner&utm_medium=banner","buildNumber":)" + Build() +
             R"(,"isPembleInstalled":false})"},
        {"referrer, partner app installed", true, "ReportInstallReferrer",
         R"({"referrer":"utm_source=partner&utm_medium=banner","buildNumber":)" + Build() +
             R"(,"isPembleInstalled":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.partnerInstalled) {
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before the login below runs.
            std::ofstream(folder / Platform::Device::DesktopPackageManager::kFileName)
                << PlayfabAuthManager::PartnerAppBundleId << "\n";
        }
        // Each row expects exactly one call of its function, so it gets a backend of its own,
        // whose login answer then has to be set again.
        FreshBackend();
        backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
        LogIn();
        // Both adverts and the referrer are reported in every row; the row's function name picks
        // the one to check.
        ads().interstitialWatched.Invoke();
        ads().rewardedSuccessfully.Invoke("fortune_wheel");
        Frame();
        const auto calls = script().Calls(c.function);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.args);
        EXPECT_TRUE(calls[0].logStreamEvent);
        EXPECT_FALSE(calls[0].executeLatestRevision);
        bool sent = false;
        for (const auto& call : backend->Calls("ExecuteCloudScript")) {
            // The other two reports are in the same list and are passed over.
            if (call.request.at("FunctionName") != c.function) continue;
            sent = true;
            // The parameter arrives as a JSON object and not as quoted text, since writing it out
            // gives the argument text again.
            EXPECT_EQ(Platform::Json::ToJson(call.request.at("FunctionParameter")), c.args);
            EXPECT_EQ(call.request.at("RevisionSelection"), "Live");
        }
        EXPECT_TRUE(sent);
    }
}

TEST_F(LoginReportsTest, AReferrerReportFollowsEveryProcessedLoginTheLateOneToo) {
    // 360 pumps at 60 a second are six seconds, one more than the login waits.
    backend->Answer("LoginWithCustomID", LoginAnswer("P1"), 6 * 60);
    AddModulesAnd([this] {
        Start();
        AnswerAdId("ad-1");
    });
    Seconds(5.2f);
    EXPECT_TRUE(script().Calls("ReportInstallReferrer").empty());
    // The answer after the time-out.
    Seconds(1);
    // About 6.2 s have passed, so the late answer has been processed and reported once.
    EXPECT_EQ(script().Calls("ReportInstallReferrer").size(), 1u);

    // A reconnect.
    auth().NotifyAboutDisconnect();
    // The new login asks for the advertising identifier again and is not sent until that is
    // answered.
    auth().Login();
    AnswerAdId("ad-1");
    Frame();
    EXPECT_EQ(script().Calls("ReportInstallReferrer").size(), 2u);

    // Another route's login.
    const auto external = Promise<CloudActionResult>::Create();
    // Even an empty payload counts as a processed login, and no identifier is asked for on this
    // route.
    auth().ProcessExternalLogin(PlayfabProfile::Payload{}, external);
    Frame();
    EXPECT_EQ(script().Calls("ReportInstallReferrer").size(), 3u);

    // A provider without a referrer: asked, nothing sent.
    referrer().referrer.reset();
    auth().NotifyAboutDisconnect();
    auth().Login();
    AnswerAdId("ad-1");
    Frame();
    // One question for each login: the late one, the reconnect, the external one and this
    // reconnect. Only the first three found a referrer to send.
    EXPECT_EQ(referrer().asked, 4);
    EXPECT_EQ(script().Calls("ReportInstallReferrer").size(), 3u);
}

TEST_F(LoginReportsTest, AnAdvertEventOnAnotherThreadIsReportedFromTheMainThread) {
    LogIn();
    // Fetched here, so that the other thread touches nothing but the adverts' events.
    TestSupport::ScriptedAdsManager& network = ads();
    std::thread([&network] {
        network.rewardedSuccessfully.Invoke("fortune_wheel");
        network.interstitialWatched.Invoke();
    }).join();
    // The thread has been joined, so both events were raised by now; the empty list means that the
    // report waits for a frame, not that the thread is still to run.
    EXPECT_TRUE(script().Calls("ReportRewardedAd").empty());
    Frame();
    const auto rewarded = script().Calls("ReportRewardedAd");
    const auto interstitial = script().Calls("ReportInterstitialAd");
    ASSERT_EQ(rewarded.size(), 1u);
    ASSERT_EQ(interstitial.size(), 1u);
    EXPECT_EQ(rewarded[0].thread, std::this_thread::get_id());
    EXPECT_EQ(interstitial[0].thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace LoginTesting
