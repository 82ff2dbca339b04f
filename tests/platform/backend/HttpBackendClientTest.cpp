/*
 * Runs the HTTP backend client against a scripted service on a local server. The client sends its
 * calls, the service checks and stores each request on the server's side, then gives the next
 * scripted answer or a default success. Rule breaks are collected as text instead of failing at
 * once, and the tests compare that list with an empty one. Callbacks arrive when the client is
 * drained, so tests wait through Await or a loop that calls Drain. Beyond plain calls, the tests
 * cover error answers, lost connections, redirects, the login state, secrets in logs and the base
 * addresses accepted.
 */
#include "platform/backend/HttpBackendClient.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/LogText.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "support/AwaitBackend.h"
#include "support/LocalHttpServer.h"
#include "support/Wait.h"

namespace Platform::Backend {
namespace {

using namespace std::chrono_literals;
using Platform::Testing::LocalHttpServer;
using Platform::Testing::WaitUntil;
using Testing::Await;

// These four values are what the log test searches for. The Facebook token is also spelled out
// inside that test's scripted error, so the two must change together.
constexpr std::string_view kTicket = "P1-ticket-secret";
constexpr std::string_view kEntityToken = "entity-token-secret";
constexpr std::string_view kCustomId = "custom-id-secret";
constexpr std::string_view kAccessToken = "facebook-token-secret";

// The JSON type a request field must have; Any is for a field whose value the caller chooses
// freely.
enum class Kind { String, Bool, Integer, Object, Array, Any };

// The fields the service takes per call, and their JSON types.
const std::map<std::string, std::map<std::string, Kind>> kFields = {
    {"LoginWithCustomID",
     {{"CustomId", Kind::String},
      {"CreateAccount", Kind::Bool},
      {"InfoRequestParameters", Kind::Object},
      {"TitleId", Kind::String}}},
    {"LoginWithFacebook",
     {{"AccessToken", Kind::String},
      {"CreateAccount", Kind::Bool},
      {"InfoRequestParameters", Kind::Object},
      {"TitleId", Kind::String}}},
    {"UpdateUserTitleDisplayName", {{"DisplayName", Kind::String}}},
    {"LinkCustomID", {{"CustomId", Kind::String}, {"ForceLink", Kind::Bool}}},
    {"GetPlayerProfile", {{"PlayFabId", Kind::String}}},
    {"ExecuteCloudScript",
     {{"FunctionName", Kind::String},
      {"FunctionParameter", Kind::Any},
      {"GeneratePlayStreamEvent", Kind::Bool},
      {"RevisionSelection", Kind::String},
      {"SpecificRevision", Kind::Integer}}},
    {"GetTitleData", {{"Keys", Kind::Array}}},
    {"GetUserData", {{"Keys", Kind::Array}, {"PlayFabId", Kind::String}, {"IfChangedFromDataVersion", Kind::Integer}}},
    {"UpdateUserData", {{"Data", Kind::Object}, {"KeysToRemove", Kind::Array}, {"Permission", Kind::String}}},
    {"LinkFacebookAccount", {{"AccessToken", Kind::String}, {"ForceLink", Kind::Bool}}},
    {"UnlinkFacebookAccount", {}},
    {"LinkAndroidDeviceID",
     {{"AndroidDevice", Kind::String},
      {"AndroidDeviceId", Kind::String},
      {"ForceLink", Kind::Bool},
      {"OS", Kind::String}}},
    {"LinkIOSDeviceID",
     {{"DeviceId", Kind::String}, {"DeviceModel", Kind::String}, {"ForceLink", Kind::Bool}, {"OS", Kind::String}}},
    {"GetLeaderboard",
     {{"StatisticName", Kind::String},
      {"StartPosition", Kind::Integer},
      {"MaxResultsCount", Kind::Integer},
      {"Version", Kind::Integer}}},
    {"GetFriendLeaderboard",
     {{"StatisticName", Kind::String},
      {"StartPosition", Kind::Integer},
      {"MaxResultsCount", Kind::Integer},
      {"IncludeFacebookFriends", Kind::Bool},
      {"IncludeSteamFriends", Kind::Bool},
      {"Version", Kind::Integer}}},
    {"GetLeaderboardAroundPlayer",
     {{"StatisticName", Kind::String},
      {"MaxResultsCount", Kind::Integer},
      {"PlayFabId", Kind::String},
      {"Version", Kind::Integer}}},
    {"UpdatePlayerStatistics", {{"Statistics", Kind::Array}}},
};

// Each of these must be present in InfoRequestParameters, whether true or false. Leaving out the
// flags that are false counts as a violation.
const char* const kInfoFlags[] = {
    "GetCharacterInventories", "GetCharacterList", "GetPlayerProfile", "GetPlayerStatistics", "GetTitleData",
    "GetUserAccountInfo",      "GetUserData",      "GetUserInventory", "GetUserReadOnlyData", "GetUserVirtualCurrency"};

bool HasKind(const boost::json::value& value, Kind kind) {
    switch (kind) {
        case Kind::String: return value.is_string();
        case Kind::Bool: return value.is_bool();
        // Boost.JSON keeps integers as either int64 or uint64, so both are accepted. A number held
        // as a double is not.
        case Kind::Integer: return value.is_int64() || value.is_uint64();
        case Kind::Object: return value.is_object();
        case Kind::Array: return value.is_array();
        case Kind::Any: return true;
    }
    // Each enumerator returns above; this covers a value outside the enumeration.
    return false;
}

// A string member as it is; anything else as its JSON text.
std::string Text(const boost::json::value& value) {
    // Lets a test compare either sort with plain text: the string "ABC12" comes back without
    // quotes and the number 2123 as "2123".
    return value.is_string() ? std::string(value.as_string()) : Json::ToJson(value);
}

// Wraps data the way a successful answer must look. The tests of malformed replies show that the
// client needs the code and an object as data.
std::string Envelope(const boost::json::object& data) {
    return Json::ToJson(boost::json::value{{"code", 200}, {"status", "OK"}, {"data", data}});
}

// The service as far as a client sees it: it takes POSTs of JSON to /Client/<Api>, checks what the real one
// checks (content type, the ticket on every call but the logins, field names and JSON types), keeps the bodies
// and answers as scripted.
class FakeService {
public:
    // One request as it arrived. An empty optional means that the authorization header was
    // missing, which differs from a header with an empty value.
    struct Received {
        std::string api;
        boost::json::object body;
        std::optional<std::string> authorization;
    };

    explicit FakeService(LocalHttpServer& server) {
        // The captured group becomes the call's name in Serve. The handler holds this, so the
        // service must stay alive while requests can still arrive.
        server.server().Post(R"(/Client/(\w+))",
                             [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    }

    // The next answers to the call: an HTTP status and body, or a redirect.
    void Reply(const std::string& api, int status, std::string body) {
        std::lock_guard lock(mutex_);
        // Answers wait in a queue per call and are used in the order added, one per request. Once
        // the queue is empty, Serve goes back to its default success.
        replies_[api].push_back({status, std::move(body), {}});
    }
    // Status 307 tells a client to repeat the same POST at the new address, so one that followed
    // it would show up there as a request.
    void Redirect(const std::string& api, std::string location) {
        std::lock_guard lock(mutex_);
        replies_[api].push_back({307, {}, std::move(location)});
    }

    // Returns a copy made under the lock, because the server may be adding requests on another
    // thread.
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::string> violations() const {
        std::lock_guard lock(mutex_);
        return violations_;
    }

private:
    // The caller must hold mutex_. Serve already does, and locking it again here would deadlock,
    // since the mutex is not recursive.
    void Violation(std::string text) { violations_.push_back(std::move(text)); }

    // Checks, records and answers one request under a single lock, so requests are handled one at
    // a time. A violation does not change the answer: the client still gets its reply and the test
    // finds the text later.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        const std::string api = req.matches[1];
        if (req.get_header_value("Content-Type") != "application/json") Violation(api + ": content type");
        // Stays null when parsing fails, so a malformed body of a known call is reported twice: as
        // no JSON and as no object.
        boost::json::value body;
        try {
            body = Json::Parse(req.body);
        } catch (const std::exception&) {
            Violation(api + ": body is no JSON");
        }
        const auto fields = kFields.find(api);
        if (fields == kFields.end()) {
            Violation(api + ": no such call");
        } else if (!body.is_object()) {
            Violation(api + ": body is no object");
        } else {
            // Only the fields present are checked; a missing one passes. A null fails the type
            // check of each kind but Any, so the client has to omit optional fields that are not
            // set.
            for (const auto& [key, value] : body.as_object()) {
                const auto field = fields->second.find(std::string(key));
                if (field == fields->second.end()) {
                    Violation(api + ": unknown field " + std::string(key));
                } else if (!HasKind(value, field->second)) {
                    Violation(api + ": wrong type of " + std::string(key));
                }
            }
            if (const auto* info = body.as_object().if_contains("InfoRequestParameters")) {
                for (const char* flag : kInfoFlags) {
                    // If the member is not an object, each flag is reported as missing.
                    if (!info->is_object() || !info->as_object().contains(flag)) Violation(api + ": no " + flag);
                }
            }
        }
        const bool login = api.starts_with("LoginWith");
        std::optional<std::string> authorization;
        // get_header_value returns an empty string for a missing header, so presence has to be
        // asked for separately.
        if (req.has_header("X-Authorization")) authorization = req.get_header_value("X-Authorization");
        if (login && authorization) Violation(api + ": a login carries a ticket");
        // An empty optional never equals the ticket, so a missing header and a wrong ticket are
        // both caught here.
        if (!login && authorization != kTicket) Violation(api + ": no ticket");
        // Requests that broke a rule are kept too. A body that is no object is stored as an empty
        // one.
        received_.push_back({api, body.is_object() ? body.as_object() : boost::json::object{}, authorization});

        if (auto& queue = replies_[api]; !queue.empty()) {
            // Copied, because the erase on the next step would leave a reference to the front
            // element dangling.
            const Scripted reply = queue.front();
            queue.erase(queue.begin());
            // A location marks the entry as a redirect; scripted bodies leave it empty.
            if (!reply.location.empty()) {
                res.set_redirect(reply.location, reply.status);
            } else {
                res.status = reply.status;
                res.set_content(reply.body, "application/json");
            }
            return;
        }
        // The default answer is a success with empty data. Logins get a full result, with the
        // entity token and custom id nested inside it, which gives the log test secrets below the
        // top level.
        boost::json::object data;
        if (login) {
            data = {{"SessionTicket", kTicket},
                    {"PlayFabId", "P1"},
                    {"NewlyCreated", true},
                    {"EntityToken", {{"EntityToken", kEntityToken}}},
                    {"InfoResultPayload",
                     {{"AccountInfo", {{"PlayFabId", "P1"}, {"CustomIdInfo", {{"CustomId", kCustomId}}}}},
                      {"PlayerProfile", {{"PlayerId", "P1"}, {"DisplayName", "Ann"}}}}}};
        }
        res.set_content(Envelope(data), "application/json");
    }

    struct Scripted {
        int status = 200;
        std::string body;
        std::string location;
    };

    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Scripted>> replies_;
    std::vector<Received> received_;
    std::vector<std::string> violations_;
};

// Gives each test a running server, a scripted service, a log capture and a client with a title id
// but no login. Members are destroyed in reverse order, so the client goes before the service and
// the server it talks to.
class HttpBackendClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Start();
        Debug::AddHandler(log);
        MakeClient(server.Url(""));
    }
    // Debug outlives the fixture, so the handler must come off or it would go on capturing lines
    // in later tests.
    void TearDown() override { Debug::RemoveHandler(log); }

    // Replaces the current client. The new one starts without a ticket, even if the old one was
    // logged in.
    void MakeClient(std::string baseUrl, std::chrono::milliseconds timeout = 10s) {
        client = std::make_unique<HttpBackendClient>(
            HttpBackendOptions{.baseUrl = std::move(baseUrl), .timeout = timeout, .deviceId = "device-1"});
        client->SetTitleId("ABC12");
    }

    void LogIn() {
        const auto login = Await<LoginResult>(*client, [&](auto ok, auto fail) {
            client->LoginWithCustomID({.CustomId = std::string(kCustomId), .CreateAccount = true}, ok, fail);
        });
        // A failed ASSERT leaves only this function and not the test that called it; the test goes
        // on and fails at its next step.
        ASSERT_TRUE(login.ok()) << login.error().GenerateErrorReport("LoginWithCustomID");
    }

    // GetTitleData, which any logged-in test can send.
    Testing::Outcome<GetTitleDataResult> TitleData() {
        return Await<GetTitleDataResult>(*client, [&](auto ok, auto fail) { client->GetTitleData({}, ok, fail); });
    }

    LocalHttpServer server;
    // Built from server, so it must be declared after it. Its route is in place before SetUp
    // starts the server.
    FakeService service{server};
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    std::unique_ptr<HttpBackendClient> client;
};

TEST_F(HttpBackendClientTest, ALoginKeepsItsTicketForEveryLaterCall) {
    EXPECT_FALSE(client->IsClientLoggedIn());
    LogIn();
    EXPECT_TRUE(client->IsClientLoggedIn());
    EXPECT_TRUE(TitleData().ok());

    const auto received = service.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].api, "LoginWithCustomID");
    EXPECT_EQ(Text(received[0].body.at("TitleId")), "ABC12");
    EXPECT_EQ(Text(received[0].body.at("CustomId")), kCustomId);
    EXPECT_EQ(received[1].authorization, kTicket);
    // An empty list also proves that the login carried no ticket and that both requests had the
    // JSON content type.
    EXPECT_EQ(service.violations(), std::vector<std::string>{});
    // The server's own record shows the method and full path as sent, which the service's entries
    // do not keep.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/Client/LoginWithCustomID");
    EXPECT_EQ(requests[1].path, "/Client/GetTitleData");
}

TEST_F(HttpBackendClientTest, EveryCallSpeaksTheServicesFieldsAndTypes) {
    LogIn();
    // Only two flags are set here; the service still insists on finding the others in the body.
    const GetPlayerCombinedInfoRequestParams info{.GetPlayerProfile = true, .GetUserAccountInfo = true};
    int answers = 0;
    // A generic lambda fits the result type of each call, so one counter serves them all.
    const auto ok = [&](const auto&) { ++answers; };
    const auto fail = [&](const BackendError& error) { ADD_FAILURE() << error.GenerateErrorReport("?"); };
    // This second login is answered with the same ticket as the first, so the calls after it pass
    // the ticket check whichever answer the client is holding.
    client->LoginWithFacebook({.AccessToken = std::string(kAccessToken), .InfoRequestParameters = info}, ok, fail);
    client->UpdateUserTitleDisplayName({.DisplayName = "Ann"}, ok, fail);
    client->LinkCustomID({.CustomId = "other", .ForceLink = false}, ok, fail);
    client->GetPlayerProfile({.PlayFabId = "P2"}, ok, fail);
    client->ExecuteCloudScript({.FunctionName = "GetWallet",
                                .FunctionParameter = boost::json::object{{"amount", 5}},
                                .GeneratePlayStreamEvent = false,
                                .RevisionSelection = "Live"},
                               ok, fail);
    client->GetTitleData({.Keys = std::vector<std::string>{"game_meta"}}, ok, fail);
    client->GetUserData({.Keys = std::vector<std::string>{"save_data"}}, ok, fail);
    client->UpdateUserData({.Data = std::map<std::string, std::string>{{"save_data", "{}"}}, .Permission = "Public"},
                           ok, fail);
    client->LinkFacebookAccount({.AccessToken = std::string(kAccessToken)}, ok, fail);
    client->UnlinkFacebookAccount({}, ok, fail);
    client->LinkAndroidDeviceID({.AndroidDevice = "Pixel", .OS = "Android 14"}, ok, fail);
    client->LinkIOSDeviceID({.DeviceModel = "iPhone", .OS = "iOS 17"}, ok, fail);
    client->GetLeaderboard({.StatisticName = "score", .StartPosition = 0, .MaxResultsCount = 100, .Version = 0}, ok,
                           fail);
    client->GetFriendLeaderboard({.StatisticName = "score", .MaxResultsCount = 100, .IncludeFacebookFriends = true}, ok,
                                 fail);
    client->GetLeaderboardAroundPlayer({.StatisticName = "score", .MaxResultsCount = 1}, ok, fail);
    client->UpdatePlayerStatistics({.Statistics = {{.StatisticName = "score", .Value = 2123}}}, ok, fail);
    // The calls are all sent before the first Drain. The counter is a plain int, so callbacks have
    // to run on this thread, inside Drain.
    ASSERT_TRUE(WaitUntil([&] {
        client->Drain();
        return answers == 16;
    }));

    EXPECT_EQ(service.violations(), std::vector<std::string>{});
    std::map<std::string, boost::json::object> bodies;
    // Bodies are keyed by call, so the order in which requests arrived does not matter.
    for (const auto& received : service.received()) bodies[received.api] = received.body;
    // Sixteen calls plus the login make up the 17 entries of kFields. A call added to that table
    // must also be sent here.
    EXPECT_EQ(bodies.size(), kFields.size());
    // SpecificRevision was not set and must be absent, not null. Comparing the text also fixes the
    // order of the members.
    EXPECT_EQ(Json::ToJson(boost::json::value(bodies["ExecuteCloudScript"])),
              R"({"FunctionName":"GetWallet","FunctionParameter":{"amount":5},"GeneratePlayStreamEvent":false,)"
              R"("RevisionSelection":"Live"})");
    // The device-link calls send the client's device identifier.
    EXPECT_EQ(Text(bodies["LinkAndroidDeviceID"].at("AndroidDeviceId")), "device-1");
    EXPECT_EQ(Text(bodies["LinkIOSDeviceID"].at("DeviceId")), "device-1");
    // A call without fields still sends an empty object, not an empty body.
    EXPECT_EQ(Json::ToJson(boost::json::value(bodies["UnlinkFacebookAccount"])), "{}");
    EXPECT_EQ(Text(bodies["UpdatePlayerStatistics"].at("Statistics").at(0).at("Value")), "2123");
}

TEST_F(HttpBackendClientTest, ErrorEnvelopesArriveFieldForField) {
    // Queued before the login, which takes this answer in place of the default success.
    service.Reply("LoginWithCustomID", 400,
                  R"({"code":400,"status":"BadRequest","error":"AccountNotFound","errorCode":1001,)"
                  R"("errorMessage":"User not found","errorDetails":{"TitleId":["unknown"]}})");
    const auto login = Await<LoginResult>(
        *client, [&](auto ok, auto fail) { client->LoginWithCustomID({.CustomId = "x"}, ok, fail); });
    ASSERT_FALSE(login.ok());
    const BackendError& error = login.error();
    EXPECT_EQ(error.code, 400);
    EXPECT_EQ(error.status, "BadRequest");
    EXPECT_EQ(error.error, "AccountNotFound");
    // The number 1001 from the envelope arrives as the matching error code constant.
    EXPECT_EQ(error.errorCode, ErrorCodes::AccountNotFound);
    EXPECT_EQ(error.errorMessage, "User not found");
    EXPECT_TRUE(error.errorDetails.is_object());
    // The report is built from the call's path, the error's name and number, its message and then
    // the details as JSON.
    EXPECT_EQ(error.GenerateErrorReport("LoginWithCustomID"),
              R"(/Client/LoginWithCustomID: AccountNotFound (1001): User not found {"TitleId":["unknown"]})");
    // A refused login must leave no ticket behind.
    EXPECT_FALSE(client->IsClientLoggedIn());
}

TEST_F(HttpBackendClientTest, AnythingButAnEnvelopeIsServiceUnavailable) {
    LogIn();
    // The cases go from a body that is no JSON, through an empty one, to envelopes that lack data,
    // hold an array as data or lack the code. The last is a sound envelope whose value 5 stands
    // where the result needs another type.
    const std::pair<int, std::string> replies[] = {
        {502, "<html>Bad Gateway</html>"},
        {200, ""},
        {200, R"({"code":200,"status":"OK"})"},
        {200, R"({"code":200,"status":"OK","data":[1]})"},
        {200, R"({"status":"OK","data":{}})"},
        // The data of a success that is not the call's result.
        {200, R"({"code":200,"status":"OK","data":{"Data":{"k":5}}})"},
    };
    // Each reply is used up by one call. The client must stay logged in after every failure, or
    // the next TitleData would throw instead of reporting an error.
    for (const auto& [status, body] : replies) {
        service.Reply("GetTitleData", status, body);
        const auto answer = TitleData();
        ASSERT_FALSE(answer.ok()) << body;
        EXPECT_EQ(answer.error().errorCode, ErrorCodes::ServiceUnavailable) << body;
        EXPECT_EQ(answer.error().error, "ServiceUnavailable") << body;
    }
}

TEST_F(HttpBackendClientTest, ALostConnectionIsServiceUnavailable) {
    LogIn();
    auto& routes = server.server();
    // Half the announced body, then the connection closes.
    routes.Post(R"(/cut/Client/\w+)", [](const httplib::Request&, httplib::Response& res) {
        // Announces 100 bytes. The first pass sends 25 of them and the second, with offset above
        // 0, returns false, which makes the server give up the connection.
        res.set_content_provider(100, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;
            sink.write(R"({"code":200,"status":"OK")", 25);
            return true;
        });
    });
    routes.Post(R"(/slow/Client/\w+)", [this](const httplib::Request&, httplib::Response& res) {
        // Holds the request until Release, which comes only after the loop, so the client's 200 ms
        // limit ends the wait first.
        if (server.AwaitRelease()) res.set_content(Envelope({}), "application/json");
    });
    // Nothing is meant to listen on this port, so the connection itself fails and no request is
    // sent.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort());
    for (const std::string& base : {server.Url("/cut"), server.Url("/slow"), refused}) {
        // The short limit replaces the usual 10 s and keeps the slow case brief.
        MakeClient(base, 200ms);
        // The ticket of a login is the client's; this one never logged in.
        const auto answer = Await<LoginResult>(
            *client, [&](auto ok, auto fail) { client->LoginWithCustomID({.CustomId = "x"}, ok, fail); });
        ASSERT_FALSE(answer.ok()) << base;
        EXPECT_EQ(answer.error().errorCode, ErrorCodes::ServiceUnavailable) << base;
        // With no complete HTTP answer there is no status to report, so the code stays 0.
        EXPECT_EQ(answer.error().code, 0) << base;
    }
    // Lets the handler still waiting on the slow route return before the server is torn down.
    server.Release();
}

TEST_F(HttpBackendClientTest, ARedirectIsNotFollowedSoTheTicketStaysWithTheService) {
    // A second full service, which would answer a followed redirect with a success. Following it
    // would therefore show in the outcome as well as in the request list.
    LocalHttpServer elsewhere;
    FakeService other(elsewhere);
    elsewhere.Start();
    LogIn();
    service.Redirect("GetTitleData", elsewhere.Url("/Client/GetTitleData"));
    const auto answer = TitleData();
    ASSERT_FALSE(answer.ok());
    // The redirect itself counts as an answer that is no envelope.
    EXPECT_EQ(answer.error().errorCode, ErrorCodes::ServiceUnavailable);
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST_F(HttpBackendClientTest, WithoutALoginAuthenticatedCallsAreRefusedAtOnce) {
    // The exception comes out of the call itself and not through the failure callback, so empty
    // callbacks are enough here.
    EXPECT_THROW(client->GetTitleData({}, {}, {}), NotLoggedInException);
    LogIn();
    // After this the client is back to its state before the login, and the next call must throw
    // again.
    client->ForgetAllCredentials();
    EXPECT_FALSE(client->IsClientLoggedIn());
    EXPECT_THROW(client->ExecuteCloudScript({.FunctionName = "GetWallet"}, {}, {}), NotLoggedInException);
    // The one request is the login; neither refused call reached the service.
    EXPECT_EQ(service.received().size(), 1u);
}

TEST_F(HttpBackendClientTest, NoSecretReachesALogLine) {
    // Written out instead of using LogIn, because the result is needed below.
    const auto login = Await<LoginResult>(*client, [&](auto ok, auto fail) {
        client->LoginWithCustomID({.CustomId = std::string(kCustomId)}, ok, fail);
    });
    ASSERT_TRUE(login.ok());
    const LoginResult& kept = login.result();
    // The result itself keeps the real ticket. Only its log text has to leave it out.
    EXPECT_EQ(kept.SessionTicket, kTicket);
    // The scripted error repeats the token in its details, so the report has to remove it even
    // from text that the service wrote.
    service.Reply("LinkFacebookAccount", 400,
                  R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,)"
                  R"("errorMessage":"bad","errorDetails":{"AccessToken":["facebook-token-secret is bad"]}})");
    const auto link = Await<LinkFacebookAccountResult>(*client, [&](auto ok, auto fail) {
        client->LinkFacebookAccount({.AccessToken = std::string(kAccessToken)}, ok, fail);
    });
    ASSERT_FALSE(link.ok());
    // What a caller logs: the result's text and the error's report.
    const std::vector<std::string> lines = {LogText(kept), link.error().GenerateErrorReport("LinkFacebookAccount")};
    for (const std::string& line : lines) Debug::Log(line);
    // Ordinary fields must survive, so returning an empty text would not pass.
    EXPECT_NE(lines[0].find("\"PlayFabId\":\"P1\""), std::string::npos);
    // The capture has run since SetUp, so lines written during the login and the link call are
    // searched too.
    for (const auto& entry : log->Entries()) {
        for (std::string_view secret : {kTicket, kEntityToken, kCustomId, kAccessToken}) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        }
    }
}

TEST_F(HttpBackendClientTest, AddressesAreTheServicesOrSafeOnes) {
    // Hides the fixture's service within this test. With no base address given, the client builds
    // one from the title id, so asking before that id is set throws.
    HttpBackendClient service;
    EXPECT_THROW(service.BaseUrl(), InvalidOperationException);
    service.SetTitleId("ABC12");
    EXPECT_EQ(service.BaseUrl(), "https://ABC12.playfabapi.com");
    // The title id becomes part of the host name. A dot, slash, space or @ could change which host
    // is meant; a dot and slash, as in the first case, would end the host before the service's own
    // domain.
    for (const char* titleId : {"ABC.evil.com/", "A B", "a/b", "x@y"}) {
        EXPECT_THROW(service.SetTitleId(titleId), ArgumentException) << titleId;
    }
    // Any host is accepted over https, but plain http only for the local machine, by name or by
    // its IPv4 or IPv6 address.
    for (const char* base :
         {"https://backend.example.com/", "http://127.0.0.1:8080", "http://localhost", "http://[::1]:9"}) {
        EXPECT_NO_THROW(HttpBackendClient(HttpBackendOptions{.baseUrl = base})) << base;
    }
    // The whole host must match, not just its start. The second case merely begins with the
    // loopback address, and in the last one localhost is the user part, with the real host after
    // the @. Other schemes are refused even for the local machine.
    for (const char* base : {"http://backend.example.com", "http://127.0.0.1.example.com", "ftp://127.0.0.1",
                             "file:///etc/passwd", "http://localhost@example.com"}) {
        EXPECT_THROW(HttpBackendClient(HttpBackendOptions{.baseUrl = base}), ArgumentException) << base;
    }
    // The trailing slash is dropped, so adding a path such as /Client/GetTitleData does not give a
    // double slash.
    EXPECT_EQ(HttpBackendClient(HttpBackendOptions{.baseUrl = "https://backend.example.com/"}).BaseUrl(),
              "https://backend.example.com");
}

}  // namespace
}  // namespace Platform::Backend
