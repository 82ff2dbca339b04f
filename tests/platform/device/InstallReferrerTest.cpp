/*
 * Exercises the desktop install referrer service, which answers from a JSON file in the engine's
 * data folder. The fixture writes that file, and the first two tests pass its path straight to the
 * static Read, comparing whole answers for usable input and the start of the error text for
 * unusable input. The last test goes through the process-wide service instead, where Fetch reports
 * through an event raised on another thread, so the answers are gathered under a mutex and waited
 * for.
 */
#include "platform/device/InstallReferrer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/HeadlessEngine.h"
#include "support/Wait.h"

namespace Platform::Device {
namespace {

class InstallReferrerTest : public Testing::EngineTest {
protected:
    std::filesystem::path File() { return headless().dataFolder() / DesktopInstallReferrerService::kFileName; }
    // The folder is made first because an ofstream does not create missing directories and would
    // fail without a word. The temporary stream closes at the end of its statement, so the text is
    // on disk before a test calls Read.
    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(headless().dataFolder());
        std::ofstream(File(), std::ios::binary) << text;
    }
};

TEST_F(InstallReferrerTest, TheDesktopAnswerComesFromTheFileInTheDataFolder) {
    const DateTime epoch = DateTime::UnixEpoch();
    // With no file written yet, the answer is an empty referrer with both times at the Unix epoch,
    // not an error.
    EXPECT_EQ(DesktopInstallReferrerService::Read(File()),
              (InstallReferrerInfo{.installTime = epoch, .referrerClickTime = epoch}));

    // Times are Unix seconds: 1704067200 is midnight UTC on 1 January 2024, and 1704067260 is one
    // minute later. The unknown key "other" must not spoil the answer.
    WriteFile(R"({"referrer": "utm_source=partner&utm_medium=banner", "referrerClickTime": 1704067200,
                  "installTime": 1704067260, "other": true})");
    EXPECT_EQ(DesktopInstallReferrerService::Read(File()),
              (InstallReferrerInfo{.referrer = "utm_source=partner&utm_medium=banner",
                                   .installTime = DateTime(2024, 1, 1, 0, 1, 0, DateTimeKind::Utc),
                                   .referrerClickTime = DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc)}));

    WriteFile(R"({"referrer": "utm_source=partner"})");
    EXPECT_EQ(
        DesktopInstallReferrerService::Read(File()),
        (InstallReferrerInfo{.referrer = "utm_source=partner", .installTime = epoch, .referrerClickTime = epoch}));
}

TEST_F(InstallReferrerTest, AFileThatDoesNotReadIsAnErrorAnswer) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{\"referrer\": ", "install-referrer.json cannot be read: Invalid JSON"},
        {R"({"referrer": 5})", "install-referrer.json cannot be read: referrer: expected a string"},
        {R"(["utm_source=partner"])", "install-referrer.json cannot be read: "},
        {R"({"referrer": "x", "installTime": 999999999999999})", "install-referrer.json cannot be read: "},
        {std::string(70 * 1024, ' '), "install-referrer.json cannot be read: it is larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        WriteFile(c.text);
        const InstallReferrerInfo info = DesktopInstallReferrerService::Read(File());
        // Only the first 40 characters are printed, since the last case is 71680 bytes of spaces.
        EXPECT_TRUE(info.isException) << c.text.substr(0, 40);
        EXPECT_TRUE(info.referrer.empty());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Cases whose expected text stops at "read: " leave the reason open.
        EXPECT_EQ(info.error.rfind(c.error, 0), 0u) << info.error;
    }
    // A directory under the file's name must also give an error. The file goes first because
    // create_directories cannot replace a regular file.
    std::filesystem::remove(File());
    std::filesystem::create_directories(File());
    EXPECT_FALSE(DesktopInstallReferrerService::Read(File()).error.empty());
}

TEST_F(InstallReferrerTest, EveryFetchIsAnsweredOnTheServicesOwnThread) {
    WriteFile(R"({"referrer": "utm_source=partner"})");
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> answers;
    {
        // The process's service is the desktop one on the engine's data folder.
        IInstallReferrerService& service = InstallReferrer::Service();
        const auto token = service.ReferrerInfoCollected.Add([&](const InstallReferrerInfo& info) {
            std::lock_guard lock(mutex);
            answers.emplace_back(info.referrer, std::this_thread::get_id());
        });
        service.Fetch();
        service.Fetch();
        // The predicate takes the lock because the service's thread may be appending at that
        // moment. Two calls to Fetch must give two answers, even though the second may come before
        // the first is answered.
        ASSERT_TRUE(Testing::WaitUntil([&] {
            std::lock_guard lock(mutex);
            return answers.size() == 2;
        }));
        // The handler captures locals by reference, so it is removed before they go, and while the
        // service reference is still good. The block then ends, leaving nothing to use that
        // reference after the reset.
        service.ReferrerInfoCollected.Remove(token);
        InstallReferrer::SetService(nullptr);
    }
    for (const auto& [referrer, thread] : answers) {
        EXPECT_EQ(referrer, "utm_source=partner");
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

}  // namespace
}  // namespace Platform::Device
