/*
 * Checks the desktop package manager, which decides whether an app is installed by looking its id
 * up in a text list. The tests write that list into the engine's data folder or a folder of their
 * own and then ask HasLaunchIntent. They also separate a missing list, which means no apps, from
 * an unreadable one, which throws, and swap the process-wide service and back.
 */
#include "platform/device/PackageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Exception.h"
#include "support/HeadlessEngine.h"

namespace Platform::Device {
namespace {

class PackageManagerTest : public Testing::EngineTest {
protected:
    std::filesystem::path List() { return headless().dataFolder() / DesktopPackageManager::kFileName; }
    void WriteList(const std::string& text) {
        std::filesystem::create_directories(headless().dataFolder());
        std::ofstream(List()) << text;
    }
};

TEST_F(PackageManagerTest, TheListInTheDataFolderNamesTheInstalledApps) {
    DesktopPackageManager packages;
    EXPECT_FALSE(packages.HasLaunchIntent("com.example.partner"));

    // One list covers a comment, a blank line, spaces around an id, a Windows line ending and an
    // id that is commented out.
    WriteList("# partner apps\n\n  com.example.partner  \ncom.example.other\r\n#com.example.hidden\n");
    // Ids match whole, after the spaces around the question are trimmed too: " com.example.other "
    // is found, but the shorter "com.example" and the longer "com.example.partner2" are not. A
    // commented line does not match even when asked for with its '#'.
    const struct {
        const char* id;
        bool installed;
    } cases[] = {
        {"com.example.partner", true},   {"com.example.other", true},
        {" com.example.other ", true},   {"com.example.hidden", false},
        {"#com.example.hidden", false},  {"com.example", false},
        {"com.example.partner2", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(packages.HasLaunchIntent(c.id), c.installed) << c.id;

    // The same object must see the replaced list, so an answer may not be kept from an earlier
    // read.
    WriteList("com.example.new\n");
    EXPECT_FALSE(packages.HasLaunchIntent("com.example.partner"));
    EXPECT_TRUE(packages.HasLaunchIntent("com.example.new"));
}

TEST_F(PackageManagerTest, AListThatCannotBeReadIsAFailureOfThePlatform) {
    // A directory with the list's name exists but cannot be read as a list.
    std::filesystem::create_directories(List());
    DesktopPackageManager packages;
    EXPECT_THROW(packages.HasLaunchIntent("com.example.partner"), IOException);
}

TEST_F(PackageManagerTest, AGivenFolderAndTheProcessWideService) {
    const auto folder = headless().dataFolder() / "device";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / DesktopPackageManager::kFileName) << "com.example.partner\n";
    EXPECT_TRUE(DesktopPackageManager(folder).HasLaunchIntent("com.example.partner"));

    PackageManager::SetService(std::make_shared<DesktopPackageManager>(folder));
    EXPECT_TRUE(PackageManager::Service().HasLaunchIntent("com.example.partner"));
    // Null brings back the default service, which looks in the engine's data folder. The list was
    // written only to the "device" subfolder, so the app is no longer found.
    PackageManager::SetService(nullptr);
    EXPECT_FALSE(PackageManager::Service().HasLaunchIntent("com.example.partner"));
}

}  // namespace
}  // namespace Platform::Device
