#include <CLI/CLI.hpp>

#include "HeadlessConsent.h"

#include "game/GameScene.h"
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
#include "platform/engine/SceneManager.h"
#include "platform/json/Json.h"
#include "platform/render/scene/DesktopLoop.h"
#include "rewards/sdk/Klembor.h"
#include "server/CloudFunctions.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string dataDir;
    Platform::Render::PixelSize window{540, 960};
    std::string screenshot;
    std::optional<std::pair<long, long>> hold;
    std::string backend = "local";
    std::string consent;
    std::string scene{TowerGame::GameScene::Name};
};

// "WxH" with both sides positive.
std::string ParseWindowSize(const std::string& text, Platform::Render::PixelSize& size) {
    const char* const end = text.data() + text.size();
    int width = 0;
    int height = 0;
    const auto [afterWidth, widthError] = std::from_chars(text.data(), end, width);
    const bool parsed = widthError == std::errc() && afterWidth != end && *afterWidth == 'x' &&
                        std::from_chars(afterWidth + 1, end, height) == std::from_chars_result{end, std::errc()};
    if (!parsed || width <= 0 || height <= 0) return "expected WIDTHxHEIGHT, such as 540x960";
    size = {width, height};
    return {};
}

// "FROM:TO" frames, 1 <= FROM <= TO.
std::string ParseHold(const std::string& text, std::optional<std::pair<long, long>>& hold) {
    const char* const end = text.data() + text.size();
    long from = 0;
    long to = 0;
    const auto [afterFrom, fromError] = std::from_chars(text.data(), end, from);
    const bool parsed = fromError == std::errc() && afterFrom != end && *afterFrom == ':' &&
                        std::from_chars(afterFrom + 1, end, to) == std::from_chars_result{end, std::errc()};
    if (!parsed || from < 1 || to < from) return "expected FROM:TO frames with 1 <= FROM <= TO, such as 60:90";
    hold = std::pair{from, to};
    return {};
}

std::string CheckBackend(const std::string& text) {
    if (text == "local" || text == "playfab" || text.starts_with("http://") || text.starts_with("https://")) return {};
    return "expected local, playfab or an http(s) address";
}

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
std::shared_ptr<Platform::Backend::IBackendClient> MakeBackend(const std::string& choice,
                                                               const std::filesystem::path& dataFolder,
                                                               bool simulatedTime) {
    if (choice == "local") {
        const std::filesystem::path assets = Platform::Resources::assetsFolder() / "Backend";
        return std::make_shared<Platform::Backend::LocalBackend>(
            Platform::Backend::LocalBackendOptions{.database = dataFolder / "backend.db",
                                                   .titleData = assets / "title-data",
                                                   .settings = ReadBackendSettings(assets / "settings.json"),
                                                   .functions = TowerServer::CloudFunctions::Table(),
                                                   .clock = std::make_shared<Platform::SystemDeviceClock>(),
                                                   .deviceId = {},
                                                   .answerByNextDrain = simulatedTime});
    }
    Platform::Backend::HttpBackendOptions http;
    if (choice != "playfab") http.baseUrl = choice;
    return std::make_shared<Platform::Backend::HttpBackendClient>(std::move(http));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Tower: a ball bounces down a tower of rotating rings; hold to smash through them.", "tower"};
    cli.add_flag("--headless", options.headless,
                 "Run without a window (the frame loop only); SIGTERM or SIGINT quits as closing the window does");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", options.dataDir, "Folder for settings, caches and logs");
    std::string window = "540x960";
    cli.add_option("--window", window, "Window size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->check([&](const std::string& text) { return ParseWindowSize(text, options.window); });
    auto* screenshot = cli.add_option("--screenshot", options.screenshot,
                                      "Write frame N of --frames N to this PNG file (no display needed)");
    screenshot->needs("--frames");
    std::string hold;
    cli.add_option("--hold", hold, "Hold the mouse button down in the middle of the window from frame FROM to frame TO")
        ->type_name("FROM:TO")
        ->check([&](const std::string& text) { return ParseHold(text, options.hold); });
    cli.add_option("--backend", options.backend,
                   "local (the embedded backend, the default), playfab (the service) or the http(s) address of a "
                   "server speaking its API")
        ->check(CheckBackend);
    cli.add_option("--consent", options.consent,
                   "Answer the privacy consent window of a --headless or --screenshot run: accept or refuse")
        ->check(CLI::IsMember({"accept", "refuse"}));
    cli.add_option("--scene", options.scene,
                   "The scene to open: GameScene (the game, the default) or ExampleScene (the reward SDK's test "
                   "screen)")
        ->check([](const std::string& name) {
            return Platform::SceneManager::IsRegistered(name) ? std::string() : "no scene is named " + name;
        });

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tower: " << e.what() << "\n\n" << cli.help();
        return 2;
    }

    if (!options.consent.empty() && !options.headless && options.screenshot.empty()) {
        std::cerr << "tower: --consent answers the consent window of --headless and --screenshot runs only; in a "
                     "window the player answers it\n";
        return 2;
    }
    if (!options.headless && options.screenshot.empty() && !Platform::Render::Renderer::HasDisplay()) {
        std::cerr << "tower: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless, or "
                     "draw offscreen with --screenshot FILE --frames N\n";
        return 2;
    }

    Platform::Render::DesktopOptions desktop;
    desktop.headless = options.headless;
    desktop.frames = options.frames;
    desktop.windowSize = options.window;
    desktop.screenshot = options.screenshot;
    desktop.hold = options.hold;

    Platform::EngineOptions engineOptions;
    engineOptions.dataFolder = options.dataDir;
    engineOptions.persistentSettings = true;
    Platform::Engine& engine = Platform::Engine::Reset(std::move(engineOptions));
    // Local notifications are kept in the data folder, so a reminder scheduled in one run is still due in the next.
    const std::filesystem::path dataFolder = Platform::Application::persistentDataPath();
    Platform::Device::Notifications::SetService(std::make_shared<Platform::Device::DesktopNotificationService>(
        Platform::Device::DesktopNotificationOptions{.folder = dataFolder}));
    try {
        Platform::Backend::Backend::SetClient(
            MakeBackend(options.backend, dataFolder, Platform::Render::RunsInSimulatedTime(desktop)));
    } catch (const Platform::Exception& e) {
        std::cerr << "tower: --backend " << options.backend << ": " << e.Message() << "\n";
        Platform::Device::Notifications::SetService(nullptr);
        Platform::Engine::Shutdown();
        return e.Kind() == Platform::ExceptionKind::Argument ? 2 : 1;
    }
    // Every run, headless too, keeps what the analytics SDKs send in the data folder.
    Platform::Analytics::Events::SetSink(std::make_shared<Platform::Analytics::EventsFile>(
        Platform::Analytics::EventsFileOptions{.path = dataFolder / Platform::Analytics::EventsFile::kFileName}));
    Platform::Device::InstallReferrer::SetService(
        std::make_shared<Platform::Device::DesktopInstallReferrerService>(dataFolder));
    if (options.consent == "accept") AnswerConsentWindow(engine, ConsentAnswer::Accept);
    if (options.consent == "refuse") AnswerConsentWindow(engine, ConsentAnswer::Refuse);
    // The game scene's reward bootstrap boots the reward layer from the boot configuration and its manifest while
    // the game plays; a boot that fails ends the program with its error. The test screen shows that error instead.
    engine.Boot(options.scene);
    std::exception_ptr bootError;
    if (options.scene == TowerGame::GameScene::Name) {
        KlemborSDK::Klembor::Init({}, [&](const std::exception_ptr& error) {
            bootError = error;
            Platform::Application::Quit();
        });
    }
    int code = 0;
    try {
        code = Platform::Render::RunDesktop(engine, desktop);
    } catch (const Platform::Exception& e) {
        std::cerr << "tower: " << e.Message() << "\n";
        code = 1;
    }
    // A refused consent quits before the reward layer is up: an answer, not a failure to start.
    if (bootError) {
        std::cerr << "tower: " << Platform::Describe(bootError).message << "\n";
        code = 1;
    } else if (code == 0 && options.frames && !KlemborSDK::Klembor::Initialized() && !engine.quitRequested()) {
        std::cerr << "tower: the reward layer was not up after " << *options.frames << " frames\n";
        code = 1;
    }
    Platform::Backend::Backend::SetClient(nullptr);
    Platform::Device::Notifications::SetService(nullptr);
    // The ad network's thread ends with the engine, not at exit.
    Platform::Ads::AdNetwork::SetService(nullptr);
    Platform::Engine::Shutdown();
    // After the modules are gone, so that what they sent on the way out is written too.
    Platform::Device::InstallReferrer::SetService(nullptr);
    Platform::Analytics::Events::SetSink(nullptr);
    return code;
}
