#pragma once

// The block's video: the player and the raw image that shows its frames, both on this component's object (looked up
// when the service is first active or first used, whichever comes first).
// Prepared puts the player's texture on the image; a player error is written to the engine log as one error line
// after OnErrorReceived.

#include <string>

#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

class VideoService : public Platform::Behaviour {
public:
    VideoService() = default;
    // A copy finds its own player and image, and has no handlers.
    VideoService(const VideoService& other) : Behaviour(other) {}

    Platform::Event<void()> OnPrepareCompleted;
    Platform::Event<void()> OnVideoEnded;
    Platform::Event<void()> OnErrorReceived;

    const std::string& ClipUrl() const;
    void SetClipUrl(std::string url);
    bool IsPlaying() const;
    void Play();
    void Stop();

    Platform::VideoPlayer* videoPlayer() { return Player(); }
    Platform::RawImage* targetImage() {
        Player();
        return targetImage_.get();
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::VideoPlayer* Player();
    void PrepareCompleted(Platform::VideoPlayer* player);
    void EndReached(Platform::VideoPlayer* player);
    void ErrorReceived(Platform::VideoPlayer* player, const std::string& message);

    Platform::ObjectPtr<Platform::VideoPlayer> videoPlayer_;
    Platform::ObjectPtr<Platform::RawImage> targetImage_;
    bool lookedUp_ = false;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
