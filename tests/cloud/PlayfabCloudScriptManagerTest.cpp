#include "cloud/PlayfabCloudScriptManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/data/CloudScriptResponse.h"
#include "core/data/Wallet.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "support/AccountFakes.h"
#include "support/HeadlessEngine.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/ScriptedBackend.h"
#include "support/Wait.h"

TOWER_MODULE(AccountTesting::FakeCloudAuthentication, OrvaneFramework::ICloudAuthentication)

namespace OrvaneFramework {
namespace {

using Platform::Backend::Backend;
using Platform::Backend::BackendError;
namespace ErrorCodes = Platform::Backend::ErrorCodes;
using Platform::Testing::ScriptedBackend;
using Code = CloudScriptResponseCode;

class CloudApp : public App<CloudApp> {};

struct SpendRequest {
    int amount = 0;
};
// The description gives the JSON conversion the member's name, so SpendRequest{5} is written as
// {"amount":5}.
BOOST_DESCRIBE_STRUCT(SpendRequest, (), (amount))

// The module in a started application beside a stand-in login module, over a scripted backend client.
class PlayfabCloudScriptManagerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears what an earlier test's application may have left, before a new one is created.
        App<>::ResetStatics();
        // Installed before the application is created, so its modules start with this client in
        // place.
        Backend::SetClient(backend);
        factory.Add<AccountTesting::FakeCloudAuthentication, ICloudAuthentication>()
            .Add<PlayfabCloudScriptManager, ICloudScriptManager>();
        CloudApp::Create(nullptr, logger, factory, false);
        script = App<>::Core()->GetModule<ICloudScriptManager>();
        // Fetched by its own class and not by the interface, because the tests set its connected
        // value directly.
        auth = App<>::Core()->GetModule<AccountTesting::FakeCloudAuthentication>();
        ASSERT_NE(script, nullptr);
        ASSERT_NE(auth, nullptr);
    }
    void TearDown() override {
        // The application goes first, while the client it was started with is still installed.
        App<>::ResetStatics();
        Backend::SetClient(nullptr);
        EngineTest::TearDown();
    }

    void LogIn() {
        backend->Answer("LoginWithCustomID", ScriptedBackend::LoginAnswer("P1"));
        Backend::Client().LoginWithCustomID({.CustomId = "device"}, {}, {});
        // The scripted answer is delivered by a frame, and the session exists only after it.
        Frame();
        // A failure here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(backend->IsClientLoggedIn());
    }

    // Calls and runs frames until the promise has resolved.
    template <class T>
    CloudScriptResult<T> Run(IPromise<CloudScriptResult<T>> promise) {
        // The limit of ten frames turns a promise that never settles into a failed test instead of
        // an endless loop. A promise already settled runs no frame.
        for (int frame = 0; frame < 10 && promise.CurrentState() == PromiseState::Pending; ++frame) Frame();
        EXPECT_EQ(promise.CurrentState(), PromiseState::Resolved);
        // Returned unchanged if the promise has not resolved, so the expectation above, not the
        // code OK, is what reveals that.
        CloudScriptResult<T> result{T{}, Code::OK};
        promise.Done([&](const CloudScriptResult<T>& answer) { result = answer; });
        return result;
    }

    // The last ExecuteCloudScript request, as sent.
    std::string LastRequest() {
        const auto calls = backend->Calls("ExecuteCloudScript");
        // Empty when nothing was sent, so a comparison fails instead of reading the last element
        // of an empty list.
        return calls.empty() ? std::string() : Platform::Json::ToJson(boost::json::value(calls.back().request));
    }

    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    TestSupport::SilentLogger logger;
    TestSupport::ListModuleFactory factory;
    ICloudScriptManager* script = nullptr;
    AccountTesting::FakeCloudAuthentication* auth = nullptr;
};

TEST_F(PlayfabCloudScriptManagerTest, EveryOutcomeResolvesWithItsCode) {
    LogIn();
    const auto unavailable = BackendError::Unavailable("Request timeout");
    const auto notFound = BackendError::Make(ErrorCodes::AccountNotFound, "User not found");
    const struct {
        const char* name;
        // An object is what the backend answered, even if it reports an error of the script; a
        // BackendError is a request that failed as a whole.
        std::variant<boost::json::object, BackendError> answer;
        Code code;
        // The record written as JSON. Any code but OK goes with a default record, so the 200
        // beside CloudScriptNotFound is not taken over: the script's error comes before its
        // result.
        std::string record;
    } cases[] = {
        {"ok", boost::json::object{{"FunctionResult", {{"code", 200}, {"error", "none"}}}}, Code::OK,
         R"({"code":200,"error":"none"})"},
        {"no result", boost::json::object{}, Code::EmptyResponse, R"({"code":0,"error":""})"},
        {"null result", boost::json::object{{"FunctionResult", nullptr}}, Code::EmptyResponse,
         R"({"code":0,"error":""})"},
        {"text result", boost::json::object{{"FunctionResult", "not an object"}}, Code::InvalidJson,
         R"({"code":0,"error":""})"},
        {"wrong type", boost::json::object{{"FunctionResult", {{"code", "two hundred"}}}}, Code::InvalidJson,
         R"({"code":0,"error":""})"},
        // What a text such as 1e400 reads as: the answer's log line must not fail on it.
        {"a number beyond a double",
         boost::json::object{{"FunctionResult", {{"code", std::numeric_limits<double>::infinity()}}}},
         Code::InvalidJson, R"({"code":0,"error":""})"},
        {"not found, with a result",
         boost::json::object{{"Error", {{"Error", "CloudScriptNotFound"}}}, {"FunctionResult", {{"code", 200}}}},
         Code::CloudFunctionNotFound, R"({"code":0,"error":""})"},
        {"script threw", boost::json::object{{"Error", {{"Error", "JavascriptException"}, {"Message", "x"}}}},
         Code::ScriptException, R"({"code":0,"error":""})"},
        {"other script error", boost::json::object{{"Error", {{"Error", "CloudScriptAPIRequestCountExceeded"}}}},
         Code::BadRequest, R"({"code":0,"error":""})"},
        {"other backend error", notFound, Code::BadRequest, R"({"code":0,"error":""})"},
        {"unavailable", unavailable, Code::NoInternet, R"({"code":0,"error":""})"},
    };
    for (const auto& c : cases) {
        if (const auto* data = std::get_if<boost::json::object>(&c.answer)) {
            backend->Answer("ExecuteCloudScript", *data);
        } else {
            backend->Fail("ExecuteCloudScript", std::get<BackendError>(c.answer));
        }
        // The exceptions are counted for each case, so those of earlier cases must go.
        log().Clear();
        const auto [record, code] = Run(script->ExecuteCloudScript<CloudScriptResponse>("Spend", nullptr));
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(Platform::Json::ToJson(record), c.record) << c.name;
        // A result that cannot be read is logged as an exception, once. The other failures are
        // told by their code alone.
        EXPECT_EQ(log().Count(Platform::LogType::Exception), c.code == Code::InvalidJson ? 1u : 0u) << c.name;
    }
}

TEST_F(PlayfabCloudScriptManagerTest, ACallNobodyIsLoggedInForIsAnsweredAtOnce) {
    const auto promise = script->ExecuteCloudScript<Wallet>("GetWallet", boost::json::object{});
    // No frame has run: the refusal does not wait for the backend, so a caller may hear it before
    // the call's next statement.
    ASSERT_EQ(promise.CurrentState(), PromiseState::Resolved);
    promise.Done([](const CloudScriptResult<Wallet>& answer) {
        EXPECT_EQ(answer.second, Code::NotLoggedIn);
        EXPECT_EQ(answer.first.rubyCredits, 0);
        EXPECT_FALSE(answer.first.country);
    });
    // The refused call left no request behind.
    EXPECT_TRUE(backend->journal().empty());

    // Whatever the client throws at once.
    LogIn();
    // The client has a session this time and throws from the call itself. The caller still gets a
    // resolved promise with NotLoggedIn, not the exception.
    backend->Throw("ExecuteCloudScript", Platform::MakeError<Platform::InvalidOperationException>("no title"));
    EXPECT_EQ(Run(script->ExecuteCloudScript<Wallet>("GetWallet", nullptr)).second, Code::NotLoggedIn);
}

TEST_F(PlayfabCloudScriptManagerTest, TheRequestCarriesTheArgumentAsGiven) {
    LogIn();
    // Sends one call and gives back its request as text, so each line below compares one form of
    // argument.
    const auto sent = [&](CloudScriptArgs args, bool logStreamEvent = false, bool latest = false) {
        Run(script->ExecuteCloudScript<CloudScriptResponse>("Spend", std::move(args), logStreamEvent, latest));
        return LastRequest();
    };
    const std::string head = R"({"FunctionName":"Spend",)";
    const std::string tail = R"("GeneratePlayStreamEvent":false,"RevisionSelection":"Live"})";
    EXPECT_EQ(sent(SpendRequest{5}), head + R"("FunctionParameter":{"amount":5},)" + tail);
    // Text is not parsed, even if it is JSON: it travels as one string with its quotes escaped.
    EXPECT_EQ(sent(R"({"amount":5})"), head + R"("FunctionParameter":"{\"amount\":5}",)" + tail);
    // An empty object is still an argument and is sent, unlike the two forms of null below, which
    // leave FunctionParameter out.
    EXPECT_EQ(sent(boost::json::object{}), head + R"("FunctionParameter":{},)" + tail);
    EXPECT_EQ(sent(nullptr), head + tail);
    EXPECT_EQ(sent(boost::json::value(nullptr)), head + tail);
    // The flag for the stream event changes nothing in the request; GeneratePlayStreamEvent stays
    // false.
    EXPECT_EQ(sent(SpendRequest{5}, true), sent(SpendRequest{5}, false));
    // The last flag is the one that turns Live into Latest.
    EXPECT_EQ(sent(nullptr, false, true), head + R"("GeneratePlayStreamEvent":false,"RevisionSelection":"Latest"})");
}

TEST_F(PlayfabCloudScriptManagerTest, AnUnreachableBackendDisconnectsTheLoginBeforeTheCallerHears) {
    LogIn();
    // Set to true first, so that losing the connection is a change from on to off.
    auth->connected.SetValue(true);
    // Filled by both callbacks, so it shows which of them ran first.
    std::vector<std::string> order;
    auth->connected.AddOnValueChanged([&](const bool& connected) { order.push_back(connected ? "on" : "off"); });
    backend->Fail("ExecuteCloudScript", BackendError::Unavailable("Cannot connect to destination host"));
    script->ExecuteCloudScript<Wallet>("GetWallet", nullptr).Done([&](const CloudScriptResult<Wallet>& answer) {
        order.push_back(std::string(Platform::EnumName(answer.second)));
    });
    Frame();
    // By the time a caller handles NoInternet, the login already counts as disconnected.
    EXPECT_EQ(order, (std::vector<std::string>{"off", "NoInternet"}));

    // Other errors leave the login as it is.
    backend->Fail("ExecuteCloudScript", BackendError::Make(ErrorCodes::InvalidParams, "bad"));
    EXPECT_EQ(Run(script->ExecuteCloudScript<Wallet>("GetWallet", nullptr)).second, Code::BadRequest);
    // The second call adds nothing to the list itself, so a third entry could only be another
    // change of the connection.
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(PlayfabCloudScriptManagerTest, BeforeItsStartTheModuleTellsNoLoginOfALostConnection) {
    // Made directly and not by the application, so it was never started and has no login module to
    // tell.
    PlayfabCloudScriptManager unstarted;
    LogIn();
    auth->connected.SetValue(true);
    backend->Fail("ExecuteCloudScript", BackendError::Unavailable("Request timeout"));
    // The call itself works without a start and gets its proper code; only the disconnect is left
    // out.
    EXPECT_EQ(Run(unstarted.ExecuteCloudScript<Wallet>("GetWallet", nullptr)).second, Code::NoInternet);
    EXPECT_TRUE(auth->connected.Value());
}

TEST_F(PlayfabCloudScriptManagerTest, TheWalletComesFromTheLocalBackendsFunction) {
    const auto folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "cloud-local-backend";
    // The database stays on disk between runs, and a wallet from an earlier one need not hold the
    // starting credits.
    std::filesystem::remove_all(folder);
    auto local = std::make_shared<Platform::Backend::LocalBackend>(
        Platform::Backend::LocalBackendOptions{.database = folder / "backend.db",
                                               .settings = {{"startingCredits", 250}, {"country", "DE"}},
                                               .functions = TowerServer::CloudFunctions::Table()});
    local->SetTitleId("LOCAL");
    // Replaces the client while the application is running. The calls below reach the new one, so
    // the module does not keep the client it was started with.
    Backend::SetClient(local);

    // The session belongs to the client, and the new one has none yet.
    EXPECT_EQ(Run(script->ExecuteCloudScript<Wallet>("GetWallet", boost::json::object{})).second, Code::NotLoggedIn);
    bool loggedIn = false;
    local->LoginWithCustomID({.CustomId = "device", .CreateAccount = true}, [&](const auto&) { loggedIn = true; }, {});
    // Waits for as many frames as the local backend needs, where the ten that Run allows might be
    // too few.
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return loggedIn;
    }));
    auto promise = script->ExecuteCloudScript<Wallet>("GetWallet", boost::json::object{});
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return promise.CurrentState() != PromiseState::Pending;
    }));
    // The promise has settled, so Run only unpacks its result.
    const auto [wallet, code] = Run(promise);
    EXPECT_EQ(code, Code::OK);
    // The 250 and DE given as the backend's settings come back through the function and the
    // conversion to a Wallet.
    EXPECT_EQ(wallet.rubyCredits, 250);
    EXPECT_EQ(wallet.country, "DE");

    promise = script->ExecuteCloudScript<Wallet>("NoSuchFunction", nullptr);
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return promise.CurrentState() != PromiseState::Pending;
    }));
    // A name that is not in the function table ends in the same code as the scripted
    // CloudScriptNotFound.
    EXPECT_EQ(Run(promise).second, Code::CloudFunctionNotFound);
}

}  // namespace
}  // namespace OrvaneFramework
