/*
 * Builds a fresh engine over a temporary folder, a captured log and a fake clock, and takes it
 * down again in the destructor. The constructor fills in only the options the test left empty, and
 * it adds the clock hook before booting, so boot already runs with the fakes in place.
 */
#include "HeadlessEngine.h"

#include "platform/engine/Time.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace Platform::Testing {

namespace {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tower-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so pattern then holds the
    // real folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder");
    return pattern;
}

}  // namespace

HeadlessEngine::HeadlessEngine(HeadlessOptions options)
    : dataFolder_(MakeTempFolder()), log_(std::make_shared<LogCapture>()) {
    Debug::AddHandler(log_);
    if (options.engine.dataFolder.empty()) options.engine.dataFolder = dataFolder_;
    if (!options.engine.openUrl) {
        options.engine.openUrl = [urls = openedUrls_](const std::string& url) { urls->push_back(url); };
    }
    if (!options.engine.deviceClock) options.engine.deviceClock = deviceClock_;
    engine_ = &Engine::Reset(std::move(options.engine));
    // The device clock moves on with the real time of each frame.
    engine_->AddFrameHook(FramePhase::Input, [this] {
        pendingMilliseconds_ += static_cast<double>(Time::unscaledDeltaTime()) * 1000.0;
        // Only whole milliseconds move the clock; the fraction is carried. At 60 frames per
        // second, 16.67 gives 16, then 0.67 + 16.67 gives 17.
        const auto whole = static_cast<std::int64_t>(pendingMilliseconds_);
        deviceClock_->Advance(whole);
        pendingMilliseconds_ -= static_cast<double>(whole);
    });
    if (options.boot) engine_->Boot(options.firstScene);
}

HeadlessEngine::~HeadlessEngine() {
    Engine::Shutdown();
    Debug::RemoveHandler(log_);
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}

void HeadlessEngine::Frames(int count, float realDeltaTime) {
    for (int i = 0; i < count; ++i) engine_->Frame(realDeltaTime);
}

}  // namespace Platform::Testing
