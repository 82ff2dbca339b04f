// The login module's start and device login: the title id, the consent, the advertising-identifier race, the race
// of the login's answer against its time-out, the backend's errors, and logins asked for while one is unanswered.

#include <string>
#include <vector>

#include "LoginFixture.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "platform/backend/Backend.h"
#include "platform/backend/BackendError.h"
#include "platform/engine/Engine.h"

namespace LoginTesting {
namespace {

using Platform::Backend::BackendError;
namespace ErrorCodes = Platform::Backend::ErrorCodes;
using TestSupport::MessageOf;

// The result of a login promise once it settled, or "pending"; a rejection as "rejected: " and its message.
std::string Outcome(const IPromise<CloudActionResult>& login) {
    std::string outcome = "pending";
    // Leaving here also keeps the callbacks below off a pending promise, where they would write to
    // a local variable after this function had returned.
    if (login.CurrentState() == PromiseState::Pending) return outcome;
    login.Done([&](CloudActionResult result) { outcome = std::string(Platform::EnumName(result)); });
    login.Catch([&](const std::exception_ptr& error) { outcome = "rejected: " + MessageOf(error); });
    return outcome;
}

// Compares whole lines; a line that merely contains the text does not count.
bool Has(const Strings& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(LoginTest, TheStartNeedsATitleIdAndSendsItTrimmed) {
    const struct {
        const char* titleId;
        // The start's failure as the application's logger writes it; empty: it starts.
        const char* failure;
        // Expected in the engine's log, which is separate from the application's logger; null
        // leaves that log unchecked.
        const char* errorLine;
    } cases[] = {
        {"", "No Title Id specified. Please, put valid Title Id in Klembor/Playfab/Settings", nullptr},
        {" \t ", "PlayfabAuthManager is not configured", "You need to specify Playfab Title Id in the PlayfabConfig"},
        {" AB12 ", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titleId);
        config.titleId = c.titleId;
        // The logger outlives the row, so without this a failure of an earlier row could satisfy a
        // later one.
        logger.lines.clear();
        StartRun();
        const IPromise<> ready = CreateApp();
        if (*c.failure) {
            // A module that cannot start is skipped, so the application's own start still
            // resolves.
            EXPECT_RESOLVED(ready);
            // The title id is checked before the player is asked for consent.
            EXPECT_TRUE(consent().asked.empty());
            EXPECT_TRUE(std::any_of(logger.lines.begin(), logger.lines.end(), [](const std::string& line) {
                return line.starts_with("Error: Cannot initialize module") && line.ends_with("Skipping...");
            }));
            EXPECT_TRUE(Has(logger.lines, std::string("Exception: ") + c.failure));
            if (c.errorLine) {
                EXPECT_TRUE(log().Contains(Platform::LogType::Error, c.errorLine));
            }
            continue;
        }
        // The blanks of " AB12 " are gone both from the client's setting and from the login
        // request below.
        EXPECT_EQ(backend->TitleId(), "AB12");
        Consent(true);
        AnswerAdId("ad-1");
        ASSERT_EQ(backend->Calls("LoginWithCustomID").size(), 1u);
        EXPECT_EQ(backend->Calls("LoginWithCustomID")[0].request.at("TitleId"), "AB12");
    }
}

TEST_F(LoginTest, ARefusedConsentQuitsAndTheStartNeverEnds) {
    StartRun();
    const IPromise<> ready = CreateApp();
    EXPECT_FALSE(engine().quitRequested());
    Consent(false);
    // Longer than the five seconds for the identifier and the five for the login's answer
    // together, so a start that went on despite the refusal would have ended by now.
    Seconds(11);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_PENDING(ready);
    // Without consent the identifier is not even asked for, and no request reaches the backend.
    EXPECT_TRUE(adIdRequests.empty());
    EXPECT_TRUE(backend->journal().empty());
}

TEST_F(LoginTest, WithoutAConsentModuleTheLoginGoesOnAndSaysSo) {
    // Holds the other modules the login works with, and leaves out the one that asks for consent.
    TestSupport::ListModuleFactory withoutConsent;
    withoutConsent.Add<CoroutineTimer, ITimer>()
        .Add<JsonSerializator, ISerializator>()
        .Add<TestSupport::ScriptedNetworkManager, INetworkManager>()
        .Add(ModuleLink::Create<ICloudAuthentication>(ModuleRegistry::Class<PlayfabAuthManager>(), {},
                                                      ModuleConfigLink(kConfigPath)));
    StartRun();
    // Set before the application is created, because no consent step holds the login back in this
    // test.
    backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
    const IPromise<> ready = LoginApp::Create(nullptr, logger, withoutConsent, false);
    // Checked before the identifier is answered: the message belongs to asking for it, not to
    // using it.
    EXPECT_TRUE(log().Contains(Platform::LogType::Error,
                               "Using advertisement id without IPrivacyPolicyProvider. Consider adding it!"));
    AnswerAdId("ad-1");
    Frame();
    EXPECT_RESOLVED(ready);
    EXPECT_TRUE(LoginApp::Main().GetModule<PlayfabAuthManager>()->Connected().Value());
}

// The identifier is raced against five seconds. A usable one in time becomes the login id, and
// otherwise the device's identifier takes its place.
TEST_F(LoginTest, TheLoginIdIsAUsableAdvertisingIdentifierWithinFiveSecondsElseTheDeviceIdentifier) {
    const struct {
        const char* name;
        float answerAfter;
        const char* id;
        // Tracking turned off does not make an identifier unusable: ad-2222 is sent all the same.
        bool tracking;
        const char* error;
        bool advertisingIdUsed;
    } cases[] = {
        {"at 1 s", 1, "ad-1111", true, "", true},
        {"at 6 s", 6, "ad-6666", true, "", false},
        {"empty, at once", 0, "", false, "Not available", false},
        {"all zeros", 0, "00000000-0000-0000-0000-000000000000", false, "", false},
        {"tracking off", 0, "ad-2222", false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ASSERT_EQ(adIdRequests.size(), 1u);
        // Stops 0.1 s before the answer: at 0.9 s for the row of 1 s, and at 5.9 s for the row of
        // 6 s, where the limit has already passed.
        Seconds(c.answerAfter - 0.1f);
        if (c.answerAfter > 5) {
            // The time-out sent the device's login at 5 s.
            EXPECT_EQ(SentLoginIds(), Strings{DeviceId()});
            AnswerAdId(c.id, c.tracking, c.error);
        } else {
            // In time means that the login is still waiting for the identifier, so no request has
            // gone out.
            EXPECT_TRUE(SentLoginIds().empty());
            AnswerAdId(c.id, c.tracking, c.error);
        }
        const Strings sent = SentLoginIds();
        // The whole list is compared, so the identifier that comes at 6 s must not cause a second
        // login beside the device's.
        EXPECT_EQ(sent, Strings{c.advertisingIdUsed ? std::string(c.id) : DeviceId()});
        if (*c.error) {
            EXPECT_TRUE(log().Contains(Platform::LogType::Log,
                                       std::string("PLAYFAB: Cannot get Advertising Identifier: ") + c.error));
        }
        EXPECT_EQ(backend->Calls("LoginWithCustomID")[0].request.at("CreateAccount"), true);
        // The requests are read by index and as a whole list, so those of this row must not remain
        // for the next.
        FreshBackend();
    }
}

TEST_F(LoginTest, TheLoginAsksForTheProfileAndTheAccountOnly) {
    Start();
    AnswerAdId("ad-1");
    const auto calls = backend->Calls("LoginWithCustomID");
    ASSERT_EQ(calls.size(), 1u);
    const auto& info = calls[0].request.at("InfoRequestParameters").as_object();
    // The flags that are not wanted are sent too, as an explicit false.
    for (const auto& [flag, value] : info) {
        EXPECT_EQ(value.as_bool(), flag == "GetPlayerProfile" || flag == "GetUserAccountInfo") << flag;
    }
    // The loop cannot notice a flag that is missing from the request; the count does. Of the ten,
    // two are true and eight false.
    EXPECT_EQ(info.size(), 10u);
}

TEST_F(LoginTest, TheAnswerRacesFiveSecondsAndTheStartEndsWithIt) {
    const struct {
        const char* name;
        // Seconds after the login was sent; negative: never.
        float answerAfter;
        bool success;
        // A time-out is an ordinary result that resolves the promise, while an answer without
        // player information rejects it.
        const char* outcome;
    } cases[] = {
        {"never answered", -1, false, "Timeout"},
        {"no player information", 1, false, "rejected: PLAYFAB: Empty payload!"},
        // Last: its profile is kept for the next start.
        {"answered at 4 s", 4, true, "Success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answerAfter < 0) {
            backend->Hang("LoginWithCustomID");
        } else {
            // Four seconds at 60 frames a second make 240 pumps, passed on as 239. The checks at
            // 3.9 s and 4.1 s leave about six frames on either side.
            const int pumps = static_cast<int>(c.answerAfter * 60);
            backend->Answer("LoginWithCustomID", c.success ? LoginAnswer("P1") : boost::json::object{}, pumps - 1);
        }
        const IPromise<> ready = Start();
        AnswerAdId("ad-1");
        // The start's login, shared.
        const IPromise<CloudActionResult> login = auth().LoginWithDeviceId();
        // Read inside the callback, so it holds the state at the moment the login settled and not
        // at the check 0.1 s later. The callback runs for the rejected row as well.
        bool readyWithTheAnswer = false;
        login.Always([&](CloudActionResult) { readyWithTheAnswer = App<>::State() == AppState::ModulesInitialized; });
        // A login that is never answered settles at its limit, so that row is checked at 4.9 s and
        // 5.1 s.
        const float until = c.answerAfter < 0 ? 5 : c.answerAfter;
        Seconds(until - 0.1f);
        EXPECT_EQ(Outcome(login), "pending");
        EXPECT_PENDING(ready);
        Seconds(0.2f);
        EXPECT_EQ(Outcome(login), c.outcome);
        // Whatever the outcome, and as soon as it came.
        EXPECT_RESOLVED(ready);
        EXPECT_TRUE(readyWithTheAnswer);
        EXPECT_EQ(auth().Connected().Value(), c.success);
        EXPECT_EQ(auth().LoggedIn(), c.success);
        // The call of LoginWithDeviceId above joined the login of the start and sent no request of
        // its own.
        EXPECT_EQ(backend->Calls("LoginWithCustomID").size(), 1u);
        FreshBackend();
    }
}

TEST_F(LoginTest, AnAnswerAfterTheTimeOutStillLogsIn) {
    // Due six seconds after the login is sent, one second after the callers have been told of the
    // time-out.
    backend->Answer("LoginWithCustomID", LoginAnswer("P1"), 6 * 60);
    const IPromise<> ready = Start();
    int logins = 0;
    auth().OnLogin().Add([&] { ++logins; });
    AnswerAdId("ad-1");
    const IPromise<CloudActionResult> login = auth().LoginWithDeviceId();
    Seconds(5.2f);
    // This promise is settled for good; that the login succeeds later shows only in the event and
    // in the module's state.
    EXPECT_EQ(Outcome(login), "Timeout");
    EXPECT_RESOLVED(ready);
    EXPECT_FALSE(auth().Connected().Value());
    // The id is remembered once an answer has been processed, not when the request is sent.
    EXPECT_FALSE(auth().LoggedInCustomId());

    // Brings the clock to 6.2 s, past the answer.
    Seconds(1);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(auth().Connected().Value());
    ASSERT_TRUE(auth().LoggedIn());
    EXPECT_EQ(auth().Profile()->Id(), "P1");
    EXPECT_EQ(auth().LoggedInCustomId(), "ad-1");
    // A late login stores its profile just as a timely one does.
    EXPECT_TRUE(LoginApp::Main().Serializator()->Exists<PlayfabProfile>());
}

TEST_F(LoginTest, BackendErrorsAreAccountNotFoundOrUnknownAndEachOneDisconnects) {
    const struct {
        int code;
        const char* outcome;
    } cases[] = {
        {ErrorCodes::AccountNotFound, "AccountNotFound"}, {ErrorCodes::AccountDeleted, "AccountNotFound"},
        {ErrorCodes::ServiceUnavailable, "UnknownError"}, {ErrorCodes::InvalidParams, "UnknownError"},
        {ErrorCodes::NotAuthenticated, "UnknownError"},
    };
    // The start's login, then one for each case.
    backend->Fail("LoginWithCustomID", BackendError::Make(ErrorCodes::AccountDeleted, "no"));
    for (const auto& c : cases) backend->Fail("LoginWithCustomID", BackendError::Make(c.code, "no"));
    Start();
    AnswerAdId("ad-1");
    Frame();
    std::vector<bool> notified;
    // Added after the start's failure has been delivered, so that failure is not among the
    // notifications.
    auth().Connected().AddOnValueChanged([&](const bool& connected) { notified.push_back(connected); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Two codes can share an outcome, so a log line left from an earlier case must not stand
        // in for this one.
        log().Clear();
        notified.clear();
        const IPromise<CloudActionResult> login = auth().Login();
        AnswerAdId("ad-1");
        Frame();
        EXPECT_EQ(Outcome(login), c.outcome);
        // Connected was false before the login already, so its subscribers are told of each
        // failure even though the value stays the same.
        EXPECT_EQ(notified, std::vector<bool>{false});
        // The log names the backend's code, not the message "no" that came with it.
        const std::string name(Platform::Backend::ErrorCodeName(c.code));
        EXPECT_TRUE(log().Contains(Platform::LogType::Log, "PLAYFAB: Login using custom device id failed: " + name));
    }
}

TEST_F(LoginTest, OnLoginSeesTheNewProfileWhileConnectedIsStillFalse) {
    backend->Answer("LoginWithCustomID", LoginAnswer("P1"));
    Start();
    Strings seen;
    // Both handlers are added before the identifier is answered, since the login is sent only
    // then.
    auth().OnLogin().Add([&] {
        seen.push_back("login: profile " + auth().Profile()->Id().value_or("none") + ", connected " +
                       (auth().Connected().Value() ? "yes" : "no") + ", stored " +
                       (LoginApp::Main().Serializator()->Exists<PlayfabProfile>() ? "yes" : "no"));
    });
    auth().Connected().AddOnValueChanged([&](const bool& connected) {
        seen.push_back(std::string("connected ") + (connected ? "yes" : "no") + ", stored " +
                       (LoginApp::Main().Serializator()->Exists<PlayfabProfile>() ? "yes" : "no"));
    });
    AnswerAdId("ad-1");
    Frame();
    // The order of a processed login: the new profile is set, OnLogin is raised, the profile is
    // stored, and Connected turns true last. A handler of OnLogin can therefore use the profile
    // but must not rely on Connected or on the stored copy.
    EXPECT_EQ(seen, (Strings{"login: profile P1, connected no, stored no", "connected yes, stored yes"}));
}

TEST_F(LoginTest, LoginsWhileOneIsUnansweredShareItsAnswer) {
    // 420 pumps, so the answer comes seven seconds after the login is sent.
    backend->Answer("LoginWithCustomID", LoginAnswer("P1"), 7 * 60);
    const IPromise<> ready = Start();
    // While the identifier is asked for, and while the login is sent.
    const IPromise<CloudActionResult> first = auth().Login();
    const IPromise<CloudActionResult> second = auth().LoginWithDeviceId();
    // Neither call asked again; both joined the request that the start had made.
    EXPECT_EQ(adIdRequests.size(), 1u);
    AnswerAdId("ad-1");
    Seconds(5.2f);
    EXPECT_EQ(Outcome(first), "Timeout");
    EXPECT_EQ(Outcome(second), "Timeout");
    EXPECT_RESOLVED(ready);

    // After the time-out the answer is still awaited, with a time-out of the new caller's own.
    const IPromise<CloudActionResult> third = auth().Login();
    // What the cloud modules do when they hear of a login: one more login, which shares it too.
    std::string fromOnLogin;
    // OnLogin is raised before the shared promise settles, so a login asked for here finds it
    // pending. A handler must not expect the result at once.
    auth().OnLogin().Add([&] { fromOnLogin = "asked " + Outcome(auth().Login()); });
    Seconds(1);
    EXPECT_EQ(Outcome(third), "pending");
    Seconds(1);
    EXPECT_EQ(Outcome(third), "Success");
    EXPECT_EQ(fromOnLogin, "asked pending");
    // A login that was not shared would have left a new question for the identifier here.
    EXPECT_TRUE(adIdRequests.empty());
    EXPECT_EQ(backend->Calls("LoginWithCustomID").size(), 1u);

    // Answered: a login now is the held one.
    EXPECT_EQ(Outcome(auth().Login()), "Success");
    EXPECT_EQ(backend->Calls("LoginWithCustomID").size(), 1u);
}

TEST_F(LoginTest, AnAnswerMadeOnAnotherThreadIsTakenOnTheMainThread) {
    backend->delivery = ScriptedBackend::Delivery::FromThread;
    backend->Answer("LoginWithCustomID", LoginAnswer("P1"));
    const IPromise<> ready = Start();
    AnswerAdId("ad-1");
    // The answer has been delivered from its thread by now, so the check below shows that it is
    // left waiting until the main thread's next frame.
    backend->JoinThreads();
    EXPECT_FALSE(auth().LoggedIn());
    Frame();
    EXPECT_RESOLVED(ready);
    EXPECT_TRUE(auth().Connected().Value());
}

TEST_F(LoginTest, NoLogLineShowsTheSessionTicketTheEntityTokenOrTheWholeCustomId) {
    const std::string adId = "ad-4242-secret-id";
    // The first login succeeds and the one after the disconnect fails, so the lines of both
    // outcomes are searched.
    backend->Answer("LoginWithCustomID", LoginAnswer("P1", true));
    backend->Fail("LoginWithCustomID", BackendError::Make(ErrorCodes::AccountDeleted, "gone"));
    // One more request after the login, so that its log lines are among those searched.
    backend->Answer("UpdateUserTitleDisplayName", {{"DisplayName", "Grace"}});
    Start();
    AnswerAdId(adId);
    Frame();
    ASSERT_TRUE(auth().Connected().Value());
    auth().SetDisplayName("Grace");
    Frame();
    auth().NotifyAboutDisconnect();
    auth().Login();
    AnswerAdId(adId);
    Frame();

    const Strings lines = AllLines();
    // Four characters of the id may appear, followed by an ellipsis: ad-4242-secret-id is written
    // as ad-4 and the ellipsis.
    EXPECT_TRUE(Has(lines, "PLAYFAB: Trying to log into playfab with id 'ad-4\u2026'...Create account: True"));
    // Only the beginning is compared, because the answer's JSON follows; the loop below searches
    // that part for secrets.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("PLAYFAB: Logged in using custom device id: new account: True, 'ad-4\u2026'. json: {");
    }));
    for (const std::string& line : lines) {
        // The piece ad-4242 is longer than the permitted ad-4, so it finds an id that was cut too
        // late as well as a whole one.
        for (const char* secret : {"ad-4242", "P1-ticket", "P1-entity", "the-custom-id"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace LoginTesting
