/*
 * Passes an advert's texts, logo and video path to the linked widgets, and keeps the card's active
 * state in step with playback. Setup, Show and Hide skip a link that is not set, while the three
 * event accessors need the video service.
 */
#include "monetization/promo/RecommendedGameView.h"

#include "platform/engine/GameObject.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

Platform::Event<void()>& RecommendedGameView::VideoEnded() const { return videoService->OnVideoEnded; }
Platform::Event<void()>& RecommendedGameView::PrepareCompleted() const { return videoService->OnPrepareCompleted; }
Platform::Event<void()>& RecommendedGameView::ErrorReceived() const { return videoService->OnErrorReceived; }

void RecommendedGameView::Setup(const Models::GameViewData& data) {
    if (name) name->SetText(data.Title);
    if (description) description->SetText(data.Description);
    if (logo) logo->SetSprite(data.Logo.get());
    if (videoService) videoService->SetClipUrl(data.VideoPath);
}

void RecommendedGameView::Show() {
    // Activation comes first, so that Play reaches a video object that is already active under the
    // card.
    gameObject()->SetActive(true);
    if (videoService) videoService->Play();
}

void RecommendedGameView::Hide() {
    gameObject()->SetActive(false);
    if (videoService) videoService->Stop();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
