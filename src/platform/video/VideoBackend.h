#pragma once

// What plays the clips of VideoPlayer: a backend opens a clip by its address and the clip draws the frame shown at a
// time. The desktop decodes files with FFmpeg; tests script a length or an error per address.

#include <memory>
#include <string>

#include "platform/render/Image.h"

namespace Platform::Video {

class IVideoClip {
public:
    virtual ~IVideoClip() = default;

    // The size of the frames that FrameAt draws.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Seconds.
    virtual double length() const = 0;

    // Draws into `frame` (made at the clip's size when it has another) the frame shown `seconds` after the start;
    // a time before the last one asked for starts over from the beginning. False when `frame` already holds that
    // frame. Throws an Exception with the reason when the clip cannot be read on.
    virtual bool FrameAt(double seconds, Render::Image& frame) = 0;
};

class IVideoBackend {
public:
    virtual ~IVideoBackend() = default;
    // Throws an Exception whose message says why the clip cannot be played.
    virtual std::unique_ptr<IVideoClip> Open(const std::string& url) = 0;
};

// Frames larger than this on either side are scaled down to fit, keeping their shape.
inline constexpr int kMaxFrameSide = 1280;

// Decodes local files with libavformat and libavcodec on the calling thread.
std::shared_ptr<IVideoBackend> MakeFfmpegBackend();

}  // namespace Platform::Video
