/*
 * Checks how TenjinManager takes its settings from the configuration module. Tests with a scripted
 * module start the application on the hub's own template and then look at the manager's config and
 * the engine log; others cover a start without the module and an answer from another thread. The
 * request goes out during Create, so answers are scripted through StartWithConfig and not after
 * Start. The last test runs no application and reads the backend's document from the source tree.
 */
#include "monetization/analytics/TenjinManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "AnalyticsTestSupport.h"
#include "platform/json/Json.h"
#include "support/PromiseExpectations.h"

namespace AnalyticsTesting {
namespace {

// The documents behind this line say nothing of custom events, so False is what the record holds
// when the key is absent.
constexpr const char* kLoaded = "Tenjin config loaded: enabled: True. Log custom events: False";
// Expected straight after kLoaded for an enabled document and absent otherwise, so the tests take
// it as the sign that connecting was tried.
constexpr const char* kConnect = "Tenjin is disabled. Ignoring...";

class TenjinManagerTest : public AnalyticsTest {
protected:
    // Starts with the configuration module as `script` sets it up. Tenjin asks once the application is ready,
    // inside Create; an action waiting for that state from before Create runs first.
    void StartWithConfig(const std::function<void(TestSupport::ScriptedConfigManager&)>& script) {
        // The script is copied into the action, and config() is called only once the state is
        // reached, when the module can be looked up.
        AnalyticsApp::WaitForState(AppState::ModulesInitialized, [this, script] { script(config()); });
        Start({.config = true, .hubTemplate = "Modules/AnalyticsHub"});
    }
    TenjinManager& tenjin() { return *hub().GetSubmodule<TenjinManager>(); }
};

TEST_F(TenjinManagerTest, AnEnabledDocumentIsLoadedOnceTheApplicationIsReadyAndConnectingSaysItIsDisabled) {
    StartWithConfig([](TestSupport::ScriptedConfigManager& c) {
        c.documents["TenjinConfig"] = R"({"logRewardedAds": true, "enabled": true})";
    });
    EXPECT_EQ(config().requests, (Strings{"TenjinConfig"}));
    const auto lines = log().Messages(Platform::LogType::Log);
    const auto loaded = std::find(lines.begin(), lines.end(), kLoaded);
    // These two asserts end the test before the iterator is read, so a missing line is a failure
    // and not a read past the end.
    ASSERT_NE(loaded, lines.end());
    ASSERT_NE(loaded + 1, lines.end());
    EXPECT_EQ(*(loaded + 1), kConnect);
    EXPECT_TRUE(tenjin().config.enabled);
    EXPECT_TRUE(tenjin().config.logRewardedAds);
    EXPECT_EQ(tenjin().cloudConfig, &config());
}

TEST_F(TenjinManagerTest, WithoutADocumentItStaysDisabled) {
    const struct {
        const char* name;
        std::function<void(TestSupport::ScriptedConfigManager&)> script;
        std::string line;
    } cases[] = {
        {"no document", [](TestSupport::ScriptedConfigManager&) {}, ""},
        {"a rejection", [](TestSupport::ScriptedConfigManager& c) { c.failure = TestSupport::Error("offline"); }, ""},
        {"a disabled document",
         [](TestSupport::ScriptedConfigManager& c) { c.documents["TenjinConfig"] = R"({"enabled": false})"; },
         "Tenjin config loaded: enabled: False. Log custom events: False"},
    };
    for (const auto& c : cases) {
        // Each row is a fresh start. StartWithConfig adds the modules again, so the list is
        // emptied to keep them from being there twice, after the application made from it has
        // gone.
        App<>::ResetStatics();
        factory = {};
        log().Clear();
        StartWithConfig(c.script);
        EXPECT_FALSE(tenjin().config.enabled) << c.name;
        EXPECT_FALSE(log().Contains(Platform::LogType::Log, kConnect)) << c.name;
        // Only the disabled document is reported as loaded; the other two rows have no such line
        // to expect.
        EXPECT_EQ(log().Contains(Platform::LogType::Log, c.line), !c.line.empty()) << c.name;
    }
}

TEST_F(TenjinManagerTest, WithoutAConfigurationModuleItStaysDisabled) {
    // The plain Start leaves the configuration module out, and the application has to finish
    // initialising all the same.
    Start();
    EXPECT_TRUE(AnalyticsApp::Initialized());
    EXPECT_FALSE(hub().GetSubmodule<TenjinManager>()->config.enabled);
    EXPECT_EQ(hub().GetSubmodule<TenjinManager>()->cloudConfig, nullptr);
}

TEST_F(TenjinManagerTest, ADocumentAnsweredOnAnotherThreadIsTakenOnTheMainThread) {
    StartWithConfig([](TestSupport::ScriptedConfigManager& c) {
        c.documents["TenjinConfig"] = R"({"enabled": true})";
        c.answerOnAnotherThread = true;
    });
    // One frame more than the one inside Start, so that the answer has been handed over to the
    // main thread before the checks.
    Frame();
    EXPECT_TRUE(tenjin().config.enabled);
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, kLoaded));
}

// The embedded backend serves this document as the title data "TenjinConfig".
TEST(TenjinTitleDataTest, TheLocalBackendsDocumentReadsAsTheRecord) {
    const auto file = std::filesystem::path(TOWER_SOURCE_DIR) / "assets/Backend/title-data/TenjinConfig.json";
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened also gives empty text, so this check covers both cases and
    // names the path.
    ASSERT_FALSE(text.empty()) << file;
    // Both fields start as the opposite of what the document should say. A key that is not read
    // leaves its starting value and fails the test.
    TenjinManager::TenjinConfig config{.logRewardedAds = true, .enabled = false};
    Platform::Json::FromJson(text, config);
    EXPECT_FALSE(config.logRewardedAds);
    EXPECT_TRUE(config.enabled);
}

}  // namespace
}  // namespace AnalyticsTesting
