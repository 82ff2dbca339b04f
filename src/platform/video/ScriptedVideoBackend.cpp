/*
 * Plays the part of a decoder without reading any media: Open looks the address up in the scripts
 * and throws or hands out a clip, whose frames are computed from the time alone.
 */
#include "platform/video/ScriptedVideoBackend.h"

#include <cmath>

#include "platform/base/Exception.h"

namespace Platform::Video {

namespace {

class ScriptedClip final : public IVideoClip {
public:
    explicit ScriptedClip(double seconds) : seconds_(seconds) {}

    int width() const override { return ScriptedVideoBackend::kFrameWidth; }
    int height() const override { return ScriptedVideoBackend::kFrameHeight; }
    double length() const override { return seconds_; }

    bool FrameAt(double seconds, Render::Image& frame) override {
        const long index = static_cast<long>(std::floor(std::max(0.0, seconds) * 10));
        // The width check makes a blank or differently sized image get drawn even when the index
        // has not moved.
        if (index == shown_ && frame.width() == width()) return false;
        shown_ = index;
        // Stays within 40 to 239, so it fits a byte; index 3 (0.3 s) gives 40 + 69 = 109.
        const auto level = static_cast<std::uint8_t>(40 + (index * 23) % 200);
        frame = Render::Image(width(), height(), Color32(level, 90, 255 - level, 255));
        return true;
    }

private:
    double seconds_;
    long shown_ = -1;
};

}  // namespace

void ScriptedVideoBackend::Script(const std::string& url, double seconds) { scripts_[url] = Entry{seconds, {}}; }

void ScriptedVideoBackend::ScriptError(const std::string& url, std::string message) {
    scripts_[url] = Entry{0, std::move(message)};
}

std::unique_ptr<IVideoClip> ScriptedVideoBackend::Open(const std::string& url) {
    // Recorded before the lookup, so failed attempts are listed too.
    opened_.push_back(url);
    const auto it = scripts_.find(url);
    if (it == scripts_.end()) throw FileNotFoundException("Cannot open video " + url);
    if (!it->second.error.empty()) throw IOException(it->second.error);
    return std::make_unique<ScriptedClip>(it->second.seconds);
}

}  // namespace Platform::Video
