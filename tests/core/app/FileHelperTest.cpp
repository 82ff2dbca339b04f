/*
 * Checks that a relative asset name becomes a jar URL under the configured assets folder, while a
 * path starting with a slash comes back unchanged.
 */
#include "core/app/FileHelper.h"

#include <gtest/gtest.h>

#include "support/HeadlessEngine.h"

namespace OrvaneFramework {
namespace {

class FileHelperTest : public Platform::Testing::EngineTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        Platform::Testing::HeadlessOptions options;
        // The expected URLs below contain this folder, so the two must change together.
        options.engine.assetsFolder = "/opt/tower/assets";
        return options;
    }
};

TEST_F(FileHelperTest, GetStreamingAssetsPath) {
    EXPECT_EQ(FileHelper::GetStreamingAssetsPath("levels/1.json"),
              "jar:file:///opt/tower/assets/!assets/levels/1.json");
    EXPECT_EQ(FileHelper::GetStreamingAssetsPath(""), "jar:file:///opt/tower/assets/!assets/");
    EXPECT_EQ(FileHelper::GetStreamingAssetsPath("/tmp/levels/1.json"), "/tmp/levels/1.json");
}

}  // namespace
}  // namespace OrvaneFramework
