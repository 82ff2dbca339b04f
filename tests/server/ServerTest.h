#pragma once

// The server's cloud functions in an embedded backend of their own (a database per test under the build folder),
// called as one logged-in player:
//
//     Open({{"startingCredits", 100}});
//     Execute("SpendZindels", R"({"amount":30})");
//     EXPECT_EQ(Wallet(), R"({"rubyCredits":70,"country":null})");
//
// Beside the server's functions the backend has "TestPay" ({"amount": N}, and "fail" to throw after paying).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/LocalBackend.h"
#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"
#include "support/AwaitBackend.h"

namespace TowerServer::Testing {

namespace fs = std::filesystem;
using namespace Platform::Backend;
using Platform::Backend::Testing::Await;

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            fs::path(TOWER_TEST_BINARY_DIR) / "server" / (std::string(test->test_suite_name()) + "." + test->name());
        fs::remove_all(folder);
    }

    // The server's functions, with the settings, and logged in as one player.
    void Open(boost::json::object settings) {
        backend.reset();
        CloudFunctionTable functions = CloudFunctions::Table();
        // Pays what it is asked, then fails when asked to: its payment must not stay.
        functions.functions["TestPay"] = [](const boost::json::value& args,
                                            CloudFunctionContext& call) -> boost::json::value {
            call.db().Run("UPDATE credits SET balance = ?1 WHERE player_id = ?2",
                          Credits::Balance(call) + args.at("amount").as_int64(), call.account().playFabId);
            if (args.as_object().contains("fail")) throw ScriptError("refused");
            return nullptr;
        };
        backend = std::make_unique<LocalBackend>(LocalBackendOptions{
            .database = folder / "backend.db", .settings = std::move(settings), .functions = std::move(functions)});
        backend->SetTitleId("LOCAL");
        ASSERT_TRUE(Await<LoginResult>(*backend, [&](auto ok, auto fail) {
                        backend->LoginWithCustomID({.CustomId = "player", .CreateAccount = true}, ok, fail);
                    }).ok());
    }

    ExecuteCloudScriptResult Execute(const std::string& name, boost::json::value args = nullptr) {
        const auto answer = Await<ExecuteCloudScriptResult>(*backend, [&](auto ok, auto fail) {
            ExecuteCloudScriptRequest request{.FunctionName = name};
            if (!args.is_null()) request.FunctionParameter = args;
            backend->ExecuteCloudScript(request, ok, fail);
        });
        EXPECT_TRUE(answer.ok());
        return answer.ok() ? answer.result() : ExecuteCloudScriptResult{};
    }
    std::string Wallet() { return Platform::Json::ToJson(Execute("GetWallet", boost::json::object{}).FunctionResult); }

    fs::path folder;
    std::unique_ptr<LocalBackend> backend;
};

}  // namespace TowerServer::Testing
