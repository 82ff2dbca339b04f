#pragma once

// The server's cloud functions behind an embedded backend on a database of the test's own, logged in as one player.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/LocalBackend.h"
#include "server/CloudFunctions.h"
#include "support/AwaitBackend.h"

namespace TowerServer::Testing {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "server" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
    }

    // The server's functions and the test's own, with the settings; the database stays from one Open to the next.
    void Open(boost::json::object settings = {}, Platform::Backend::CloudFunctionTable extra = {}) {
        using namespace Platform::Backend;
        backend.reset();
        CloudFunctionTable functions = CloudFunctions::Table();
        functions.functions.merge(extra.functions);
        backend = std::make_unique<LocalBackend>(LocalBackendOptions{.database = folder / "backend.db",
                                                                     .titleData = titleData,
                                                                     .settings = std::move(settings),
                                                                     .functions = std::move(functions),
                                                                     .clock = clock});
        backend->SetTitleId("LOCAL");
        ASSERT_TRUE(Platform::Backend::Testing::Await<LoginResult>(*backend, [&](auto ok, auto fail) {
                        backend->LoginWithCustomID({.CustomId = "player", .CreateAccount = true}, ok, fail);
                    }).ok());
    }

    Platform::Backend::ExecuteCloudScriptResult Execute(const std::string& name, boost::json::value args = nullptr) {
        using namespace Platform::Backend;
        const auto answer =
            Platform::Backend::Testing::Await<ExecuteCloudScriptResult>(*backend, [&](auto ok, auto fail) {
                ExecuteCloudScriptRequest request{.FunctionName = name};
                if (!args.is_null()) request.FunctionParameter = args;
                backend->ExecuteCloudScript(request, ok, fail);
            });
        EXPECT_TRUE(answer.ok());
        return answer.ok() ? answer.result() : ExecuteCloudScriptResult{};
    }

    std::filesystem::path folder;
    // What the next Open's backend serves as title data, and its clock (empty: the system's).
    std::filesystem::path titleData;
    std::shared_ptr<const Platform::IDeviceClock> clock;
    std::unique_ptr<Platform::Backend::LocalBackend> backend;
};

}  // namespace TowerServer::Testing
