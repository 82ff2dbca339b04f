#pragma once

// What the block shows of one advert: its title, description, logo and video. Showing activates the view's object
// and plays the video; hiding deactivates it and stops the video. Its video events are those of its video
// service.

#include "monetization/promo/Models.h"
#include "monetization/promo/VideoService.h"
#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

class RecommendedGameView : public Platform::Behaviour {
public:
    RecommendedGameView() = default;
    RecommendedGameView(const RecommendedGameView&) = default;

    Platform::ObjectPtr<Platform::Text> name;
    Platform::ObjectPtr<Platform::Text> description;
    Platform::ObjectPtr<Platform::Image> logo;
    Platform::ObjectPtr<VideoService> videoService;

    // The video service's events; NullReferenceException without a video service.
    Platform::Event<void()>& VideoEnded() const;
    Platform::Event<void()>& PrepareCompleted() const;
    Platform::Event<void()>& ErrorReceived() const;

    void Setup(const Models::GameViewData& data);
    void Show();
    void Hide();
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
