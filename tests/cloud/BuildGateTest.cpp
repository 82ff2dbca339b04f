// The minimum-build gate: after every processed login, while validateProductionBundleId is set, the title data
// "game_meta" may replace the account page's host and send the player to the build to install.

#include <optional>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "platform/backend/BackendError.h"

namespace LoginTesting {
namespace {

using Platform::Backend::BackendError;

// Each test scripts an answer to GetTitleData, logs in with the gate on and compares the
// redirections raised, the host in use and the requests sent. The shared helper starts the run,
// subscribes to the redirection event and only then answers the advertising identifier, so that
// the gate runs with the listener in place. Title data must be scripted before the helper is
// called, because the login has been processed by the time it returns. The list of redirections is
// a member that the listener keeps filling, so later logins of the same run append to it.
class BuildGateTest : public LoginTest {
protected:
    // A run that logs in with the gate on; the redirections it raised by then.
    Strings LogInAndRedirections() {
        config.validateProductionBundleId = true;
        backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
        Start();
        redirections.clear();
        // The listener has to be added after Start, which brings up the login module, and before
        // the identifier is answered, or a redirection raised in the frames below would be missed.
        auth().OnAppRedirectionReceived().Add([this](const std::string& id) { redirections.push_back(id); });
        AnswerAdId("ad-1");
        // More than one frame, because the title data is asked for only once the login has been
        // processed, and its answer then has to arrive too.
        Frames(3);
        EXPECT_TRUE(auth().Connected().Value());
        return redirections;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    Strings redirections;

    // The entry is JSON text inside the JSON answer, so a case can carry broken text such as
    // "{bundleId" while the answer around it stays well formed.
    static boost::json::object Meta(const std::string& text) { return {{"Data", {{"game_meta", text}}}}; }
};

TEST_F(BuildGateTest, TheDocumentDecidesTheRedirectionAndTheHost) {
    // The build number is the boot configuration's: 1.
    const std::string configured = config.host;
    const struct {
        const char* name;
        // The answer to GetTitleData; none: an error.
        std::optional<boost::json::object> answer;
        Strings redirections;
        std::string host;
    } cases[] = {
        {"this build, new enough", Meta(R"({"bundleId":"com.example.tower","minVersion":1,"host":""})"), {}, configured},
        {"this build, too old", Meta(R"({"bundleId":"com.example.tower","minVersion":2})"), {"com.example.tower"},
         configured},
        {"another production build", Meta(R"({"bundleId":"com.example.tower.prod","minVersion":0})"),
         {"com.example.tower.prod"}, configured},
        {"no bundle id, new enough", Meta(R"({"minVersion":1})"), {}, configured},
        {"no bundle id, too old: its own page", Meta(R"({"minVersion":5})"), {"com.example.tower"}, configured},
        {"a host", Meta(R"({"bundleId":"com.example.tower","minVersion":1,"host":"https://account.example.org"})"),
         {}, "https://account.example.org"},
        {"no such entry", boost::json::object{{"Data", boost::json::object{}}}, {}, configured},
        {"no JSON", Meta("{bundleId"), {}, configured},
        {"a wrong type", Meta(R"({"bundleId":"com.example.tower.prod","minVersion":"two"})"), {}, configured},
        {"a backend error", std::nullopt, {}, configured},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own backend, so the count of one GetTitleData call below does not
        // include the cases before it.
        FreshBackend();
        if (c.answer) {
            backend->Answer("GetTitleData", *c.answer);
        } else {
            backend->Fail("GetTitleData", BackendError::Unavailable("down"));
        }
        EXPECT_EQ(LogInAndRedirections(), c.redirections);
        EXPECT_EQ(auth().Host(), c.host);
        const auto reads = backend->Calls("GetTitleData");
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(Platform::Json::ToJson(boost::json::value(reads[0].request)), R"({"Keys":["game_meta"]})");
        if (!c.redirections.empty()) {
            EXPECT_TRUE(log().Contains(Platform::LogType::Log,
                                       "PLAYFAB: Production bundle ids does not match! Actual bundle id: " +
                                           c.redirections[0]));
        }
    }
}

TEST_F(BuildGateTest, EveryProcessedLoginRunsItOnlyWhileTheFlagIsSet) {
    backend->SetDefault("GetTitleData", Meta(R"({"bundleId":"com.example.tower","minVersion":2})"));
    EXPECT_EQ(LogInAndRedirections(), Strings{"com.example.tower"});
    // The second login belongs to the same run and listener, so the list grows to two equal
    // entries instead of being cleared by the helper.
    auth().NotifyAboutDisconnect();
    auth().Login();
    AnswerAdId("ad-1");
    Frames(3);
    EXPECT_EQ(backend->Calls("GetTitleData").size(), 2u);
    EXPECT_EQ(redirections, (Strings{"com.example.tower", "com.example.tower"}));

    config.validateProductionBundleId = false;
    FreshBackend();
    // The new backend needs its login answer again. GetTitleData stays unscripted, as no call to
    // it is expected with the flag off.
    backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
    Start();
    AnswerAdId("ad-1");
    Frames(3);
    ASSERT_TRUE(auth().Connected().Value());
    EXPECT_TRUE(backend->Calls("GetTitleData").empty());
    EXPECT_EQ(auth().Host(), config.host);
}

}  // namespace
}  // namespace LoginTesting
