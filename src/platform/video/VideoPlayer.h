#pragma once

// Plays a clip (a local file's path) into a texture, frame by frame on the main thread.
//
//     player->SetUrl(path);
//     player->prepareCompleted.Add([image](VideoPlayer* p) { image->SetTexture(p->texture()); });
//     player->loopPointReached.Add([](VideoPlayer*) { ... });
//     player->Play();
//
// Play opens the clip in the next Update: prepareCompleted comes once it is open (texture() then holds its first
// frame), and playback goes on by the real time of each frame. At the end of the clip loopPointReached comes and
// playback stops (isPlaying false, the last frame kept); a Play after that starts it over. Stop ends playback and
// goes back to the start; so does deactivating the player's object. A clip that cannot be opened or read on
// raises errorReceived with the reason and stops. The clips come from the backend installed last (SetBackend),
// by default the desktop's decoder.

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/Image.h"
#include "platform/video/VideoBackend.h"

namespace Platform {

class VideoPlayer final : public Behaviour {
public:
    VideoPlayer() = default;
    // A copy has the address and nothing that plays.
    VideoPlayer(const VideoPlayer& other) : Behaviour(other), url_(other.url_) {}

    const std::string& url() const noexcept { return url_; }
    // Another address stops playback and forgets the clip.
    void SetUrl(std::string url);

    bool isPrepared() const noexcept { return clip_ != nullptr; }
    bool isPlaying() const noexcept { return playing_; }
    // Seconds from the start of the clip.
    double time() const noexcept { return time_; }
    // Of the prepared clip; 0 before.
    double length() const;
    // The frames; null until the clip is prepared.
    Texture2D* texture() const { return texture_.get(); }

    void Play();
    void Stop();

    Event<void(VideoPlayer*)> prepareCompleted;
    Event<void(VideoPlayer*)> loopPointReached;
    Event<void(VideoPlayer*, const std::string& message)> errorReceived;

    // Null goes back to the default backend.
    static void SetBackend(std::shared_ptr<Video::IVideoBackend> backend);
    static Video::IVideoBackend& Backend();

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Prepare();
    void ShowFrame();
    void Fail(const std::string& message);

    std::string url_;
    std::unique_ptr<Video::IVideoClip> clip_;
    ObjectPtr<Texture2D> texture_;
    Render::Image frame_;
    bool playing_ = false;
    bool atEnd_ = false;
    double time_ = 0;
};

}  // namespace Platform
