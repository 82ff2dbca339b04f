/*
 * Boots whole applications from a temporary resource folder and checks what the boot object
 * raises, and when. The fixture writes a boot configuration and a manifest before the engine
 * starts, BootUp reads them, and the scripted module's start promise decides when the application
 * becomes ready. From then on the tests send pause, focus and quit signals through the engine and
 * step frames. Two records are compared: hooks, filled by the boot's overridden methods, and
 * events, filled by handlers on its public events.
 */
#include "core/app/AppBoot.h"

#include "AppTestSupport.h"
#include "support/PromiseExpectations.h"

#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

namespace AppTesting {

// A manifest of two slots: the timer and a scripted module.
class BootTestManifest : public BaseModuleManifest {
public:
    // The field names have to match the "timer" and "first" keys in kManifest, and they are
    // repeated in Slots and in the describe macro below.
    ModuleLink timer, first;

protected:
    // Pairs each link with the interface its module must implement. The pointers lead into this
    // object, so the slots are good only as long as the manifest lives.
    std::vector<ModuleSlot> Slots() const override {
        return {{"timer", &timer, &ModuleRegistry::Interface<ITimer>()},
                {"first", &first, &ModuleRegistry::Interface<IFirst>()}};
    }
};
BOOST_DESCRIBE_STRUCT(BootTestManifest, (), (timer, first))
TOWER_ASSET_CLASS(AppTesting::BootTestManifest)

class BootApp : public App<BootApp> {};

class TestBoot : public AppBoot<BootApp> {
public:
    std::vector<std::string> hooks;

protected:
    void OnAppInitialized() override { hooks.push_back("initialized"); }
    void OnAppPaused() override { hooks.push_back("paused"); }
    void OnAppResumed() override { hooks.push_back("resumed"); }
    void OnAppFocusChanged(bool focused) override { hooks.push_back(focused ? "focused" : "unfocused"); }
    // std::to_string writes six decimals, so a progress of one half is recorded as "progress
    // 0.500000".
    void OnLoadingProgressChanged(float progress) override { hooks.push_back("progress " + std::to_string(progress)); }
};

// A scene boot whose main scene the engine does not know.
class MissingSceneBoot : public AppSceneBoot<BootApp> {
public:
    // Set in the constructor, so the link is in place before any boot step can read it.
    MissingSceneBoot() { mainScene = SceneLink("Scenes/Missing"); }
    int mainScenesLoaded = 0;

protected:
    void OnMainSceneLoaded() override { ++mainScenesLoaded; }
};

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kManifest = R"({"$type": "BootTestManifest",
    "timer": {"implementationType": "OrvaneFramework::CoroutineTimer", "interfaceType": "OrvaneFramework::ITimer"},
    "first": {"implementationType": "AppTesting::First", "interfaceType": "AppTesting::IFirst"}})";

// Boots from a resource folder of its own: a boot configuration naming `manifestPath`, and the test manifest.
class AppBootTest : public AppTest {
protected:
    // Runs while the engine is being set up, so the files exist before anything is loaded. The
    // process id and test name in the folder name keep tests that run in parallel apart.
    Platform::Testing::HeadlessOptions Options() override {
        assets =
            std::filesystem::temp_directory_path() / ("tower-boot-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets / "Resources" / "Configs");
        // Both writeBootConfig and manifestPath are read here, so a derived fixture has to set
        // them before it calls this method.
        if (writeBootConfig) {
            std::ofstream(assets / "Resources" / "Configs" / "BootConfig.json")
                << R"({"$type": "BootConfig", "buildNumber": 7, "modulesManifest": {"Path": ")" << manifestPath
                << R"("}})";
        }
        // The temporary stream closes at the end of the statement, which flushes the manifest to
        // disk before the engine is given the folder.
        std::ofstream(assets / "Resources" / "TestManifest.json") << kManifest;
        Platform::Testing::HeadlessOptions options;
        options.engine.assetsFolder = assets;
        return options;
    }
    // The base fixture shuts down first, so the folder is removed only when the run that reads
    // from it is over.
    void TearDown() override {
        AppTest::TearDown();
        std::filesystem::remove_all(assets);
    }
    // Boots with the scripted module's start still pending.
    TestBoot* BootPending() {
        // Has to be set before BootUp, because the module's start is asked for during the boot.
        // Until a test resolves the promise, the application stays short of ready.
        Script::Get().pendingStarts["First"] = start;
        booted = AppBoot<>::BootUp<TestBoot>();
        return Platform::GameObject::Find("TestBoot")->GetComponent<TestBoot>();
    }
    // Boots and lets the application become ready; the event journal starts empty.
    TestBoot* BootReady() {
        TestBoot* boot = BootPending();
        start.Resolve();
        // Drops the progress and initialized entries of the boot itself, so a test sees only the
        // hooks it causes.
        boot->hooks.clear();
        for (auto* event : {&boot->OnPaused(), &boot->OnResumed()}) {
            const std::string name = event == &boot->OnPaused() ? "OnPaused" : "OnResumed";
            event->Add([this, name] { events.push_back(name); });
        }
        boot->OnFocused().Add(
            [this](bool focused) { events.push_back(focused ? "OnFocused(true)" : "OnFocused(false)"); });
        return boot;
    }

    std::filesystem::path assets;
    bool writeBootConfig = true;
    std::string manifestPath = "TestManifest";
    Promise<> start = Promise<>::Create();
    IPromise<> booted;
    Strings events;
};

TEST_F(AppBootTest, BootUpMakesOneKeptBootObjectAndResolvesOnceTheApplicationIsReady) {
    Strings order;
    // Registered before any application exists, and it still runs ahead of the boot's own
    // OnInitialized event.
    App<>::WaitForState(AppState::ModulesInitialized, [&] { order.push_back("waiting action"); });
    TestBoot* boot = BootPending();
    boot->OnInitialized().Add([&] { order.push_back("OnInitialized"); });
    EXPECT_PENDING(booted);
    EXPECT_EQ(BootConfig::Main().buildNumber, 7);
    ASSERT_NE(App<>::Core(), nullptr);
    EXPECT_EQ(App<>::Core()->Boot(), boot);
    start.Resolve();
    EXPECT_RESOLVED(booted);
    EXPECT_EQ(order, (Strings{"waiting action", "OnInitialized"}));
    // With two modules the progress is reported as 0 and then one half. No closing 1 is reported,
    // since readiness is told by the initialized hook.
    EXPECT_EQ(boot->hooks, (Strings{"progress 0.000000", "progress 0.500000", "initialized"}));

    // Loading another scene would take an ordinary object away. The boot object has to be the same
    // one afterwards, and still the only one.
    Platform::SceneManager::Register("Other", [] {});
    Platform::SceneManager::LoadScene("Other");
    Frame();
    EXPECT_EQ(Platform::GameObject::Find("TestBoot"), boot->gameObject());
    EXPECT_EQ(Platform::Object::FindObjectsOfType<TestBoot>().size(), 1u);
    Platform::SceneManager::Unregister("Other");
}

TEST_F(AppBootTest, TheReadyEventMayRestartTheApplicationAtOnce) {
    TestBoot* boot = BootPending();
    IPromise<> restarted;
    bool asked = false;
    boot->OnInitialized().Add([&] {
        // The restarted application raises OnInitialized again. The flag lets only the first call
        // restart, otherwise the handler would restart without end.
        if (std::exchange(asked, true)) return;
        restarted = boot->Restart();
    });
    // The handler runs inside this call, so restarted is already set on the next line. The
    // module's start promise is resolved by now, and the second run becomes ready without another
    // frame.
    start.Resolve();
    ASSERT_TRUE(restarted);
    EXPECT_RESOLVED(restarted);
    EXPECT_TRUE(App<>::Initialized());
    EXPECT_EQ(Journal("start "), (Strings{"First", "First"}));
}

TEST_F(AppBootTest, BootUpResolvesWhenTheApplicationIsReadyWithinTheBootItself) {
    // No start is held back here, so the promise is already resolved when BootUp returns it.
    const auto ready = AppBoot<>::BootUp<TestBoot>();
    EXPECT_RESOLVED(ready);
    EXPECT_NE(dynamic_cast<CoroutineTimer*>(App<>::Core()->Timer()), nullptr);
}

TEST_F(AppBootTest, ASceneBootGoesOnWhenTheEngineCanNeitherLoadNorUnloadItsMainScene) {
    EXPECT_RESOLVED(AppBoot<>::BootUp<MissingSceneBoot>());
    auto* boot = Platform::GameObject::Find("MissingSceneBoot")->GetComponent<MissingSceneBoot>();
    EXPECT_EQ(boot->mainScenesLoaded, 1);
    const auto restarted = boot->Restart();
    // Gives the restart up to three frames and stops early once it settles, so a restart that
    // hangs fails the check below instead of blocking the run.
    for (int frame = 0; frame < 3 && restarted.CurrentState() == PromiseState::Pending; ++frame) Frame();
    EXPECT_RESOLVED(restarted);
    EXPECT_EQ(boot->mainScenesLoaded, 2);
}

class AppBootWithoutManifestTest : public AppBootTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        // Goes into the configuration as the quoted text "null", not as a JSON null. It is a path
        // with no manifest behind it, which is why the error line ends in that word.
        manifestPath = "null";
        return AppBootTest::Options();
    }
};

TEST_F(AppBootWithoutManifestTest, WritesBothLinesCreatesNothingAndRejectsTheBoot) {
    const auto ready = AppBoot<>::BootUp<TestBoot>();
    // Needed beside the Catch below: had the boot resolved, the handler would not run and its
    // checks would be skipped without a sign.
    EXPECT_REJECTED(ready);
    ready.Catch([](const std::exception_ptr& e) {
        EXPECT_TRUE(Platform::IsKind(e, Platform::ExceptionKind::InvalidOperation));
        EXPECT_EQ(TestSupport::MessageOf(e), "Setup is invalid.");
    });
    EXPECT_EQ(log().Messages(Platform::LogType::Error),
              (Strings{"ModuleManifest not found: null", "Setup is invalid."}));
    EXPECT_EQ(App<>::Core(), nullptr);
}

class AppBootWithoutConfigTest : public AppBootTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        writeBootConfig = false;
        return AppBootTest::Options();
    }
};

TEST_F(AppBootWithoutConfigTest, RejectsTheBootWithTheFileNotFoundError) {
    const auto ready = AppBoot<>::BootUp<TestBoot>();
    EXPECT_REJECTED(ready);
    const std::string message = "BootConfig not found! Should be at Resources/Configs/BootConfig";
    ready.Catch([&](const std::exception_ptr& e) {
        EXPECT_TRUE(Platform::IsKind(e, Platform::ExceptionKind::FileNotFound));
        EXPECT_EQ(TestSupport::MessageOf(e), message);
    });
    // The same failure also reaches the engine log as an exception, with the exception's type name
    // in front of the message.
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception, "FileNotFoundException: " + message));
    EXPECT_EQ(App<>::Core(), nullptr);
}

TEST_F(AppBootTest, NothingIsRaisedBeforeTheApplicationIsReady) {
    TestBoot* boot = BootPending();
    boot->OnPaused().Add([&] { events.push_back("OnPaused"); });
    boot->OnResumed().Add([&] { events.push_back("OnResumed"); });
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    engine().SendApplicationFocus(false);
    // A resume is raised only at the end of a frame, so frames must pass before its absence proves
    // anything.
    Frames(2);
    EXPECT_EQ(events, Strings{});
}

TEST_F(AppBootTest, ResumeAndFocusGainedAreRaisedAtTheEndOfTheNextFramePauseAndFocusLostAtOnce) {
    TestBoot* boot = BootReady();
    engine().SendApplicationPause(true);
    EXPECT_EQ(events, Strings{"OnPaused"});
    engine().SendApplicationPause(false);
    engine().SendApplicationFocus(true);
    // The resume and the focus gain have both been sent, but neither is raised until the frame
    // ends. They then come out in the order they were sent.
    EXPECT_EQ(events, Strings{"OnPaused"});
    Frame();
    EXPECT_EQ(events, (Strings{"OnPaused", "OnResumed", "OnFocused(true)"}));
    engine().SendApplicationFocus(false);
    EXPECT_EQ(events.back(), "OnFocused(false)");
    EXPECT_EQ(boot->hooks, (Strings{"paused", "resumed", "focused", "unfocused"}));
}

TEST_F(AppBootTest, AnIgnoredPauseAndItsResumeRaiseNothingAndTheFlagClearsAfterTheResume) {
    TestBoot* boot = BootReady();
    boot->IgnoreNextPauseEvent();
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    Frame();
    EXPECT_EQ(events, Strings{});
    // No time limit is involved here: the flag was cleared by the resume that belonged to the
    // ignored pause, so this second pause counts.
    engine().SendApplicationPause(true);
    EXPECT_EQ(events, Strings{"OnPaused"});
}

TEST_F(AppBootTest, TheIgnoreFlagClearsAfterOneSecondOfGameTime) {
    TestBoot* boot = BootReady();
    boot->IgnoreNextPauseEvent();
    // No resume follows the pause in this test, so only elapsed time can clear the flag. After 30
    // frames it still holds and after 70 it is gone, which means a changed frame length could move
    // the one second limit out of that range.
    Frames(30);
    engine().SendApplicationPause(true);
    EXPECT_EQ(events, Strings{});
    Frames(40);
    engine().SendApplicationPause(true);
    EXPECT_EQ(events, Strings{"OnPaused"});
}

TEST_F(AppBootTest, QuitRaisesOnPausedOnceEvenWhenPausesAreIgnored) {
    TestBoot* boot = BootReady();
    boot->IgnoreNextPauseEvent();
    Platform::Application::Quit();
    Frame();
    // The ignore flag is still set when the application quits, yet the pause is raised, and just
    // once, both as event and as hook.
    EXPECT_EQ(events, Strings{"OnPaused"});
    EXPECT_EQ(boot->hooks, Strings{"paused"});
}

}  // namespace
}  // namespace AppTesting
