#include <CLI/CLI.hpp>

#include "platform/engine/Engine.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string dataDir;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Tower: a ball bounces down a tower of rotating rings; hold to smash through them.", "tower"};
    cli.add_flag("--headless", options.headless, "Run without a window (the frame loop only)");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", options.dataDir, "Folder for settings, caches and logs");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tower: " << e.what() << "\n\n" << cli.help();
        return 2;
    }

    if (options.headless) {
        Platform::EngineOptions engineOptions;
        engineOptions.dataFolder = options.dataDir;
        Platform::Engine& engine = Platform::Engine::Reset(std::move(engineOptions));
        engine.Boot();
        constexpr float kFrameTime = 1.0f / 60.0f;
        for (long frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
            engine.Frame(kFrameTime);
        }
        Platform::Engine::Shutdown();
    }
    return 0;
}
