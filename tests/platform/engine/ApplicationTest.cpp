/*
 * Tests the engine's static application services against a headless engine: opening addresses,
 * device and advertising ids, language and platform, quitting, the device clock and input. The
 * static calls carry no engine argument and answer for the engine made last, which the tests with
 * several engines depend on. Much of the state changes only when a frame runs, so the tests queue
 * a request or an input, run a frame and then look. The id tests also work on the files in the
 * data folder, where ids are stored between engines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class ApplicationTest : public EngineTest {};

TEST_F(ApplicationTest, OpenUrlHandsOnOnlyWebAddresses) {
    // The scheme is matched without regard to case, and it must be followed by two slashes and a
    // host. Spaces and line breaks are refused anywhere in the address, as is an empty string.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/user?id=1&titleId=2", true},
        {"HTTP://example.com", true},
        {"http://", false},
        {"https:/example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        Application::OpenURL(c.url);
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(openedUrls(), expected);
    // Each refusal logs exactly one error: ten addresses, two of them opened, leave eight.
    EXPECT_EQ(log().Count(LogType::Error), std::size(cases) - expected.size());
    EXPECT_EQ(log().Messages(LogType::Error)[2],
              "OpenURL opens only well-formed http and https addresses; refused one with the scheme 'file'");
}

TEST_F(ApplicationTest, IdentifiersAreStablePerDataFolder) {
    const std::string device = SystemInfo::deviceUniqueIdentifier();
    // 36 characters is the length of a UUID in text form: 32 hex digits and four hyphens.
    EXPECT_EQ(device.size(), 36u);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), device);

    std::vector<std::string> answers;
    EXPECT_TRUE(Application::RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool tracking, const std::string& error) {
            answers.push_back(id + (tracking ? " tracking" : "") + error);
        }));
    EXPECT_TRUE(answers.empty()) << "the answer comes in a later frame";
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    // Cuts off the tracking mark or error text that the callback appended after the id.
    const std::string advertising = answers[0].substr(0, 36);
    EXPECT_NE(advertising, device);

    // A second engine on the same folder gives the same id, so the id belongs to the folder and
    // not to the engine. The third engine has a folder of its own and so another id.
    HeadlessOptions sameFolder;
    sameFolder.engine.dataFolder = headless().dataFolder();
    HeadlessEngine again(sameFolder);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), device);
    HeadlessEngine other;
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), device);
}

TEST_F(ApplicationTest, ADamagedIdFileGetsANewId) {
    const std::filesystem::path file = headless().dataFolder() / "device-id";
    // Two of these are exactly 36 characters long, the zero bytes and the hex digits with
    // misplaced hyphens, so a check of the length alone would accept them.
    const std::string damaged[] = {"", "not an id", std::string(36, '\0'), "0123456789abcdef-0123-4567-89ab-0123",
                                   std::string(100000, 'f')};
    for (const std::string& content : damaged) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        const std::string id = SystemInfo::deviceUniqueIdentifier();
        EXPECT_EQ(id.size(), 36u);
        // For the 100000-character file this also catches an id made by cutting off its first 36
        // characters.
        EXPECT_NE(id, content.substr(0, 36));
        EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id) << "kept once made";
    }
}

TEST_F(ApplicationTest, IdFilesAreReadableByTheirOwnerOnly) {
    namespace fs = std::filesystem;
    constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
    const fs::path folder = headless().dataFolder();
    SystemInfo::deviceUniqueIdentifier();
    Application::RequestAdvertisingIdentifierAsync([](const std::string&, bool, const std::string&) {});
    // The advertising request is answered in a later frame, so one is run before its file is
    // inspected.
    Frame();
    for (const char* name : {"device-id", "advertising-id"}) {
        // The mask keeps just the permission bits, and the comparison is exact, so one extra bit
        // for group or others fails it.
        EXPECT_EQ(fs::status(folder / name).permissions() & fs::perms::all, kOwnerOnly) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "device-id.tmp"));

    // A file an earlier run left open to everyone keeps its id and is closed.
    const std::string kept = "0123abcd-0123-4567-89ab-0123456789ab";
    std::ofstream(folder / "device-id", std::ios::trunc) << kept << '\n';
    fs::permissions(folder / "device-id", kOwnerOnly | fs::perms::group_read | fs::perms::others_read);
    // This engine already gave an id above, so getting the new content back shows that the file is
    // read again and not a remembered value. The line break after the id is accepted.
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), kept);
    EXPECT_EQ(fs::status(folder / "device-id").permissions() & fs::perms::all, kOwnerOnly);
}

TEST(Application, LanguagesComeFromLocaleNames) {
    // Any encoding after the dot is ignored, and the region decides only between the two Chinese
    // scripts here. "C" counts as English, whereas an empty or unlisted name is Unknown.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"uk_UA", SystemLanguage::Ukrainian},
        {"pt_BR.utf8", SystemLanguage::Portuguese},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"nb_NO", SystemLanguage::Norwegian},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;

    HeadlessOptions options;
    options.engine.systemLanguage = SystemLanguage::German;
    options.engine.platform = RuntimePlatform::Android;
    HeadlessEngine headless(options);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::identifier(), "com.example.tower");
    EXPECT_EQ(Application::persistentDataPath(), headless.dataFolder().string());

    options.engine.platform = RuntimePlatform::LinuxEditor;
    // Built while the Android engine is still alive; the static calls now answer for this one.
    HeadlessEngine editor(options);
    EXPECT_TRUE(Application::isEditor());
    EXPECT_FALSE(Application::isMobilePlatform());
}

TEST_F(ApplicationTest, QuitReachesTheBehavioursAtTheEndOfTheFrame) {
    struct Quitter : Behaviour {
        std::vector<std::string>* trace = nullptr;
        void Update() override {
            // Quit only asks. The frame still goes through LateUpdate, and OnApplicationQuit comes
            // after it, which gives the order asked, late, quit.
            Application::Quit();
            trace->push_back("asked");
        }
        void LateUpdate() override { trace->push_back("late"); }
        void OnApplicationQuit() override { trace->push_back("quit"); }
    };
    std::vector<std::string> trace;
    GameObject::Create("quitter")->AddComponent<Quitter>()->trace = &trace;
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"asked", "late", "quit"}));
    EXPECT_TRUE(engine().quitRequested());
    // The behaviour writes to the local trace, and the fixture's engine lives longer than that. It
    // is destroyed, with a frame to carry that out, before the vector goes.
    Object::Destroy(GameObject::Find("quitter"));
    Frame();
}

TEST_F(ApplicationTest, TheDeviceClockMovesWithTheFrames) {
    const auto start = DeviceClock::UnixMilliseconds();
    Frames(3, 0.5f);
    // Three frames of 0.5 seconds make 1500 milliseconds.
    EXPECT_EQ(DeviceClock::UnixMilliseconds() - start, 1500);
    headless().deviceClock().Set(0);
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime::UnixEpoch());
}

TEST_F(ApplicationTest, KeysPressedBetweenFramesAreDownForOneFrame) {
    headless().PressKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A press and release between two frames are both reported in the next one, so a quick tap is
    // not lost. The key is no longer held by then, so GetKey is false.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
    // The pointer acts as mouse button 0, and its position is reported with z at 0. Down lasts one
    // frame, after which the button is merely held until PointerUp takes effect in a later frame.
    headless().PointerDown({10, 20});
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0)) << "held";
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    headless().PointerUp();
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace Platform::Testing
