// The consent provider over the real consent window, and the login module's start behind it: runs of a headless
// engine on one data folder (stored settings on disk), so that what a run keeps is there at the next start.

#include "monetization/privacy/PrivacyPolicyProvider.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cloud/PlayfabAuthManager.h"
#include "core/app/App.h"
#include "core/app/ModuleLink.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/ResourcesManager.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/PromiseExpectations.h"
#include "support/ScriptedNetworkManager.h"
#include "support/UiTest.h"
#include "ui/stock/PrivacyPolicyWindow.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)

namespace OrvaneFramework {
namespace {

using Strings = std::vector<std::string>;

class ConsentApp : public App<ConsentApp> {};

// A link with a template copies it, as the manifest does (the windows manager's root canvases).
class RunModules : public TestSupport::ListModuleFactory {
public:
    MadeModule CreateModule(const ModuleLink& link) override { return link.CreateModule(); }
};

constexpr const char* kPrivacyConfig = "Tests/PrivacyPolicyConfig";
constexpr const char* kLoginConfig = "Tests/PlayfabConfig";
constexpr std::string_view kAccepted = PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY;

// A test edits the configurations, calls Run, lets frames pass with Settle, then reads the window,
// the log and the stored setting. Each Run ends the one before it, so a reference from provider()
// or window() must not be kept across it.
class PrivacyConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep runs in parallel processes from sharing a
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("tower-consent-" + std::to_string(::getpid()) + "-" + test->name());
        // A folder left by an earlier process with the same id could hold an acceptance and hide
        // the window.
        std::filesystem::remove_all(folder);
        privacy.privacyLink = "https://example.org/privacy";
        privacy.termsOfServiceLink = "https://example.org/terms";
        privacy.localizationKey = "#privacy_policy";
        login.titleId = "LOCAL";
        Serve(kPrivacyConfig, &privacy);
        Serve(kLoginConfig, &login);
    }
    void TearDown() override {
        // The run ends before the backend client, the registered configurations and the folder it
        // works with are taken away.
        EndRun();
        Platform::Backend::Backend::SetClient(nullptr);
        for (const auto id : registrations_) Platform::Resources::Unregister(id);
        std::error_code ignored;
        // This overload reports through the error code and does not throw, so a folder that cannot
        // be deleted does not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }

    // The modules of a run: the windows and their services, the consent, and the login when asked for.
    RunModules Modules(bool withLogin, bool privacyConfigured = true) {
        RunModules modules;
        modules.Add<CoroutineTimer, ITimer>()
            .Add<JsonSerializator, ISerializator>()
            .Add<TestSupport::ScriptedNetworkManager, INetworkManager>()
            .Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                          ModuleConfigLink("Configs/LocalizationConfig")))
            .Add<ResourcesManager, IResourcesManager>()
            .Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                     BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
        if (withLogin) {
            modules.Add(ModuleLink::Create<ICloudAuthentication>(ModuleRegistry::Class<PlayfabAuthManager>(), {},
                                                                 ModuleConfigLink(kLoginConfig)));
        }
        // An empty config link makes the provider without its configuration. It is listed after
        // the login, which waits for it, so the start does not simply follow the order of this
        // list.
        modules.Add(ModuleLink::Create<IPrivacyPolicyProvider>(
            ModuleRegistry::Class<PrivacyPolicyProvider>(), {},
            privacyConfigured ? ModuleConfigLink(kPrivacyConfig) : ModuleConfigLink()));
        return modules;
    }

    // A new engine on the data folder and an application of the modules; its ready promise.
    IPromise<> Run(RunModules modules) {
        // The earlier engine works on the same data folder, so it is gone before the new one opens
        // it.
        EndRun();
        Platform::Testing::HeadlessOptions options;
        options.engine.dataFolder = folder;
        options.engine.persistentSettings = true;
        // Fixed, so that the run does not depend on the language of the machine.
        options.engine.systemLanguage = Platform::SystemLanguage::English;
        headless_ = std::make_unique<Platform::Testing::HeadlessEngine>(std::move(options));
        // Held in a member, so the factory outlives this call just as the logger does.
        factory_ = std::move(modules);
        // HasLine and the count of failed modules then see the lines of the current run only.
        logger.lines.clear();
        return ConsentApp::Create(nullptr, logger, factory_, false);
    }
    void EndRun() {
        // The application goes first, while the engine its modules run on still exists. With no
        // run going, resetting the empty pointer has no effect, so Run and TearDown can call this
        // without checking.
        App<>::ResetStatics();
        headless_.reset();
    }
    // Long enough for a show or hide animation to end.
    void Settle() { headless_->Frames(12, 0.125f); }

    IPrivacyPolicyProvider& provider() { return *ConsentApp::Main().GetModule<IPrivacyPolicyProvider>(); }
    PrivacyPolicyWindow& window() { return *ConsentApp::Main().WindowsManager()->GetWindow<PrivacyPolicyWindow>(); }
    // The setting as the file on disk has it now.
    std::optional<int> StoredAcceptance() const {
        // Reads the file and not PlayerPrefs, so only what was written out counts. No value means
        // that the key is absent, which is different from a stored 0.
        const auto store = Platform::SettingsStore::Open(folder / "settings.db");
        if (!store->HasKey(kAccepted)) return std::nullopt;
        return store->GetInt(kAccepted);
    }
    template <class T>
    static bool Click(const Platform::ObjectPtr<T>& control) {
        return Platform::Testing::ClickOn(control.get());
    }
    bool HasLine(const std::string& prefix) const {
        return std::any_of(logger.lines.begin(), logger.lines.end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    }

    PrivacyPolicyConfig privacy;
    PlayfabConfig login;
    std::filesystem::path folder;
    TestSupport::RecordingLogger logger;

private:
    // The configuration as it is when a run first loads it.
    template <class T>
    void Serve(const char* path, const T* asset) {
        // The lambda keeps the pointer and copies the asset on each load. A change made to the
        // fixture's member before Run therefore reaches that run, while a later one does not alter
        // the copy already loaded. The pointer leads into the fixture, so TearDown has to
        // unregister it.
        registrations_.push_back(Platform::Resources::Register(
            path, [asset] { return std::unique_ptr<Platform::Object>(std::make_unique<T>(*asset)); }));
    }

    std::vector<Platform::Resources::RegistrationId> registrations_;
    RunModules factory_;
    std::unique_ptr<Platform::Testing::HeadlessEngine> headless_;
};

TEST_F(PrivacyConsentTest, AnAcceptanceIsAskedForOnceAndKeptBeforeItIsAnswered) {
    EXPECT_RESOLVED(Run(Modules(false)));
    EXPECT_FALSE(provider().IsInCompliance());
    const IPromise<bool> consent = provider().Comply();
    Settle();
    ASSERT_TRUE(window().IsShown());
    EXPECT_EQ(window().privacyText->Text()->text(),
              ConsentApp::Main().Local()->GetText("#privacy_policy", privacy.privacyLink, privacy.termsOfServiceLink));
    // The comparison above would also pass if both sides lacked the links, so the terms link is
    // looked for in the shown text itself.
    EXPECT_NE(window().privacyText->Text()->text().find("<link=\"https://example.org/terms\">"), std::string::npos);
    EXPECT_FALSE(window().agreementToggle->IsOn());

    // Accept does nothing until the toggle is on.
    Click(window().acceptButton);
    Settle();
    EXPECT_PENDING(consent);
    // Filled inside the handler, so it holds what the file had at the moment of the answer.
    // Finding 1 there shows that the acceptance is written out before the promise settles; a read
    // after the fact could not tell.
    std::optional<int> storedWhenAnswered;
    consent.Done([&](bool accepted) {
        EXPECT_TRUE(accepted);
        storedWhenAnswered = StoredAcceptance();
    });
    EXPECT_TRUE(Click(window().agreementToggle));
    EXPECT_TRUE(Click(window().acceptButton));
    EXPECT_RESOLVED(consent);
    EXPECT_EQ(storedWhenAnswered, 1);
    // Hiding is animated, so the window is checked only after these frames.
    Settle();
    EXPECT_FALSE(window().IsShown());

    // The second start has a new engine and application, so the acceptance can only come from the
    // folder.
    EXPECT_RESOLVED(Run(Modules(false)));
    EXPECT_TRUE(provider().IsInCompliance());
    const IPromise<bool> again = provider().Comply();
    EXPECT_RESOLVED(again);
    // Gives a window the time to come up, so that its absence below means something.
    Settle();
    EXPECT_FALSE(window().IsShown());
}

TEST_F(PrivacyConsentTest, ARefusalKeepsNothingAndTheNextStartAsksAgain) {
    // With the toggle on from the start, accepting is possible at once, and the refusal below
    // comes from the deny button alone.
    privacy.enableToggleByDefault = true;
    Run(Modules(false));
    const IPromise<bool> consent = provider().Comply();
    Settle();
    EXPECT_TRUE(window().agreementToggle->IsOn());
    EXPECT_TRUE(window().acceptButton->IsInteractable());
    EXPECT_TRUE(Click(window().denyButton));
    // A refusal resolves the promise with false and does not reject it. The next check makes sure
    // that there was an answer for this handler to receive.
    consent.Done([](bool accepted) { EXPECT_FALSE(accepted); });
    EXPECT_RESOLVED(consent);
    EXPECT_EQ(StoredAcceptance(), std::nullopt);

    Run(Modules(false));
    EXPECT_FALSE(provider().IsInCompliance());
    // Pending shows that the refusal was not remembered as an answer: the question is open again.
    EXPECT_PENDING(provider().Comply());
    Settle();
    EXPECT_TRUE(window().IsShown());
}

TEST_F(PrivacyConsentTest, NoWindowWhenConsentIsNotAskedForOrWasGiven) {
    // Comply answers true in all three rows, and inCompliance tells the reasons apart. With
    // showOnLoad off and nothing stored, the provider lets the user through but does not report
    // compliance. With a stored value it does, even for 0, because the key's presence counts and
    // not its number.
    const struct {
        const char* name;
        bool showOnLoad;
        std::optional<int> stored;
        bool inCompliance;
    } cases[] = {
        {"turned off", false, std::nullopt, false},
        {"accepted before", true, 1, true},
        {"any value counts", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        privacy.showOnLoad = c.showOnLoad;
        // The row before may still have its engine on the folder, so that run ends first; deleting
        // the folder then removes the setting it stored.
        EndRun();
        std::filesystem::remove_all(folder);
        Run(Modules(false));
        // Set after the start and still found, because the provider looks the setting up when it
        // is asked.
        if (c.stored) Platform::PlayerPrefs::SetInt(kAccepted, *c.stored);
        const IPromise<bool> consent = provider().Comply();
        consent.Done([](bool accepted) { EXPECT_TRUE(accepted); });
        EXPECT_RESOLVED(consent);
        Settle();
        EXPECT_FALSE(window().IsShown());
        EXPECT_EQ(provider().IsInCompliance(), c.inCompliance);
    }
}

TEST_F(PrivacyConsentTest, CallsWhileTheWindowIsUpShareItsAnswer) {
    Run(Modules(false));
    const IPromise<bool> first = provider().Comply();
    Settle();
    // The window is already up, so this call has to join the open question; the one click on
    // accept below settles both promises.
    const IPromise<bool> second = provider().Comply();
    Settle();
    EXPECT_TRUE(window().IsShown());
    Click(window().agreementToggle);
    Click(window().acceptButton);
    EXPECT_RESOLVED(first);
    EXPECT_RESOLVED(second);
    // If the second call had queued a window of its own, it would be showing after these frames.
    Settle();
    EXPECT_FALSE(window().IsShown());
}

TEST_F(PrivacyConsentTest, WithoutItsConfigurationTheProviderFailsAndSoDoesTheLoginsStart) {
    const IPromise<> ready = Run(Modules(true, false));
    // Failed modules do not reject the ready promise: the application still reaches
    // ModulesInitialized, and the failures are found in the log.
    EXPECT_RESOLVED(ready);
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    // The missing configuration shows as an exception from the call itself, not as a rejected
    // promise.
    EXPECT_THROW(provider().Comply(), Platform::InvalidOperationException);
    const auto failed = std::count_if(logger.lines.begin(), logger.lines.end(), [](const std::string& line) {
        return line.starts_with("Error: Cannot initialize module");
    });
    // Two modules fail: the provider for want of its configuration, and the login because it
    // depends on the provider.
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(HasLine("Exception: PrivacyPolicyProvider has no PrivacyPolicyConfig"));
    EXPECT_TRUE(HasLine("Error: Cannot resolve dependency"));
    // The login module can still be looked up after its failed start; it is just not logged in.
    EXPECT_FALSE(ConsentApp::Main().GetModule<ICloudAuthentication>()->LoggedIn());
}

TEST_F(PrivacyConsentTest, AnAcceptedConsentLogsIntoTheLocalBackendAndARestartIntoTheSameAccount) {
    const auto useLocalBackend = [&] {
        // Each start gets a new client on the same database file, so the account can come back
        // only through what is on disk. The client is set before Run because the login begins
        // during the application's start.
        Platform::Backend::Backend::SetClient(std::make_shared<Platform::Backend::LocalBackend>(
            Platform::Backend::LocalBackendOptions{.database = folder / "backend.db", .answerByNextDrain = true}));
    };
    useLocalBackend();
    IPromise<> ready = Run(Modules(true));
    Settle();
    ASSERT_TRUE(window().IsShown());
    // The login waits for the consent and the application waits for the login, so ready stays open
    // while the window is up.
    EXPECT_PENDING(ready);
    Click(window().agreementToggle);
    Click(window().acceptButton);
    // The advertising identifier arrives in the next frame, the login's answer in the one after.
    Settle();
    EXPECT_RESOLVED(ready);
    auto* auth = ConsentApp::Main().GetModule<ICloudAuthentication>();
    // An assert and not an expectation, because the profile read next needs a finished login.
    ASSERT_TRUE(auth->Connected().Value());
    const auto player = auth->Profile()->Id();
    ASSERT_TRUE(player);

    // The old run ends before the client is replaced, so it never works with the new one.
    EndRun();
    useLocalBackend();
    ready = Run(Modules(true));
    Settle();
    // The acceptance from the first run is in the stored settings, so the login goes ahead without
    // asking.
    EXPECT_FALSE(window().IsShown());
    EXPECT_RESOLVED(ready);
    auth = ConsentApp::Main().GetModule<ICloudAuthentication>();
    EXPECT_TRUE(auth->Connected().Value());
    // The same id shows that the restart found the existing account and did not make a second one.
    EXPECT_EQ(auth->Profile()->Id(), player);
}

}  // namespace
}  // namespace OrvaneFramework
