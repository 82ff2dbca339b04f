#include "Run.h"

#include "platform/ads/AdNetwork.h"
#include "platform/analytics/Events.h"
#include "platform/backend/Backend.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/LocalBackend.h"
#include "platform/base/Exception.h"
#include "platform/device/DesktopNotificationService.h"
#include "platform/device/InstallReferrer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "rewards/sdk/Klembor.h"
#include "server/CloudFunctions.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

namespace TowerApp {

namespace {

// The embedded backend's settings document; none when the file is missing.
boost::json::object ReadBackendSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    boost::json::value settings = Platform::Json::Parse(text);
    if (!settings.is_object()) throw Platform::FormatException(file.string() + ": expected an object");
    return std::move(settings.as_object());
}

// The client of --backend: the embedded backend over the data folder, the service (its address comes from the
// title id that the login sets), or a server at the address given. In simulated time the embedded backend answers
// every call in the frame after it, as if it took no time.
std::shared_ptr<Platform::Backend::IBackendClient> MakeBackend(const RunOptions& options,
                                                               const std::filesystem::path& dataFolder) {
    if (options.backend == "local") {
        const std::filesystem::path assets = Platform::Resources::assetsFolder() / "Backend";
        boost::json::object settings = ReadBackendSettings(assets / "settings.json");
        for (const auto& [key, value] : options.backendSettings) settings[key] = value;
        return std::make_shared<Platform::Backend::LocalBackend>(Platform::Backend::LocalBackendOptions{
            .database = dataFolder / "backend.db",
            .titleData = options.titleData.empty() ? assets / "title-data" : options.titleData,
            .settings = std::move(settings),
            .functions = TowerServer::CloudFunctions::Table(),
            .clock = std::make_shared<Platform::SystemDeviceClock>(),
            .deviceId = {},
            .answerByNextDrain = options.simulatedTime});
    }
    Platform::Backend::HttpBackendOptions http;
    if (options.backend != "playfab") http.baseUrl = options.backend;
    return std::make_shared<Platform::Backend::HttpBackendClient>(std::move(http));
}

}  // namespace

Run::Run(Platform::Engine& engine, RunOptions options) : engine_(engine) {
    const std::filesystem::path dataFolder = Platform::Application::persistentDataPath();
    Platform::Backend::Backend::SetClient(MakeBackend(options, dataFolder));
    // Local notifications are kept in the data folder, so a reminder scheduled in one run is still due in the next.
    Platform::Device::Notifications::SetService(std::make_shared<Platform::Device::DesktopNotificationService>(
        Platform::Device::DesktopNotificationOptions{.folder = dataFolder}));
    // Every run, headless too, keeps what the analytics SDKs send in the data folder.
    Platform::Analytics::Events::SetSink(std::make_shared<Platform::Analytics::EventsFile>(
        Platform::Analytics::EventsFileOptions{.path = dataFolder / Platform::Analytics::EventsFile::kFileName}));
    Platform::Device::InstallReferrer::SetService(
        std::make_shared<Platform::Device::DesktopInstallReferrerService>(dataFolder));
    if (options.consent) AnswerConsentWindow(engine_, *options.consent);
}

Run::~Run() {
    Platform::Backend::Backend::SetClient(nullptr);
    Platform::Device::Notifications::SetService(nullptr);
    // The ad network's thread ends with the engine, not at exit.
    Platform::Ads::AdNetwork::SetService(nullptr);
    Platform::Engine::Shutdown();
    // After the modules are gone, so that what they sent on the way out is written too.
    Platform::Device::InstallReferrer::SetService(nullptr);
    Platform::Analytics::Events::SetSink(nullptr);
}

void Run::Boot(std::string_view scene) {
    engine_.Boot(scene);
    if (scene != TowerGame::GameScene::Name) return;
    KlemborSDK::Klembor::Init({}, [this](const std::exception_ptr& error) {
        bootError_ = error;
        Platform::Application::Quit();
    });
}

}  // namespace TowerApp
