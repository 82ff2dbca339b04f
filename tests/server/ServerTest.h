#pragma once

// The server's cloud functions behind an embedded backend on a database of the test's own, logged in as one player.
// A test may set the title data folder and a clock of its own before it opens the backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend/LocalBackend.h"
#include "platform/engine/DeviceClock.h"
#include "platform/json/Json.h"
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

    // Writes a title data document of the test's own, read from the next call on.
    void WriteTitleData(const std::string& key, std::string_view text) {
        titleData = folder / "title-data";
        std::filesystem::create_directories(titleData);
        std::ofstream(titleData / (key + ".json")) << text;
    }

    // The function's answer as compact JSON; "error: <name>" when the call failed.
    std::string Call(const std::string& name, boost::json::value args = nullptr) {
        const auto result = Execute(name, std::move(args));
        if (result.Error) return "error: " + result.Error->Error;
        return Platform::Json::ToJson(result.FunctionResult);
    }

    std::filesystem::path folder;
    std::filesystem::path titleData;
    // Set only between calls.
    std::shared_ptr<Platform::FakeDeviceClock> clock;
    std::unique_ptr<Platform::Backend::LocalBackend> backend;
};

}  // namespace TowerServer::Testing
