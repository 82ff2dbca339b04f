/*
 * Checks that settings survive a trip through the SQLite file, and what happens when that file is
 * damaged or locked. SettingsStore keeps changes in memory until Save() writes them; PlayerPrefs
 * is the static way to the running engine's store, which uses a file only with persistentSettings
 * on. Where a test writes and then reads back, an inner block closes the first store before
 * another opens the file.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/engine/PlayerPrefs.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public EngineTest {
protected:
    fs::path File() { return headless().dataFolder() / "settings.db"; }
};

TEST_F(SettingsTest, SavedValuesReadBackAfterReopeningTheFile) {
    {
        auto store = SettingsStore::Open(File());
        store->SetInt("level", 7);
        store->SetFloat("volume", 0.35f);
        store->SetString("name", "ünïcode ' \" ; DROP TABLE settings; --");
        store->SetString("unsaved later", "x");
        store->DeleteKey("never there");
        EXPECT_TRUE(store->Save());
        // Set after the save and not saved again: closing the store drops these two changes, so
        // level reads 7 and the string reads x.
        store->SetString("unsaved later", "changed after the save");
        store->SetInt("level", 8);
    }
    auto store = SettingsStore::Open(File());
    EXPECT_EQ(store->GetInt("level"), 7);
    EXPECT_FLOAT_EQ(store->GetFloat("volume"), 0.35f);
    EXPECT_EQ(store->GetString("name"), "ünïcode ' \" ; DROP TABLE settings; --");
    EXPECT_EQ(store->GetString("unsaved later"), "x");
    EXPECT_EQ(store->GetInt("name", -1), -1) << "another kind reads as the default";
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");

    store->DeleteKey("volume");
    store->Save();
    store->DeleteAll();
    // Follows DeleteAll with no save in between, so one Save() must write the wipe and still keep
    // this key.
    store->SetInt("fresh", 1);
    EXPECT_FALSE(store->HasKey("level"));
    store->Save();
    store = SettingsStore::Open(File());
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetInt("fresh"), 1);
    EXPECT_TRUE(log().Entries().empty());
}

TEST_F(SettingsTest, OddValuesSurviveTheFile) {
    // The length 12 (6 + 1 + 5) is passed because a plain C string would end at the NUL, after 6
    // characters.
    const std::string withNul("before\0after", 12);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    {
        auto store = SettingsStore::Open(File());
        // SQLite stores a bound NaN as NULL, so a plain real column would lose this value.
        store->SetFloat("nan", nan);
        store->SetFloat("inf", -inf);
        store->SetInt("min", std::numeric_limits<int>::min());
        store->SetString("nul", withNul);
        store->SetString(withNul, "key with a nul");
        store->SetString("", "empty key");
        ASSERT_TRUE(store->Save());
    }
    auto store = SettingsStore::Open(File());
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("inf"), -inf);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString(withNul), "key with a nul");
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_TRUE(log().Entries().empty());
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideAndTheGameStartsWithEmptySettings) {
    fs::create_directories(File().parent_path());
    // The second run finds .damaged-1 taken and must move on to .damaged-2 instead of overwriting
    // it. It also starts by replacing the good file left by the first run with garbage.
    for (int run = 1; run <= 2; ++run) {
        {
            std::ofstream garbage(File(), std::ios::binary | std::ios::trunc);
            garbage << "this is not a database, just some bytes that happen to be here....................";
        }
        HeadlessOptions options;
        options.engine.persistentSettings = true;
        options.engine.dataFolder = headless().dataFolder();
        HeadlessEngine game(options);
        EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
        PlayerPrefs::SetInt("after", run);
        PlayerPrefs::Save();
        game.Frame();
        const fs::path aside = File().string() + ".damaged-" + std::to_string(run);
        EXPECT_TRUE(fs::exists(aside)) << aside;
        ASSERT_EQ(game.log().Count(LogType::Error), 1u);
        EXPECT_NE(game.log().Messages(LogType::Error)[0].find("settings.db.damaged-" + std::to_string(run)),
                  std::string::npos);
    }
    EXPECT_EQ(SettingsStore::Open(File())->GetInt("after"), 2);
}

TEST_F(SettingsTest, AFileAnotherRunIsSavingIsWaitedForNotSetAside) {
    {
        auto store = SettingsStore::Open(File());
        store->SetInt("level", 9);
        ASSERT_TRUE(store->Save());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Holds the file locked, as a save in another process would. Open() must wait for the commit
    // instead of taking the busy file for a damaged one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The commit needs its own thread because Open() blocks this one while it waits.
    std::thread saver([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    auto store = SettingsStore::Open(File());
    saver.join();
    sqlite3_close(other);
    EXPECT_EQ(store->GetInt("level"), 9);
    EXPECT_FALSE(fs::exists(File().string() + ".damaged-1"));
    EXPECT_TRUE(log().Entries().empty());
}

TEST(Settings, TheEngineSavesAtQuitAndInMemoryStoresWriteNothing) {
    HeadlessEngine first;
    const fs::path file = first.dataFolder() / "settings.db";
    PlayerPrefs::SetString("kept", "in memory");
    PlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(file));

    HeadlessOptions options;
    options.engine.persistentSettings = true;
    // Both engines share the folder, so the same path shows no file from the first and a file from
    // the second.
    options.engine.dataFolder = first.dataFolder();
    {
        HeadlessEngine game(options);
        PlayerPrefs::SetString("kept", "saved at quit");
        // There is no PlayerPrefs::Save() here: the value must reach the file through quitting and
        // the engine's shutdown, and is read only after the block has ended.
        Application::Quit();
        EXPECT_TRUE(game.engine().quitRequested());
    }
    EXPECT_EQ(SettingsStore::Open(file)->GetString("kept"), "saved at quit");
}

}  // namespace
}  // namespace Platform::Testing
