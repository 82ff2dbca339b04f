/*
 * Turns the command line into options, turns away runs that cannot work, makes the engine and then
 * the run on it, boots the chosen scene and hands control to the desktop loop. After the loop it
 * looks at how the reward layer's boot went, which can turn a clean exit into a failure. The exit
 * code is 2 for bad usage, 1 for a failure in making the run or later, and otherwise what the loop
 * returned.
 */
#include <CLI/CLI.hpp>

#include "HeadlessConsent.h"
#include "Run.h"

#include "game/GameScene.h"
#include "platform/base/Exception.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/scene/DesktopLoop.h"
#include "rewards/sdk/Klembor.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

namespace {

struct Options {
    bool headless = false;
    // Unset without --frames, which the check after the loop tells apart from a count of 0.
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
    // For "540x960" the first read stops at the x and the second has to stop at the very end, so
    // "540x960px" is refused. The test against end comes before the dereference because "540"
    // leaves nothing to read there.
    const bool parsed = widthError == std::errc() && afterWidth != end && *afterWidth == 'x' &&
                        std::from_chars(afterWidth + 1, end, height) == std::from_chars_result{end, std::errc()};
    // from_chars takes a minus sign, so "-5x10" parses and is turned away by the range test.
    if (!parsed || width <= 0 || height <= 0) return "expected WIDTHxHEIGHT, such as 540x960";
    // Written only once the text has passed, so a refused text leaves the size as it was. The
    // empty string then returned means valid to CLI11.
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
    // 60:60 passes, while 0:5 and 90:60 are refused.
    if (!parsed || from < 1 || to < from) return "expected FROM:TO frames with 1 <= FROM <= TO, such as 60:90";
    hold = std::pair{from, to};
    return {};
}

std::string CheckBackend(const std::string& text) {
    // Only the start of an address is looked at here; one that the backend client refuses is
    // reported when the run is made.
    if (text == "local" || text == "playfab" || text.starts_with("http://") || text.starts_with("https://")) return {};
    return "expected local, playfab or an http(s) address";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Tower: a ball bounces down a tower of rotating rings; hold to smash through them.", "tower"};
    cli.add_flag("--headless", options.headless,
                 "Run without a window (the frame loop only); SIGTERM or SIGINT quits as closing the window does");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", options.dataDir, "Folder for settings, caches and logs");
    // Receives the raw text only. The check below stores the parsed size in options.window, which
    // keeps its own default when the option is absent.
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
            // Asked during the parse, so a scene has to be registered by then to be accepted.
            return Platform::SceneManager::IsRegistered(name) ? std::string() : "no scene is named " + name;
        });

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so it has to be caught first, or --help would end
        // with code 2.
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tower: " << e.what() << "\n\n" << cli.help();
        return 2;
    }

    // This refusal and the next come before the engine is made, so they can return with nothing to
    // shut down.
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
    // The loop's own options decide about simulated time, so the embedded backend and the frames
    // agree on it.
    TowerApp::RunOptions runOptions{.backend = options.backend,
                                    .simulatedTime = Platform::Render::RunsInSimulatedTime(desktop)};
    if (options.consent == "accept") runOptions.consent = ConsentAnswer::Accept;
    if (options.consent == "refuse") runOptions.consent = ConsentAnswer::Refuse;
    // Optional, so that the constructor can be tried on its own and the run ended at a chosen
    // point below.
    std::optional<TowerApp::Run> run;
    try {
        run.emplace(engine, std::move(runOptions));
    } catch (const Platform::Exception& e) {
        std::cerr << "tower: --backend " << options.backend << ": " << e.Message() << "\n";
        // With no Run made, its destructor will not end the engine, so that is done here.
        Platform::Engine::Shutdown();
        // An argument error means the address given was bad, which counts as usage.
        return e.Kind() == Platform::ExceptionKind::Argument ? 2 : 1;
    }
    run->Boot(options.scene);
    int code = 0;
    try {
        code = Platform::Render::RunDesktop(engine, desktop);
    } catch (const Platform::Exception& e) {
        std::cerr << "tower: " << e.Message() << "\n";
        code = 1;
    }
    // A refused consent quits before the reward layer is up: an answer, not a failure to start.
    if (run->bootError()) {
        // A failed boot quits the program, and the loop may still return 0 for that, so the kept
        // error is what sets the code.
        std::cerr << "tower: " << Platform::Describe(run->bootError()).message << "\n";
        code = 1;
    } else if (code == 0 && options.frames && !KlemborSDK::Klembor::Initialized() && !engine.quitRequested()) {
        // Reached only when a frame count was given, the loop returned 0 and no quit was
        // requested: with --frames 5 and the layer still starting, the code becomes 1.
        std::cerr << "tower: the reward layer was not up after " << *options.frames << " frames\n";
        code = 1;
    }
    // Comes after the last use of the boot error and the engine, since ending the run shuts the
    // engine down.
    run.reset();
    return code;
}
