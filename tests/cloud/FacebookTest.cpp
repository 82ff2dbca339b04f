// The Facebook link module beside the real login module, over a scripted backend and a scripted Facebook client:
// the login with the Facebook token and the device link after it, the link and the unlink with their refusals, and
// what a run without the Facebook client or without the login module answers.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "LoginFixture.h"
#include "cloud/PlayfabFacebookManager.h"
#include "platform/backend/BackendError.h"
#include "platform/base/Enum.h"
#include "support/ScriptedFacebookProfile.h"

// The tests call the link module's login, link and unlink, then compare how the promises settled
// with the requests in the backend's journal and the lines in the log. A typical test starts
// logged in by device, gives the scripted client a profile, scripts the backend's answer, makes
// the call and runs a frame to have the answer delivered. Answers are scripted before the frame
// that delivers them, and a Facebook login the module starts is answered by the test itself. Two
// derived fixtures leave out the client or the login module by setting a flag before the run is
// built.
TOWER_MODULE(TestSupport::ScriptedFacebookProfile, OrvaneFramework::IFacebookProfile)

namespace LoginTesting {
namespace {

using Platform::LogType;
using Platform::Backend::BackendError;
namespace ErrorCodes = Platform::Backend::ErrorCodes;
using TestSupport::FacebookUser;
using TestSupport::MessageOf;
using TestSupport::ScriptedFacebookProfile;

// ExpectNoTokenLogged searches for the "secret-token" part, so a new value must keep it, or that
// check would pass whatever is logged.
constexpr const char* kToken = "EAAB-secret-token";

// How a promise settled: the login's result, "resolved", "rejected: " and the message, or "pending".
template <class T>
std::string Outcome(const IPromise<T>& promise) {
    // A pending promise returns before a callback is attached, because one that ran later would
    // write to a local that is gone. For a settled promise the callbacks are relied on to run at
    // once.
    if (promise.CurrentState() == PromiseState::Pending) return "pending";
    std::string outcome = "resolved";
    // Only a login result has a name to show, such as "Success" or "AccountNotFound"; other value
    // types stay at "resolved".
    if constexpr (std::is_same_v<T, CloudActionResult>) {
        promise.Done([&](CloudActionResult result) { outcome = std::string(Platform::EnumName(result)); });
    }
    promise.Catch([&](const std::exception_ptr& error) { outcome = "rejected: " + MessageOf(error); });
    return outcome;
}

// Rethrows the stored exception to learn its type, which the message alone does not tell. A
// pending or resolved promise, or another kind of exception, gives false.
template <class T>
bool RejectedAsNotImplemented(const IPromise<T>& promise) {
    bool matched = false;
    promise.Catch([&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const Platform::NotImplementedException&) {
            matched = true;
        } catch (...) {
        }
    });
    return matched;
}

// A login answer of the player's account, linked to Facebook user `facebookId` unless that is empty.
boost::json::object Answer(const std::string& playFabId, const std::string& facebookId = {}) {
    boost::json::object answer = ScriptedBackend::LoginAnswer(playFabId);
    if (!facebookId.empty()) {
        // The link is part of the account information inside the login's payload, which is where
        // IsLinked gets its answer after a login.
        answer["InfoResultPayload"].as_object()["AccountInfo"].as_object()["FacebookInfo"] = {
            {"FacebookId", facebookId}, {"FullName", "Ada Lovelace"}};
    }
    return answer;
}

class FacebookTest : public LoginTest {
protected:
    void AddModules() override {
        LoginTest::AddModules();
        if (withFacebookClient) factory.Add<ScriptedFacebookProfile, IFacebookProfile>();
        factory.Add(ModuleLink::Create<IFacebookCloudAuthentication>(ModuleRegistry::Class<PlayfabFacebookManager>(),
                                                                     {}, ModuleConfigLink(kConfigPath)));
    }

    // A run whose device login answered with `answer`.
    void StartLoggedIn(boost::json::object answer) {
        // This answer is meant for the one login made here; a test that logs in again scripts
        // another.
        backend->Answer("LoginWithCustomID", std::move(answer));
        Start();
        AnswerAdId("ad-1");
        Frame();
        ASSERT_TRUE(auth().Connected().Value());
    }
    // A run on the stored profile without the backend.
    void StartOffline() {
        // Needs a profile stored by an earlier run of the same test. With the backend unavailable
        // the player then counts as logged in but not connected, which is the state the checks
        // below pin down.
        backend->Fail("LoginWithCustomID", BackendError::Unavailable("offline"));
        Start();
        AnswerAdId("ad-1");
        Frame();
        ASSERT_TRUE(auth().LoggedIn());
        ASSERT_FALSE(auth().Connected().Value());
    }

    PlayfabFacebookManager& link() { return *LoginApp::Main().GetModule<PlayfabFacebookManager>(); }
    ScriptedFacebookProfile& facebook() { return *LoginApp::Main().GetModule<ScriptedFacebookProfile>(); }
    // The names of the backend calls in the order they were sent, so back() is the latest one.
    Strings Apis() {
        Strings apis;
        for (const auto& call : backend->journal()) apis.push_back(call.api);
        return apis;
    }
    bool Logged(const std::string& line) { return log().Contains(LogType::Log, line); }
    // For lines whose ending, such as a printed answer, the test does not want to fix.
    bool LoggedStart(const std::string& start) {
        const Strings lines = AllLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
    }
    void ExpectNoTokenLogged() {
        for (const std::string& line : AllLines()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
    }

    // AddModules reads this while the run is being built, so a change made after the start has no
    // effect on that run.
    bool withFacebookClient = true;
};

// The flag is set in the constructor because that runs before SetUp and the test body, and so
// before any run adds its modules.
class FacebookWithoutClientTest : public FacebookTest {
protected:
    FacebookWithoutClientTest() { withFacebookClient = false; }
};

// Keeps the Facebook client and drops the login module, so auth() and the helpers built on it
// cannot be used here.
class FacebookWithoutLoginTest : public FacebookTest {
protected:
    FacebookWithoutLoginTest() { withLoginModule = false; }
};

// The link state comes from the login's account information, so it is still true without a client.
// The three errors counted at the end are one each from the login, the link and the unlink;
// IsLinked logs none. Only the device login reaches the backend.
TEST_F(FacebookWithoutClientTest, LoginIsUnknownAndLinksAreRefusedAtOnceWhileIsLinkedStillAnswers) {
    StartLoggedIn(Answer("P1", "fb-ada"));
    log().Clear();
    EXPECT_EQ(Outcome(link().Login()), "UnknownError");
    const auto linked = link().LinkAccount();
    const auto unlinked = link().UnlinkAccount();
    EXPECT_EQ(Outcome(linked), "rejected: IFacebookProfile Module not found");
    EXPECT_TRUE(RejectedAsNotImplemented(linked));
    EXPECT_EQ(Outcome(unlinked), "rejected: IFacebookProfile Module not found");
    EXPECT_TRUE(RejectedAsNotImplemented(unlinked));
    EXPECT_TRUE(link().IsLinked());
    const auto entries = log().Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) {
                                return entry.type == LogType::Error &&
                                       entry.message == "Cannot use Facebook. IFacebookProfile Module not found";
                            }),
              3);
    EXPECT_EQ(Apis(), Strings{"LoginWithCustomID"});
}

TEST_F(FacebookWithoutLoginTest, NothingIsLinkedLoginIsUnknownAndLinksAreRefused) {
    // StartLoggedIn would check the login module's connection, so this run is built and brought up
    // by hand.
    StartRun();
    const IPromise<> ready = CreateApp();
    Frame();
    EXPECT_RESOLVED(ready);
    // The client has a user and a token, yet nothing counts as linked: the client's own session is
    // not what decides it.
    facebook().profile = FacebookUser("fb-ada", kToken, "Ada");
    EXPECT_FALSE(link().IsLinked());
    EXPECT_EQ(link().Profile(), nullptr);
    EXPECT_EQ(Outcome(link().Login()), "UnknownError");
    EXPECT_EQ(Outcome(link().LinkAccount()), "rejected: ICloudAuthentication Module not found");
    EXPECT_EQ(Outcome(link().UnlinkAccount()), "rejected: ICloudAuthentication Module not found");
    EXPECT_TRUE(backend->journal().empty());
}

// The connection is checked before the link. At the first refusal the account is still linked, so
// being disconnected is the only reason for it; at the second the player is connected again and
// only the link is missing.
TEST_F(FacebookTest, UnlinkingIsRefusedOfflineThenWhenNotLinked) {
    StartLoggedIn(Answer("P1", "fb-ada"));
    facebook().profile = FacebookUser("fb-ada", kToken, "Ada");
    ASSERT_TRUE(link().IsLinked());
    auth().NotifyAboutDisconnect();
    EXPECT_EQ(Outcome(link().UnlinkAccount()), "rejected: Cannot unlink facebook account! Not connected!");

    // The new answer has no Facebook information, which ends the link even though the client still
    // holds its profile.
    backend->Answer("LoginWithCustomID", Answer("P1"));
    auth().Login();
    AnswerAdId("ad-1");
    Frame();
    ASSERT_TRUE(auth().Connected().Value());
    EXPECT_FALSE(link().IsLinked());
    EXPECT_EQ(Outcome(link().UnlinkAccount()), "rejected: Facebook account not linked!");
    // Two device logins and nothing else: neither refusal sent an unlink request.
    EXPECT_EQ(Apis(), (Strings{"LoginWithCustomID", "LoginWithCustomID"}));
    EXPECT_TRUE(facebook().calls.empty());
}

// The login module hears of the login first, then this one's listeners; the device is linked after both, by the
// platform's own call, and only logged.
TEST_F(FacebookTest, ALoginRaisesTheCloudOnLoginThenItsOwnThenLinksTheDevice) {
    const struct {
        Platform::RuntimePlatform platform;
        const char* call;  // none: the platform has none
        bool refused;
        const char* logged;
    } cases[] = {
        {Platform::RuntimePlatform::Android, "LinkAndroidDeviceID", false, "Android device linked: {}"},
        {Platform::RuntimePlatform::Android, "LinkAndroidDeviceID", true,
         "Android device linking failed: LinkedAccountAlreadyClaimed"},
        {Platform::RuntimePlatform::IPhonePlayer, "LinkIOSDeviceID", false, "IOS device linked: {}"},
        {Platform::RuntimePlatform::LinuxPlayer, nullptr, false,
         "PLAYFAB: LinuxPlayer platform not supported for linking device id."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Platform::EnumName(c.platform)) + (c.refused ? " refused" : ""));
        FreshBackend();
        platform = c.platform;
        StartLoggedIn(Answer("P1"));
        facebook().profile = FacebookUser("fb-ada", kToken, "Ada");
        backend->Answer("LoginWithFacebook", Answer("P2", "fb-ada"));
        // Without a scripted failure the device link is answered with an empty object, which is
        // the "{}" at the end of the expected lines.
        if (c.call && c.refused) {
            backend->Fail(c.call, BackendError::Make(ErrorCodes::LinkedAccountAlreadyClaimed, "claimed"));
        }
        Strings heard;
        // Each listener records the state at its own moment. "cloud P2" shows that the new profile
        // is already in place when the cloud event is raised, and the last call seen by the second
        // listener shows that the device link has not been sent yet.
        auth().OnLogin().Add([&] { heard.push_back("cloud " + auth().Profile()->Id().value_or("?")); });
        link().OnLogin().Add([&] { heard.push_back("facebook, then " + Apis().back()); });

        const IPromise<CloudActionResult> login = link().Login();
        EXPECT_EQ(Outcome(login), "pending");
        Frame();
        EXPECT_EQ(Outcome(login), "Success");
        EXPECT_EQ(heard, (Strings{"cloud P2", "facebook, then LoginWithFacebook"}));
        EXPECT_TRUE(auth().Connected().Value());
        EXPECT_TRUE(link().IsLinked());

        const auto sent = backend->Calls("LoginWithFacebook");
        ASSERT_EQ(sent.size(), 1u);
        // The whole set of keys is compared, so a field added to the request fails here as well as
        // a missing one.
        std::set<std::string> keys;
        for (const auto& [key, value] : sent[0].request) keys.insert(std::string(key));
        EXPECT_EQ(keys, (std::set<std::string>{"AccessToken", "InfoRequestParameters", "TitleId"}));
        EXPECT_EQ(sent[0].request.at("AccessToken").as_string(), kToken);
        EXPECT_EQ(sent[0].request.at("TitleId").as_string(), "TEST");
        // Exactly the two named flags are true; any other flag in the request must be present as
        // false.
        for (const auto& [flag, value] : sent[0].request.at("InfoRequestParameters").as_object()) {
            EXPECT_EQ(value.as_bool(), flag == "GetPlayerProfile" || flag == "GetUserAccountInfo") << flag;
        }

        // The login settled in the frame before, and the device link was sent after it, so its
        // answer takes one more frame to arrive and be logged.
        Frame();
        if (c.call) {
            const auto linked = backend->Calls(c.call);
            ASSERT_EQ(linked.size(), 1u);
            const auto& request = linked[0].request;
            // The platforms name the same two values differently: AndroidDevice and
            // AndroidDeviceId on one, DeviceModel and DeviceId on the other. OS is common to both.
            const bool android = c.platform == Platform::RuntimePlatform::Android;
            EXPECT_EQ(request.at(android ? "AndroidDevice" : "DeviceModel").as_string(),
                      Platform::SystemInfo::deviceModel());
            EXPECT_EQ(request.at(android ? "AndroidDeviceId" : "DeviceId").as_string(), "test-device");
            EXPECT_EQ(request.at("OS").as_string(), Platform::SystemInfo::operatingSystem());
            // Without ForceLink a device that belongs to another account is refused instead of
            // being moved, as in the refused case.
            EXPECT_FALSE(request.contains("ForceLink"));
        }
        EXPECT_TRUE(Logged(c.logged));
        // On Linux no device call follows, so the login stays the last one in the journal.
        EXPECT_EQ(Apis().back(), c.call ? c.call : "LoginWithFacebook");
    }
}

// A refused token resolves the login with AccountNotFound, while a cancelled or failed client
// login resolves it with UnknownError; neither rejects the promise. Only the last part, with an
// answer that lacks the payload, ends in a rejection.
TEST_F(FacebookTest, ALoginWithoutAProfileLogsInToFacebookFirstAndARefusedTokenIsAccountNotFound) {
    const auto ada = FacebookUser("fb-ada", kToken, "Ada");
    const struct {
        const char* name;
        bool hasProfile;
        // What the Facebook client's login does: "user", "cancelled" (no profile), "rejected".
        const char* clientLogin;
        bool backendRefuses;
        const char* outcome;
        const char* logged;
    } cases[] = {
        {"a refused token", true, nullptr, true, "AccountNotFound",
         "Logging to Facebook using access token failed! Invalid Facebook token"},
        {"a Facebook login first", false, "user", false, "Success", "Logged in to Facebook. Proceeding..."},
        {"a cancelled Facebook login", false, "cancelled", false, "UnknownError",
         "Logging to Facebook failed: cancelled"},
        {"a failed Facebook login", false, "rejected", false, "UnknownError", "Logging to Facebook failed: no network"},
    };
    // One run serves all the cases, so the log and the client's calls are cleared for each and the
    // backend's calls are counted from where they stood.
    StartLoggedIn(Answer("P1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        facebook().profile = c.hasProfile ? ada : nullptr;
        facebook().calls.clear();
        // The backend is asked only when there is a token to send: from a profile already there,
        // or from a client login that brings a user. The profile is tested first because
        // clientLogin is null in that row, and a std::string must not be built from null.
        const bool sent = c.hasProfile || std::string(c.clientLogin) == "user";
        if (c.backendRefuses) {
            backend->Fail("LoginWithFacebook",
                          BackendError::Make(ErrorCodes::InvalidFacebookToken, "Invalid Facebook token"));
        } else if (sent) {
            backend->Answer("LoginWithFacebook", Answer("P1", "fb-ada"));
        }
        const std::size_t sentBefore = backend->Calls("LoginWithFacebook").size();
        const IPromise<CloudActionResult> login = link().Login();
        if (c.clientLogin) {
            // The client is asked within Login itself, before any frame, so the test can answer it
            // right away.
            EXPECT_EQ(facebook().calls, Strings{"Login"});
            if (std::string(c.clientLogin) == "user") facebook().AnswerLogin(ada);
            if (std::string(c.clientLogin) == "cancelled") facebook().AnswerLogin(nullptr, "cancelled");
            if (std::string(c.clientLogin) == "rejected") facebook().RejectLogin("no network");
        }
        Frame();
        EXPECT_EQ(Outcome(login), c.outcome);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(backend->Calls("LoginWithFacebook").size(), sentBefore + (sent ? 1 : 0));
    }
    // An answer without the player's information is refused by the login module.
    facebook().profile = ada;
    // The erased payload held the account's information, without which the login module cannot
    // take the player over.
    boost::json::object bare = Answer("P1");
    bare.erase("InfoResultPayload");
    backend->Answer("LoginWithFacebook", bare);
    const IPromise<CloudActionResult> login = link().Login();
    Frame();
    EXPECT_EQ(Outcome(login), "rejected: PLAYFAB: Empty payload!");
    ExpectNoTokenLogged();
}

// The link fills in the Facebook name when it comes and the unlink forgets the link; the stored profile has each, so
// that a start without the backend answers IsLinked rightly.
TEST_F(FacebookTest, ALinkAndAnUnlinkAreKeptForTheNextOfflineStart) {
    // One player goes through four stages: linked while online, restored offline as linked,
    // unlinked after a reconnect, and restored offline as not linked. Each offline start reads
    // only what the run before it stored.
    StartLoggedIn(Answer("P1"));
    auto ada = FacebookUser("fb-ada", kToken, "unused");
    // The name is still pending when the account is linked, which shows that the link does not
    // wait for it.
    const auto name = Promise<std::string>::Create();
    ada->SetName(name);
    facebook().profile = ada;
    EXPECT_FALSE(link().IsLinked());
    const auto linked = link().LinkAccount();
    Frame();
    EXPECT_EQ(Outcome(linked), "resolved");
    // The caller receives the client's own profile object, not a copy.
    linked.Done([&](const std::shared_ptr<FacebookProfile>& profile) { EXPECT_EQ(profile, ada); });
    const auto sent = backend->Calls("LinkFacebookAccount");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request, (boost::json::object{{"AccessToken", kToken}}));
    EXPECT_TRUE(Logged("Trying to link Facebook account..."));
    EXPECT_TRUE(LoggedStart("Facebook account linked: "));
    EXPECT_TRUE(link().IsLinked());
    // Resolved only after the link has succeeded, so the name read in the next run must have been
    // stored by a later update of the linked profile.
    name.Resolve("Ada Lovelace");

    StartOffline();
    EXPECT_TRUE(link().IsLinked());
    ASSERT_NE(link().Profile(), nullptr);
    EXPECT_EQ(link().Profile()->Id(), "fb-ada");
    std::string stored;
    link().Profile()->Name().Done([&](const std::string& fullName) { stored = fullName; });
    EXPECT_EQ(stored, "Ada Lovelace");

    // Unlinking needs a connected player with a linked account, so the reconnect is answered with
    // the link included.
    backend->Answer("LoginWithCustomID", Answer("P1", "fb-ada"));
    auth().Login();
    AnswerAdId("ad-1");
    Frame();
    ASSERT_TRUE(auth().Connected().Value());
    facebook().profile = ada;
    const auto unlinked = link().UnlinkAccount();
    Frame();
    EXPECT_EQ(Outcome(unlinked), "resolved");
    EXPECT_EQ(backend->Calls("UnlinkFacebookAccount").at(0).request, boost::json::object{});
    // A successful unlink also logs the client out, which drops its profile.
    EXPECT_EQ(facebook().calls, Strings{"Logout"});
    EXPECT_EQ(facebook().profile, nullptr);
    EXPECT_FALSE(link().IsLinked());
    EXPECT_TRUE(Logged("Facebook account unlinked!"));

    StartOffline();
    EXPECT_FALSE(link().IsLinked());
    EXPECT_EQ(link().Profile(), nullptr);
    ExpectNoTokenLogged();
}

// Linking may need up to two steps first: a client login when there is no profile and a cloud
// login when there is no connection. When one of them fails, no link request is sent and its
// reason becomes the rejection's message.
TEST_F(FacebookTest, LinkingLogsInWhereItMustAndPassesTheReasonOfAFailureOn) {
    const auto ada = FacebookUser("fb-ada", kToken, "Ada");
    const struct {
        const char* name;
        bool hasProfile;
        const char* clientLogin;  // as in the login's cases
        bool offline;
        bool backendRefuses;
        const char* outcome;
    } cases[] = {
        {"refused by the backend", true, nullptr, false, true, "rejected: claimed"},
        {"after a Facebook login", false, "user", false, false, "resolved"},
        {"a cancelled Facebook login", false, "cancelled", false, false, "rejected: "},
        {"a failed Facebook login", false, "rejected", false, false, "rejected: no network"},
        {"a failed cloud login", true, nullptr, true, false, "rejected: AccountNotFound"},
        {"after a cloud login", true, nullptr, true, false, "resolved"},
    };
    StartLoggedIn(Answer("P1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        facebook().profile = c.hasProfile ? ada : nullptr;
        if (c.backendRefuses) {
            backend->Fail("LinkFacebookAccount",
                          BackendError::Make(ErrorCodes::LinkedAccountAlreadyClaimed, "claimed"));
        }
        // The player is disconnected before the call, so LinkAccount has to log in to the cloud by
        // itself. A deleted account makes that login end as AccountNotFound, and this name is what
        // the link is rejected with.
        if (c.offline) {
            auth().NotifyAboutDisconnect();
            if (std::string(c.outcome) == "resolved") {
                backend->Answer("LoginWithCustomID", Answer("P1"));
            } else {
                backend->Fail("LoginWithCustomID", BackendError::Make(ErrorCodes::AccountDeleted, "gone"));
            }
        }
        const std::size_t sentBefore = backend->Calls("LinkFacebookAccount").size();
        const auto linked = link().LinkAccount();
        if (c.clientLogin) {
            if (std::string(c.clientLogin) == "user") facebook().AnswerLogin(ada);
            if (std::string(c.clientLogin) == "cancelled") facebook().AnswerLogin(nullptr, "cancelled");
            if (std::string(c.clientLogin) == "rejected") facebook().RejectLogin("no network");
        }
        // The cloud login that LinkAccount started asks for the advertising identifier and would
        // wait without this answer.
        if (c.offline) AnswerAdId("ad-1");
        Frame();
        // The second frame serves the offline case: the first delivers the login's answer, after
        // which the link is sent, and the second delivers the link's.
        Frame();
        EXPECT_EQ(Outcome(linked), c.outcome);
        // A refused link was still sent, so it counts. For "a failed cloud login" both sides are
        // false and the count stays as it was.
        const bool sent = std::string(c.outcome) == "resolved" || c.backendRefuses;
        EXPECT_EQ(backend->Calls("LinkFacebookAccount").size(), sentBefore + (sent ? 1 : 0));
        EXPECT_EQ(link().IsLinked(), std::string(c.outcome) == "resolved");
        if (c.backendRefuses) {
            EXPECT_TRUE(Logged("Facebook account linking failed: claimed"));
        }
        // Back to an unlinked account for the next case.
        if (link().IsLinked()) auth().Profile()->UnlinkFacebookProfile();
    }

    backend->Answer("LinkFacebookAccount", {});
    facebook().profile = ada;
    link().LinkAccount();
    Frame();
    ASSERT_TRUE(link().IsLinked());
    // The link is dropped only when the backend agrees; after this refusal IsLinked must still be
    // true.
    backend->Fail("UnlinkFacebookAccount", BackendError::Make(ErrorCodes::AccountNotLinked, "not linked there"));
    const auto unlinked = link().UnlinkAccount();
    Frame();
    EXPECT_EQ(Outcome(unlinked), "rejected: not linked there");
    EXPECT_TRUE(Logged("Error trying to unlink Facebook account! not linked there"));
    EXPECT_TRUE(link().IsLinked());
}

TEST_F(FacebookTest, AnAnswerMadeOnAnotherThreadIsTakenOnTheMainThread) {
    StartLoggedIn(Answer("P1"));
    // Switched after the device login, so only the Facebook calls below are answered from another
    // thread.
    backend->delivery = ScriptedBackend::Delivery::FromThread;
    facebook().profile = FacebookUser("fb-ada", kToken, "Ada");
    backend->Answer("LoginWithFacebook", Answer("P2", "fb-ada"));
    const IPromise<CloudActionResult> login = link().Login();
    // Once the threads are joined the answer has been made, so a promise that is still pending
    // shows that it waits for the main thread's frame.
    backend->JoinThreads();
    EXPECT_EQ(Outcome(login), "pending");
    Frame();
    EXPECT_EQ(Outcome(login), "Success");
    const auto linked = link().LinkAccount();
    backend->JoinThreads();
    Frame();
    EXPECT_EQ(Outcome(linked), "resolved");
}

}  // namespace
}  // namespace LoginTesting
