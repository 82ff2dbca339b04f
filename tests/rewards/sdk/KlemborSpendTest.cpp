/*
 * Runs Klembor::SpendZindels through the real cloud-function module and checks the answer, the
 * request sent and the balance set afterwards. Most tests use a scripted backend client:
 * BootScripted installs it, logs in and boots, the test queues an answer, and Spend runs frames
 * until the promise settles. The last test swaps in the embedded backend with the server's
 * functions, so that a real balance changes. The client has to be set and logged in before the
 * boot, and fakes have to be chosen before it too.
 */
#include "KlemborTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/app/App.h"
#include "core/modules/ICloudScriptManager.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "support/PromiseExpectations.h"
#include "support/ScriptedBackend.h"
#include "support/Wait.h"

namespace KlemborTesting {
namespace {

using KlemborSDK::Klembor;
using Platform::Backend::Backend;
using Platform::Backend::BackendError;
using Platform::Testing::ScriptedBackend;

// The spend of the facade through the real cloud-function module, over a backend client of the test's.
class KlemborSpendTest : public KlemborTest {
protected:
    void SetUp() override {
        KlemborTest::SetUp();
        // Early enough although the base SetUp has already run: that only registers the manifest's
        // provider, which reads the fakes when the boot loads the manifest.
        fakes.script = true;
    }
    void TearDown() override {
        KlemborTest::TearDown();
        // Last, so that the scene and the modules are torn down while the client they were booted
        // with is still set.
        Backend::SetClient(nullptr);
    }
    // Boots over the scripted client, logged in.
    void BootScripted() {
        scripted->delivery = ScriptedBackend::Delivery::Inline;
        Backend::SetClient(scripted);
        scripted->Answer("LoginWithCustomID", ScriptedBackend::LoginAnswer("P1"));
        // Logs the client in directly, because the manifest's auth slot holds a scripted fake in
        // these tests.
        Backend::Client().LoginWithCustomID({.CustomId = "device"}, {}, {});
        Boot();
    }
    // The spend's answer, "true" or "false", once it has settled.
    std::string Spend(int amount) {
        const IPromise<bool> spent = Klembor::SpendZindels(amount);
        EXPECT_TRUE(Platform::Testing::WaitUntil([&] {
            // The wait itself drives the engine: without a frame in each round, an answer
            // delivered by a frame would not arrive.
            Frame();
            return spent.CurrentState() != PromiseState::Pending;
        }));
        // Stays "pending" if the promise does not resolve, which equals neither expected text and
        // so fails the comparison.
        std::string answer = "pending";
        spent.Done([&](bool ok) { answer = ok ? "true" : "false"; });
        return answer;
    }
    // The spends sent; the lotteries that the fortune wheel's window starts send their fetches beside them.
    std::vector<ScriptedBackend::SentCall> SpendRequests() {
        std::vector<ScriptedBackend::SentCall> spends;
        for (const auto& call : scripted->Calls("ExecuteCloudScript")) {
            const auto* name = call.request.if_contains("FunctionName");
            // The kind is checked first because get_string does not check it itself.
            if (name && name->is_string() && name->get_string() == "SpendZindels") spends.push_back(call);
        }
        return spends;
    }
    std::size_t SpendCalls() { return SpendRequests().size(); }

    std::shared_ptr<ScriptedBackend> scripted = std::make_shared<ScriptedBackend>();
};

TEST_F(KlemborSpendTest, OnlyASpendTheBackendConfirmsIsTrueAndSetsTheBalance) {
    BootScripted();
    Wallet().credits.SetValue(100);
    const struct {
        const char* name;
        // An object is sent back as the call's answer; a BackendError makes the call itself fail.
        std::variant<boost::json::object, BackendError> answer;
        const char* spent;
    } cases[] = {
        {"spent", boost::json::object{{"FunctionResult", {{"code", 200}, {"wallet", {{"rubyCredits", 70}}}}}}, "true"},
        {"refused", boost::json::object{{"FunctionResult", {{"code", 400}, {"error", "Not enough Zindels"}}}}, "false"},
        {"no verdict", boost::json::object{{"FunctionResult", {{"wallet", {{"rubyCredits", 5}}}}}}, "false"},
        {"script error", boost::json::object{{"Error", {{"Error", "JavascriptException"}}}}, "false"},
        {"unreachable", BackendError::Unavailable("Request timeout"), "false"},
    };
    for (const auto& c : cases) {
        if (const auto* data = std::get_if<boost::json::object>(&c.answer)) {
            scripted->Answer("ExecuteCloudScript", *data);
        } else {
            scripted->Fail("ExecuteCloudScript", std::get<BackendError>(c.answer));
        }
        EXPECT_EQ(Spend(30), c.spent) << c.name;
    }
    // Only the first case may set the balance, and it comes first so that the 70 has to outlast
    // four failures. "no verdict" is the telling one: it carries a wallet with 5 credits but no
    // code, and the 5 must not be taken over.
    EXPECT_EQ(Wallet().forcedRefreshes, std::vector<int>{70});
    EXPECT_EQ(Wallet().credits.Value(), 70);
}

TEST_F(KlemborSpendTest, TheRequestIsTheAmountsJsonTextAsAString) {
    BootScripted();
    Spend(30);
    const auto calls = SpendRequests();
    ASSERT_EQ(calls.size(), 1u);
    // The parameter is a string holding JSON text, with its quotes escaped, not a nested object.
    // Comparing the whole text also catches an added or missing field.
    EXPECT_EQ(Platform::Json::ToJson(boost::json::value(calls[0].request)),
              R"({"FunctionName":"SpendZindels","FunctionParameter":"{\"amount\":30}",)"
              R"("GeneratePlayStreamEvent":false,"RevisionSelection":"Live"})");
}

TEST_F(KlemborSpendTest, NothingIsSentForNoAmount) {
    BootScripted();
    EXPECT_EQ(Spend(0), "false");
    // Taking -5 off a balance would add 5 to it, so a negative amount is answered like zero,
    // before a request is made.
    EXPECT_EQ(Spend(-5), "false");
    EXPECT_EQ(SpendCalls(), 0u);
    EXPECT_TRUE(Wallet().forcedRefreshes.empty());
}

TEST_F(KlemborSpendTest, NothingIsSentWithoutTheCloudFunctionModule) {
    // Has to come before BootScripted; once the boot has read the manifest, the change would have
    // no effect.
    fakes.script = false;
    BootScripted();
    EXPECT_EQ(Spend(10), "false");
    EXPECT_EQ(SpendCalls(), 0u);
}

TEST_F(KlemborSpendTest, NothingIsSentWithoutTheWalletModule) {
    fakes.wallet = false;
    BootScripted();
    EXPECT_EQ(Spend(10), "false");
    // The request count is the only evidence here, as Wallet() throws when the application has no
    // such module.
    EXPECT_EQ(SpendCalls(), 0u);
}

// The facade, the cloud-function module and the embedded backend with the server's functions: what is spent is
// gone from the balance the backend keeps.
TEST_F(KlemborSpendTest, TheEmbeddedBackendKeepsWhatIsSpent) {
    const auto folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "rewards-local-backend";
    // The last run left its balance in this folder's database. With its account at 0 credits, the
    // first spend below would be refused.
    std::filesystem::remove_all(folder);
    auto local = std::make_shared<Platform::Backend::LocalBackend>(
        Platform::Backend::LocalBackendOptions{.database = folder / "backend.db",
                                               .settings = {{"startingCredits", 100}},
                                               .functions = TowerServer::CloudFunctions::Table()});
    local->SetTitleId("LOCAL");
    Backend::SetClient(local);
    bool loggedIn = false;
    // The database starts empty, so the login has to create the account, which gets the 100
    // starting credits.
    local->LoginWithCustomID({.CustomId = "device", .CreateAccount = true}, [&](const auto&) { loggedIn = true; }, {});
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return loggedIn;
    }));
    Boot();

    EXPECT_EQ(Spend(30), "true");
    EXPECT_EQ(Wallet().credits.Value(), 70);
    // 100 - 30 leaves 70, so 71 is one too many and is refused, while spending exactly 70 is
    // allowed and leaves 0. The refusal adds no entry to the refreshes.
    EXPECT_EQ(Spend(71), "false");
    EXPECT_EQ(Spend(70), "true");
    EXPECT_EQ(Wallet().forcedRefreshes, (std::vector<int>{70, 0}));

    // Asks the backend itself, since the wallet module is a fake that only holds what the facade
    // told it. The type is qualified because the fixture's Wallet() hides its short name.
    auto wallet = App<>::Core()->GetModule<ICloudScriptManager>()->ExecuteCloudScript<OrvaneFramework::Wallet>(
        "GetWallet", boost::json::object{});
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return wallet.CurrentState() != PromiseState::Pending;
    }));
    wallet.Done([](const CloudScriptResult<OrvaneFramework::Wallet>& answer) {
        EXPECT_EQ(answer.second, CloudScriptResponseCode::OK);
        EXPECT_EQ(answer.first.rubyCredits, 0);
    });
}

}  // namespace
}  // namespace KlemborTesting
