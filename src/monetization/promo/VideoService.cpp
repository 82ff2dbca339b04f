/*
 * Connects the video player and the raw image on its own object to the block: it passes on the
 * clip address and the play and stop calls, puts the player's texture on the image, and raises the
 * player's callbacks as its own events. Player() finds both components on first use, so calls work
 * whether or not Awake has run.
 */
#include "monetization/promo/VideoService.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

using Platform::VideoPlayer;

namespace {
// ClipUrl answers a reference, so the empty result needs a string that outlives the call.
const std::string kNoUrl;
}

void VideoService::Awake() { Player(); }

VideoPlayer* VideoService::Player() {
    // The flag limits the search to one try, even when no player is found, and so the three
    // handlers are added only once.
    if (!videoPlayer_ && !lookedUp_) {
        lookedUp_ = true;
        videoPlayer_ = GetComponent<VideoPlayer>();
        targetImage_ = GetComponent<Platform::RawImage>();
        if (VideoPlayer* player = videoPlayer_.get()) {
            player->prepareCompleted.Add(this, &VideoService::PrepareCompleted);
            player->loopPointReached.Add(this, &VideoService::EndReached);
            player->errorReceived.Add(this, &VideoService::ErrorReceived);
        }
    }
    return videoPlayer_.get();
}

// Takes the handlers off again, as the player could otherwise call into a destroyed service.
void VideoService::OnDestroy() {
    if (VideoPlayer* player = videoPlayer_.get()) {
        player->prepareCompleted.Remove(this, &VideoService::PrepareCompleted);
        player->loopPointReached.Remove(this, &VideoService::EndReached);
        player->errorReceived.Remove(this, &VideoService::ErrorReceived);
    }
}

const std::string& VideoService::ClipUrl() const { return videoPlayer_ ? videoPlayer_->url() : kNoUrl; }

void VideoService::SetClipUrl(std::string url) {
    if (VideoPlayer* player = Player()) player->SetUrl(std::move(url));
}

bool VideoService::IsPlaying() const { return videoPlayer_ && videoPlayer_->isPlaying(); }

void VideoService::Play() {
    if (VideoPlayer* player = Player()) player->Play();
}

void VideoService::Stop() {
    // Uses the stored pointer without a search: before the first lookup this service cannot have
    // started a video.
    if (videoPlayer_) videoPlayer_->Stop();
}

void VideoService::PrepareCompleted(VideoPlayer* player) {
    // The texture is set before the event, so that listeners find the image ready.
    if (targetImage_) targetImage_->SetTexture(player->texture());
    OnPrepareCompleted.Invoke();
}

void VideoService::EndReached(VideoPlayer*) { OnVideoEnded.Invoke(); }

void VideoService::ErrorReceived(VideoPlayer*, const std::string& message) {
    // Listeners run before the log line; the block's own listener hides the view, which stops the
    // player.
    OnErrorReceived.Invoke();
    Platform::Debug::LogError("Recommended games: the video cannot be played: " + message);
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
