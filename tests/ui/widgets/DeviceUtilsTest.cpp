/*
 * Checks the helpers that ask whether an app is installed and that make the device vibrate, by
 * putting scripted services behind the platform's package manager and vibrator. Each test sets a
 * service, calls the helper and compares the recorded calls or log lines. With no service set, the
 * desktop behaviour answers instead: a list file in the data folder for apps and a log line for
 * vibrations. The services are shared static state, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/device/PackageManager.h"
#include "platform/device/Vibrator.h"
#include "support/HeadlessEngine.h"
#include "ui/widgets/AndroidUtils.h"
#include "ui/widgets/Vibration.h"

namespace WidgetTesting {
namespace {

using Platform::LogType;
using Strings = std::vector<std::string>;

// Knows a single package; with fail set it throws for whatever name it is asked about.
class ScriptedPackages : public Platform::Device::IPackageManager {
public:
    bool HasLaunchIntent(std::string_view packageName) override {
        if (fail) throw Platform::InvalidOperationException("no activity");
        return packageName == "com.example.partner";
    }
    bool fail = false;
};

class DeviceUtilsTest : public Platform::Testing::EngineTest {
protected:
    // Clearing comes before the base teardown, so that no later test meets a service left over
    // from this one.
    void TearDown() override {
        Platform::Device::PackageManager::SetService(nullptr);
        Platform::Device::Vibrator::SetService(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(DeviceUtilsTest, AnAppIsInstalledWhenItHasALaunchIntent) {
    auto packages = std::make_shared<ScriptedPackages>();
    Platform::Device::PackageManager::SetService(packages);
    EXPECT_TRUE(OrvaneFramework::AndroidUtils::IsAppInstalled("com.example.partner"));
    EXPECT_EQ(log().Messages(LogType::Log), Strings{});

    EXPECT_FALSE(OrvaneFramework::AndroidUtils::IsAppInstalled("com.example.other"));
    EXPECT_EQ(log().Messages(LogType::Log), Strings{"com.example.other not installed"});
}

TEST_F(DeviceUtilsTest, AFailingPlatformAnswersFalseAfterTheExceptionLine) {
    auto packages = std::make_shared<ScriptedPackages>();
    packages->fail = true;
    Platform::Device::PackageManager::SetService(packages);
    EXPECT_FALSE(OrvaneFramework::AndroidUtils::IsAppInstalled("com.example.partner"));
    // The exception's message follows the word "exception" without a separator. The failure then
    // counts as not installed, which adds the second line.
    EXPECT_EQ(log().Messages(LogType::Log), (Strings{"exceptionno activity", "com.example.partner not installed"}));
}

TEST_F(DeviceUtilsTest, OnTheDesktopTheDataFolderListsTheApps) {
    // No list has been written yet, so the answer is false; the same question after the write must
    // see the new file.
    EXPECT_FALSE(OrvaneFramework::AndroidUtils::IsAppInstalled("com.example.partner"));
    std::filesystem::create_directories(headless().dataFolder());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(headless().dataFolder() / Platform::Device::DesktopPackageManager::kFileName)
        << "com.example.partner\n";
    EXPECT_TRUE(OrvaneFramework::AndroidUtils::IsAppInstalled("com.example.partner"));
}

class RecordingVibrator : public Platform::Device::IVibrator {
public:
    void Vibrate(std::int64_t milliseconds) override {
        // Recorded before the throw, so a call that fails still appears in the list.
        calls.push_back(std::to_string(milliseconds));
        if (fail) throw Platform::InvalidOperationException("no vibrator");
    }
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override {
        // Keeps the number of durations and the repeat index, not the durations: four entries
        // repeated from index 1 give "4 durations from 1".
        calls.push_back(std::to_string(pattern.size()) + " durations from " + std::to_string(repeat));
        if (fail) throw Platform::InvalidOperationException("no vibrator");
    }
    void Cancel() override { calls.push_back("cancel"); }
    Strings calls;
    bool fail = false;
};

TEST_F(DeviceUtilsTest, VibrationsReachTheVibratorAndItsFailuresAreSwallowed) {
    auto vibrator = std::make_shared<RecordingVibrator>();
    Platform::Device::Vibrator::SetService(vibrator);
    const std::int64_t pattern[] = {0, 200, 100, 200};
    OrvaneFramework::Vibration::Vibrate(40);
    OrvaneFramework::Vibration::Vibrate(pattern, 1);
    // The service shares this object, so the flag affects the calls that follow without setting
    // the service again.
    vibrator->fail = true;
    EXPECT_NO_THROW(OrvaneFramework::Vibration::Vibrate(40));
    EXPECT_NO_THROW(OrvaneFramework::Vibration::Vibrate(pattern, -1));
    EXPECT_EQ(vibrator->calls, (Strings{"40", "4 durations from 1", "40", "4 durations from -1"}));

    // Without a service the desktop vibrator takes over, which reports the duration in the log; a
    // duration of 0 must not throw either.
    Platform::Device::Vibrator::SetService(nullptr);
    EXPECT_NO_THROW(OrvaneFramework::Vibration::Vibrate(0));
    OrvaneFramework::Vibration::Vibrate(15);
    EXPECT_TRUE(log().Contains(LogType::Log, "Vibrate 15 ms"));
}

}  // namespace
}  // namespace WidgetTesting
