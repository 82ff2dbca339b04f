#pragma once

// The rating window: a row of star buttons in two groups, those that only count the rating and those that also
// open the app's page in the Android app store, and a button to decide later, which only closes it. Each show takes
// one rating: stars tapped after the first (while the window closes) do nothing.

#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/ui/Button.h"
#include "ui/windows/Window.h"

namespace OrvaneFramework {

class RateUsWindow : public Window {
public:
    std::vector<Platform::ObjectPtr<Platform::Button>> nonRatingStars;
    std::vector<Platform::ObjectPtr<Platform::Button>> ratingStars;
    Platform::ObjectPtr<Platform::Button> notDecidedButton;
    // Raised by every star, before the window closes.
    Platform::Event<void()> OnGameRated;

    RateUsWindow() = default;
    // Copies the editor data; the copy has no handlers.
    RateUsWindow(const RateUsWindow& other)
        : Window(other),
          nonRatingStars(other.nonRatingStars),
          ratingStars(other.ratingStars),
          notDecidedButton(other.notDecidedButton) {}

    // A star without the store page: the rating, then the window closes.
    void ShowRatedPopup();
    // A star with it: the rating, then on Android the app's store page opens; on any other platform "Platform not
    // supported" goes to the engine log instead. Then the window closes.
    void RedirectToStorePage();

protected:
    void OnInit() override;
    void OnStartShowing() override;

private:
    // True for the first star of the show.
    bool TakeRating();

    bool rated_ = false;
};

}  // namespace OrvaneFramework
