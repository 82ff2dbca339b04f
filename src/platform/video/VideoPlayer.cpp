/*
 * Drives a clip from Update: Play only raises a flag, the next Update opens the clip through the
 * shared backend, and later ones advance the clock and upload each changed frame to the texture.
 * An exception from opening or drawing ends in Fail, which resets the player before telling
 * listeners.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/base/Exception.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace {

std::shared_ptr<Video::IVideoBackend>& Installed() {
    static std::shared_ptr<Video::IVideoBackend> backend;
    return backend;
}

}  // namespace

void VideoPlayer::SetBackend(std::shared_ptr<Video::IVideoBackend> backend) { Installed() = std::move(backend); }

Video::IVideoBackend& VideoPlayer::Backend() {
    auto& backend = Installed();
    if (!backend) backend = Video::MakeFfmpegBackend();
    return *backend;
}

void VideoPlayer::OnDestroy() {
    if (texture_) Object::Destroy(texture_.get());
}

void VideoPlayer::SetUrl(std::string url) {
    if (url == url_) return;
    Stop();
    url_ = std::move(url);
    clip_.reset();
}

double VideoPlayer::length() const { return clip_ ? clip_->length() : 0; }

void VideoPlayer::Play() {
    if (playing_) return;
    // After the end the clock still stands at the clip's length, so it is rewound first.
    if (atEnd_) Stop();
    playing_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    atEnd_ = false;
    time_ = 0;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Fail(const std::string& message) {
    Stop();
    clip_.reset();
    errorReceived.Invoke(this, message);
}

void VideoPlayer::Prepare() {
    try {
        clip_ = Backend().Open(url_);
    } catch (...) {
        Fail(Describe(std::current_exception()).message);
        return;
    }
    ShowFrame();
    // ShowFrame may have failed and dropped the clip; errorReceived has then been raised and
    // completion must not follow.
    if (clip_) prepareCompleted.Invoke(this);
}

void VideoPlayer::ShowFrame() {
    bool changed = false;
    try {
        changed = clip_->FrameAt(time_, frame_);
    } catch (...) {
        Fail(Describe(std::current_exception()).message);
        return;
    }
    if (!changed) return;
    // A change of size replaces the texture, so a pointer taken earlier from texture() no longer
    // shows the frames.
    if (!texture_ || texture_->width() != frame_.width() || texture_->height() != frame_.height()) {
        if (texture_) Object::Destroy(texture_.get());
        texture_ = Texture2D::Create(frame_.width(), frame_.height());
    }
    texture_->texture()->SetImage(frame_);
}

void VideoPlayer::Update() {
    if (!playing_) return;
    if (!clip_) {
        Prepare();
        return;
    }
    time_ += Time::unscaledDeltaTime();
    // With a length of 2.0, 1.99 + 0.03 is cut back to 2.0. The flags change before the event, so
    // a listener may call Play to loop.
    if (time_ >= clip_->length()) {
        time_ = clip_->length();
        playing_ = false;
        atEnd_ = true;
        loopPointReached.Invoke(this);
        return;
    }
    ShowFrame();
}

}  // namespace Platform
