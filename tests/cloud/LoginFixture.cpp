/*
 * Builds the world a login test runs in and takes it apart again. SetUp prepares what outlives a
 * single run: the data folder, the configuration resource, the module factory and the scripted
 * backend client. On top of that, StartRun and EndRun make and end an engine as often as a test
 * wants. The application made on it moves forward when the test answers its consent and identifier
 * requests, which wait in two queues, oldest first.
 */
#include "LoginFixture.h"

#include <unistd.h>

#include <system_error>

#include "core/app/ModuleLink.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/ResourcesManager.h"
#include "platform/backend/Backend.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)
TOWER_MODULE(LoginTesting::ScriptedConsent, OrvaneFramework::IPrivacyPolicyProvider)

namespace LoginTesting {

void LoginTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep tests that run at the same time apart. The removal
    // below clears what an earlier process with the same id may have left.
    folder = std::filesystem::temp_directory_path() /
             ("tower-login-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    config.titleId = "TEST";
    config.enableDebugLog = true;
    // The configuration as it is when a run first loads it.
    registrations_.push_back(Platform::Resources::Register(
        kConfigPath, [this] { return std::unique_ptr<Platform::Object>(std::make_unique<PlayfabConfig>(config)); }));
    // Virtual, so the override of a derived fixture adds its modules here; called from the
    // constructor it would not reach that override.
    AddModules();
    Platform::Backend::Backend::SetClient(backend);
}

void LoginTest::AddModules() {
    factory.Add<CoroutineTimer, ITimer>()
        .Add<JsonSerializator, ISerializator>()
        .Add<TestSupport::ScriptedNetworkManager, INetworkManager>()
        .Add<ScriptedConsent, IPrivacyPolicyProvider>();
    // The flag is read during set-up, so setting it in a test body comes too late.
    if (withLoginModule) {
        factory.Add(ModuleLink::Create<ICloudAuthentication>(ModuleRegistry::Class<PlayfabAuthManager>(), {},
                                                             ModuleConfigLink(kConfigPath)));
    }
}

void LoginTest::TearDown() {
    // The run ends first, while the client and the configuration are still in place. The
    // registered loader captures this fixture and so must be unregistered before the fixture is
    // destroyed.
    EndRun();
    Platform::Backend::Backend::SetClient(nullptr);
    for (const auto id : registrations_) Platform::Resources::Unregister(id);
    // With an error code passed in, a file that cannot be removed does not throw out of the
    // tear-down.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void LoginTest::StartRun() {
    EndRun();
    // These callbacks came from the run that just ended; left in the queue, they would be answered
    // before those of the new run.
    adIdRequests.clear();
    Platform::Testing::HeadlessOptions options;
    options.engine.dataFolder = folder;
    options.engine.persistentSettings = true;
    options.engine.platform = platform;
    options.engine.systemLanguage = Platform::SystemLanguage::English;
    options.engine.advertisingIdentifier = [this](Platform::AdvertisingIdentifierCallback callback) {
        adIdRequests.push_back(std::move(callback));
    };
    headless_ = std::make_unique<Platform::Testing::HeadlessEngine>(std::move(options));
}

void LoginTest::EndRun() {
    // The application is dropped before the engine it runs on. StartRun also comes through here
    // before the first engine exists, where the reset below does nothing.
    App<>::ResetStatics();
    headless_.reset();
}

IPromise<> LoginTest::Start() {
    StartRun();
    IPromise<> ready = CreateApp();
    Consent(true);
    return ready;
}

void LoginTest::AddWindows() {
    factory
        .Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                      ModuleConfigLink("Configs/LocalizationConfig")))
        .Add<ResourcesManager, IResourcesManager>()
        .Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                 BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
}

void LoginTest::FreshBackend() {
    // The member and the installed client change together, or a test would script a client the
    // modules do not use. SentLoginIds then counts from zero.
    backend = std::make_shared<ScriptedBackend>();
    Platform::Backend::Backend::SetClient(backend);
}

void LoginTest::Consent(bool accepted) {
    auto& asked = consent().asked;
    // A failed ASSERT returns from this helper, not from the test that called it.
    ASSERT_FALSE(asked.empty()) << "no consent asked for";
    const Promise<bool> next = asked.front();
    // Taken out before it is resolved, since a continuation may ask for consent again and change
    // the queue.
    asked.pop_front();
    next.Resolve(accepted);
}

void LoginTest::AnswerAdId(const std::string& id, bool trackingEnabled, const std::string& error) {
    ASSERT_FALSE(adIdRequests.empty()) << "no advertising identifier asked for";
    const auto callback = adIdRequests.front();
    adIdRequests.erase(adIdRequests.begin());
    callback(id, trackingEnabled, error);
}

Strings LoginTest::AllLines() {
    Strings lines;
    for (const auto& entry : log().Entries()) lines.push_back(entry.message);
    // The logger's lines follow the engine's as a block, so the order across the two is not that
    // of time.
    lines.insert(lines.end(), logger.lines.begin(), logger.lines.end());
    return lines;
}

Strings LoginTest::SentLoginIds() {
    Strings ids;
    for (const auto& call : backend->Calls("LoginWithCustomID"))
        ids.emplace_back(call.request.at("CustomId").as_string());
    return ids;
}

boost::json::object LoginTest::LoginAnswer(const std::string& playFabId, bool newlyCreated) {
    boost::json::object answer = ScriptedBackend::LoginAnswer(playFabId, newlyCreated);
    // Both PlayerProfile and AccountInfo must already be objects in the base answer: a missing key
    // would be added as null, and as_object would throw.
    auto& payload = answer["InfoResultPayload"].as_object();
    payload["PlayerProfile"].as_object()["DisplayName"] = "Ada";
    payload["AccountInfo"].as_object()["CustomIdInfo"] = {{"CustomId", "the-custom-id"}};
    return answer;
}

}  // namespace LoginTesting
