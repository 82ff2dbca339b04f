#include <CLI/CLI.hpp>

#include "core/app/App.h"
#include "platform/analytics/Events.h"
#include "platform/base/Exception.h"
#include "platform/device/DesktopNotificationService.h"
#include "platform/device/InstallReferrer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/scene/DesktopLoop.h"
#include "rewards/sdk/KlemborApp.h"

#include <charconv>
#include <filesystem>
#include <iostream>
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

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tower: " << e.what() << "\n\n" << cli.help();
        return 2;
    }

    if (!options.headless && options.screenshot.empty() && !Platform::Render::Renderer::HasDisplay()) {
        std::cerr << "tower: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless, or "
                     "draw offscreen with --screenshot FILE --frames N\n";
        return 2;
    }

    Platform::EngineOptions engineOptions;
    engineOptions.dataFolder = options.dataDir;
    engineOptions.persistentSettings = true;
    Platform::Engine& engine = Platform::Engine::Reset(std::move(engineOptions));
    // Local notifications are kept in the data folder, so a reminder scheduled in one run is still due in the next.
    const std::filesystem::path dataFolder = Platform::Application::persistentDataPath();
    Platform::Device::Notifications::SetService(std::make_shared<Platform::Device::DesktopNotificationService>(
        Platform::Device::DesktopNotificationOptions{.folder = dataFolder}));
    // Every run, headless too, keeps what the analytics SDKs send in the data folder.
    Platform::Analytics::Events::SetSink(std::make_shared<Platform::Analytics::EventsFile>(
        Platform::Analytics::EventsFileOptions{.path = dataFolder / Platform::Analytics::EventsFile::kFileName}));
    Platform::Device::InstallReferrer::SetService(
        std::make_shared<Platform::Device::DesktopInstallReferrerService>(dataFolder));
    Platform::Render::DesktopOptions desktop;
    desktop.headless = options.headless;
    desktop.frames = options.frames;
    desktop.windowSize = options.window;
    desktop.screenshot = options.screenshot;
    // The application boots from the boot configuration and its manifest before the first frame.
    engine.Boot();
    std::exception_ptr bootError;
    OrvaneFramework::AppBoot<>::BootUp<KlemborSDK::KlemborAppBoot>().Catch(
        [&](const std::exception_ptr& error) { bootError = error; });
    int code = 0;
    if (bootError) {
        std::cerr << "tower: " << Platform::Describe(bootError).message << "\n";
        code = 1;
    } else {
        try {
            code = Platform::Render::RunDesktop(engine, desktop);
        } catch (const Platform::Exception& e) {
            std::cerr << "tower: " << e.Message() << "\n";
            code = 1;
        }
        if (code == 0 && options.frames && !OrvaneFramework::App<>::Initialized()) {
            std::cerr << "tower: the application was not ready after " << *options.frames << " frames\n";
            code = 1;
        }
    }
    Platform::Device::Notifications::SetService(nullptr);
    Platform::Engine::Shutdown();
    // After the modules are gone, so that what they sent on the way out is written too.
    Platform::Device::InstallReferrer::SetService(nullptr);
    Platform::Analytics::Events::SetSink(nullptr);
    return code;
}
