/*
 * Turns a tap on a star into one OnGameRated event and closes the window, with the store page
 * opened in between for some stars. OnInit wires the buttons, and both star handlers pass through
 * TakeRating, which OnStartShowing makes ready again for each show. The template at the end fills
 * the two star lists, which OnInit needs complete, since it adds listeners only to the stars it
 * finds there.
 */
#include "ui/stock/RateUsWindow.h"

#include <string>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/StorePage.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void RateUsWindow::OnInit() {
    for (const auto& star : nonRatingStars) star->onClick().AddListener(this, &RateUsWindow::ShowRatedPopup);
    for (const auto& star : ratingStars) star->onClick().AddListener(this, &RateUsWindow::RedirectToStorePage);
    notDecidedButton->onClick().AddListener([this] { Hide(); });
}

void RateUsWindow::OnStartShowing() {
    Window::OnStartShowing();
    rated_ = false;
}

// Sets rated_ and answers by its old value: false before gives true for the first star, true
// before gives false for a later one.
bool RateUsWindow::TakeRating() { return !std::exchange(rated_, true); }

void RateUsWindow::ShowRatedPopup() {
    if (!TakeRating()) return;
    OnGameRated.Invoke();
    Hide();
}

void RateUsWindow::RedirectToStorePage() {
    if (!TakeRating()) return;
    OnGameRated.Invoke();
    if (Platform::Application::platform() == Platform::RuntimePlatform::Android) {
        // Without an address nothing opens, but the rating stands and the window still closes.
        if (const auto address = StorePage::Address(Platform::Application::identifier())) {
            Platform::Application::OpenURL(*address);
        }
    } else {
        Platform::Debug::LogError("Platform not supported");
    }
    Hide();
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;
using Platform::TextAnchor;

constexpr int kStars = 5;
// The stars from this one on also open the store page.
constexpr int kFirstRatingStar = 3;
constexpr float kStarSize = 128;
constexpr float kMessageHeight = 110;
constexpr float kStarsTop = kTitleBottom + kMessageHeight + kGap;
// 296 + 128 + 48 + 150 + 64 = 686: the stars end 424 below the top and the buttons begin at 472,
// which leaves 48 between them.
constexpr float kPanelHeight = kStarsTop + kStarSize + 1.5f * kGap + kButtonHeight + kPadding;

[[maybe_unused]] const auto registered = RegisterWindowTemplate<RateUsWindow>([](RateUsWindow& window) {
    RectTransform* panel = MakePopUp(window, kPanelHeight);
    MakeTitle(panel, "#rate_title");
    // The bottom margin is 686 - 154 - 110 = 422, which leaves the text exactly kMessageHeight.
    MakeLocalizedBody(panel, kTitleBottom, kPanelHeight - kTitleBottom - kMessageHeight, "#rate_message");
    RectTransform* row = MakeRect(panel, "Stars", {0.5f, 1}, {0.5f, 1}, {kContentWidth, kStarSize}, {0, -kStarsTop});
    auto* layout = row->gameObject()->AddComponent<Platform::HorizontalLayoutGroup>();
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    // Five stars and four gaps take 5 * 128 + 4 * 32 = 768 of the row's 792.
    layout->SetSpacing(kGap);
    // Indexes 0 to 2 go to nonRatingStars, 3 and 4 to ratingStars.
    for (int i = 0; i < kStars; ++i) {
        RectTransform* star = MakeRect(row, "Star" + std::to_string(i + 1), {0, 1}, {0, 1}, {kStarSize, kStarSize});
        star->gameObject()->AddComponent<Platform::Image>()->SetColor(Platform::Color::clear());
        AddLabel(MakeStretched(star, "Glyph"), 120, kAccent, TextAnchor::MiddleCenter)->SetText("\u2605");
        auto* button = star->gameObject()->AddComponent<Platform::Button>();
        (i < kFirstRatingStar ? window.nonRatingStars : window.ratingStars).emplace_back(button);
    }
    window.notDecidedButton = MakeButton(MakeButtonRow(panel), "Later", "#later", ButtonKind::Secondary);
});

}  // namespace

}  // namespace OrvaneFramework
