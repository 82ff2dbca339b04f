#pragma once

// Clips for tests: each address has a length in seconds or an error. A scripted clip shows a frame of one colour
// that changes with each tenth of a second; an address without a script fails to open as a missing file would.

#include <map>
#include <string>
#include <vector>

#include "platform/video/VideoBackend.h"

namespace Platform::Video {

class ScriptedVideoBackend final : public IVideoBackend {
public:
    static constexpr int kFrameWidth = 16;
    static constexpr int kFrameHeight = 9;

    void Script(const std::string& url, double seconds);
    void ScriptError(const std::string& url, std::string message);

    std::unique_ptr<IVideoClip> Open(const std::string& url) override;
    // Every address opened, in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    struct Entry {
        double seconds = 0;
        std::string error;
    };
    std::map<std::string, Entry> scripts_;
    std::vector<std::string> opened_;
};

}  // namespace Platform::Video
