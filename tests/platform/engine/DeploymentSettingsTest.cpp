/*
 * Checks how a named setting is looked up: first in the process environment, then in a text file
 * in the engine's data folder. The fixture clears its one variable before and after each test,
 * because the environment belongs to the whole process and a value left behind would reach later
 * tests.
 */
#include "platform/engine/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class DeploymentSettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("TOWER_TEST_SETTING");
    }
    void TearDown() override {
        ::unsetenv("TOWER_TEST_SETTING");
        EngineTest::TearDown();
    }
    void WriteFile(std::string_view text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next Get.
        std::ofstream(headless().dataFolder() / DeploymentSettings::kFileName) << text;
    }
};

TEST_F(DeploymentSettingsTest, TheEnvironmentComesBeforeTheDataFoldersFile) {
    // Asked once before the file exists, so the lookups below also show that a miss is not
    // remembered.
    EXPECT_EQ(DeploymentSettings::Get("TOWER_TEST_SETTING"), std::nullopt);
    // The value itself contains "=", so the line has to be split at its first one; the trailing
    // spaces and the "\r" are trimmed.
    WriteFile("# deployment\n\n  OTHER = 1\nTOWER_TEST_SETTING = https://example.org/a=b  \r\n");
    EXPECT_EQ(DeploymentSettings::Get("TOWER_TEST_SETTING"), "https://example.org/a=b");
    EXPECT_EQ(DeploymentSettings::Get("OTHER"), "1");
    EXPECT_EQ(DeploymentSettings::Get("TOWER_TEST"), std::nullopt) << "names match whole";
    ::setenv("TOWER_TEST_SETTING", "from the environment", 1);
    EXPECT_EQ(DeploymentSettings::Get("TOWER_TEST_SETTING"), "from the environment");
}

TEST_F(DeploymentSettingsTest, AnEmptyValueIsNoValue) {
    WriteFile("TOWER_TEST_SETTING=\n");
    EXPECT_EQ(DeploymentSettings::Get("TOWER_TEST_SETTING"), std::nullopt);
    ::setenv("TOWER_TEST_SETTING", "", 1);
    EXPECT_EQ(DeploymentSettings::Get("TOWER_TEST_SETTING"), std::nullopt);
}

}  // namespace
}  // namespace Platform::Testing
