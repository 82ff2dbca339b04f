/*
 * Builds a test screen for a reward SDK entirely in code. A constant at the end registers Build
 * under the scene's name; when the scene manager calls it, Build makes a canvas and an ExampleGame
 * and hands them to the Make functions. Those lay out the background, loading card, main screen
 * and error parts, and store the texts, buttons and roots that the game works with in
 * ExampleGame's fields. The small helpers at the top each add one image, label or button to a
 * rectangle. No click handlers are attached here.
 */
#include "game/ExampleScene.h"

#include <string>
#include <utility>

#include "game/ExampleGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/stock/StockStyle.h"
#include "ui/widgets/Rotator.h"

namespace TowerGame {

namespace {

using Platform::Color;
using Platform::RectTransform;
using Platform::TextAnchor;
using Platform::Vector2;
namespace Style = OrvaneFramework::StockStyle;

constexpr Color kSky{0.13f, 0.16f, 0.36f, 1};
constexpr Color kSkyLow{0.3f, 0.2f, 0.5f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMuted{0.75f, 0.79f, 0.93f, 1};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr Color kShine{1, 0.92f, 0.55f, 1};
constexpr Color kCoral{0.98f, 0.42f, 0.3f, 1};
constexpr Color kViolet{0.55f, 0.32f, 0.95f, 1};
constexpr Color kTeal{0.1f, 0.68f, 0.6f, 1};

// Two columns and the gap make 2 * 450 + 40 = 940. The balance card and the lottery panel have
// that width written out as a number, so a change here has to be carried over to them by hand.
constexpr float kButtonWidth = 450;
constexpr float kButtonHeight = 150;
constexpr float kButtonGap = 40;

// Paints the rectangle's own object. The raycast target is switched off because these images are
// decoration and must not take pointer hits meant for a button.
Platform::Image* Fill(RectTransform* rect, Color color) {
    auto* image = rect->gameObject()->AddComponent<Platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Platform::Image* Disc(RectTransform* rect, Color color) {
    Platform::Image* image = Fill(rect, color);
    image->SetSprite(Style::DiscSprite());
    return image;
}

// Labels made here are centred. Text that needs another alignment, such as the amount and its
// unit, goes through Style::AddLabel directly.
Platform::Text* Label(RectTransform* rect, std::string text, int size, Color color, bool bold = true) {
    Platform::Text* label = Style::AddLabel(rect, size, color, TextAnchor::MiddleCenter, bold);
    label->SetText(std::move(text));
    return label;
}

// A coin of the reward currency.
void Coin(RectTransform* rect) {
    Disc(rect, kGold);
    // The inner disc takes 0.6 of the coin's width on both axes, so the coin is expected to be
    // square: 170 gives an inner disc of 102.
    const float inner = rect->sizeDelta().x * 0.6f;
    Disc(Style::MakeRect(rect, "Shine", {0.5f, 0.5f}, {0.5f, 0.5f}, {inner, inner}), kShine);
}

// The button hangs by its top edge from the top centre of the parent, so rows further down need a
// more negative y offset. The button is returned for the caller to store.
Platform::Button* MakeButton(RectTransform* parent, std::string name, std::string caption, Color color,
                             Vector2 size, Vector2 offset) {
    RectTransform* rect = Style::MakeRect(parent, std::move(name), {0.5f, 1}, {0.5f, 1}, size, offset);
    // A corner radius of half the height gives fully round ends: 75 for a height of 150.
    Style::AddRounded(rect, color, size.y / 2);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    Label(Style::MakeStretched(rect, "Caption"), std::move(caption), 44, kWhite);
    return button;
}

// The sky: darker at the top, warmer towards the bottom.
void MakeBackground(RectTransform* canvas) {
    Fill(Style::MakeStretched(canvas, "Background"), kSky);
    // A soft glow rising from the bottom: rings of the warmer colour, each more transparent than the last.
    for (int ring = 0; ring < 4; ++ring) {
        // The widths are 2200, 1880, 1560 and 1240, each with 0.55 of that as height.
        const float size = 2200.0f - 320.0f * static_cast<float>(ring);
        RectTransform* glow = Style::MakeRect(canvas, "Glow", {0.5f, 0}, {0.5f, 0.5f}, {size, size * 0.55f}, {0, -80});
        // The rings share a centre and an alpha of 0.3, so the colour builds up where they
        // overlap: 0.3 near the outer rim, about 1 - 0.7^4 = 0.76 in the middle.
        Disc(glow, {kSkyLow.r, kSkyLow.g, kSkyLow.b, 0.3f});
    }
    RectTransform* title = Style::MakeRect(canvas, "Title", {0.5f, 1}, {0.5f, 1}, {1000, 110}, {0, -110});
    Label(title, "Reward SDK", 76, kWhite);
    RectTransform* subtitle = Style::MakeRect(canvas, "Subtitle", {0.5f, 1}, {0.5f, 1}, {1000, 60}, {0, -220});
    Label(subtitle, "Test screen", 42, kMuted, false);
}

// Returns the card's object, which holds the spinner and both captions as children, so ExampleGame
// can handle the whole card through one reference.
Platform::GameObject* MakeLoading(RectTransform* canvas) {
    RectTransform* card = Style::MakeRect(canvas, "Loading", {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 560});
    Style::AddRounded(card, Style::kPanel, 56);
    // Turning about its centre.
    RectTransform* spinner = Style::MakeRect(card, "Spinner", {0.5f, 1}, {0.5f, 0.5f}, {150, 150}, {0, -160});
    Style::AddSpinner(spinner);
    spinner->gameObject()->AddComponent<OrvaneFramework::Rotator>(
        [](OrvaneFramework::Rotator& rotator) { rotator.speed = -360; });
    Label(Style::MakeRect(card, "Caption", {0.5f, 0}, {0.5f, 0}, {680, 90}, {0, 150}), "Connecting...", 56,
          Style::kTitle);
    Label(Style::MakeRect(card, "Hint", {0.5f, 0}, {0.5f, 0}, {680, 60}, {0, 80}), "Starting the reward layer", 38,
          Style::kBody, false);
    return card->gameObject();
}

// The balance card and the grid of the SDK's buttons.
void MakeMainScreen(RectTransform* canvas, ExampleGame& screen) {
    // A single stretched root holds the balance, the grid and the lottery panel, so the one
    // reference stored in mainScreen at the end covers them together.
    RectTransform* main = Style::MakeStretched(canvas, "MainScreen");

    RectTransform* balance = Style::MakeRect(main, "Balance", {0.5f, 1}, {0.5f, 1}, {940, 300}, {0, -330});
    Style::AddRounded(balance, Style::kPanel, 56);
    Coin(Style::MakeRect(balance, "Coin", {0, 0.5f}, {0, 0.5f}, {170, 170}, {70, 0}));
    RectTransform* amount = Style::MakeRect(balance, "Amount", {0, 0.5f}, {0, 0.5f}, {600, 140}, {290, 30});
    // The label is kept in ExampleGame so that the amount can be changed later; until then it
    // reads 0.
    screen.zindelsAmountText = Style::AddLabel(amount, 110, Style::kTitle, TextAnchor::MiddleLeft, true);
    screen.zindelsAmountText->SetText("0");
    RectTransform* unit = Style::MakeRect(balance, "Unit", {0, 0.5f}, {0, 0.5f}, {600, 60}, {290, -70});
    Style::AddLabel(unit, 40, Style::kBody, TextAnchor::MiddleLeft)->SetText("Zindels");

    RectTransform* grid = Style::MakeRect(main, "Buttons", {0.5f, 1}, {0.5f, 1}, {2 * kButtonWidth + kButtonGap, 800},
                                          {0, -700});
    struct Entry {
        const char* name;
        const char* caption;
        Color color;
        // A pointer to a member: it says which ExampleGame field receives the button, so the loop
        // below can fill different fields with the same code.
        Platform::ObjectPtr<Platform::Button> ExampleGame::*field;
    };
    // Order matters: each two neighbouring entries form a row, left then right. A new button needs
    // an entry here and a field in ExampleGame.
    static const Entry kButtons[] = {
        {"IncrementQuest", "Quest +1", Style::kPrimary, &ExampleGame::incrementQuestButton},
        {"IncrementAchievement", "Achievement +1", Style::kPrimary, &ExampleGame::incrementAchievementButton},
        {"ShowProgress", "Show progress", kViolet, &ExampleGame::showProgressButton},
        {"ShowRateUs", "Rate us", kViolet, &ExampleGame::showRateUs},
        {"WatchRewarded", "Rewarded ad", kCoral, &ExampleGame::watchRewardedAdButton},
        {"WatchInterstitial", "Interstitial ad", kCoral, &ExampleGame::watchInterstitialAdButton},
        {"ToggleBanner", "Toggle banner", kTeal, &ExampleGame::toggleBanner},
        {"SpendZindel", "Spend 1 Zindel", kTeal, &ExampleGame::spendZindel},
    };
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
        const Entry& entry = kButtons[i];
        // Even entries go left, odd ones right, 245 from the middle, which leaves the 40 gap
        // between -20 and 20. Entry 5 lands at x = 245, y = -2 * 190 = -380. Eight entries fill
        // four rows and end 720 below the top of the 800 high grid.
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kButtonWidth + kButtonGap) / 2;
        const float y = -static_cast<float>(i / 2) * (kButtonHeight + kButtonGap);
        screen.*entry.field =
            MakeButton(grid, entry.name, entry.caption, entry.color, {kButtonWidth, kButtonHeight}, {x, y});
    }
    RectTransform* keys = Style::MakeRect(main, "Keys", {0.5f, 0}, {0.5f, 0}, {940, 200}, {0, 120});
    Style::AddRounded(keys, {1, 1, 1, 0.12f}, 48);
    Label(Style::MakeRect(keys, "Title", {0.5f, 1}, {0.5f, 1}, {860, 70}, {0, -25}), "Lotteries", 44, kWhite);
    Label(Style::MakeRect(keys, "Hint", {0.5f, 0}, {0.5f, 0}, {860, 70}, {0, 30}), "Space: enrol \"test3\"    A: enrol \"test\"",
          38, kMuted, false);
    screen.mainScreen = main->gameObject();
}

// The error text with a warning sign above it, and the retry button under it.
void MakeError(RectTransform* canvas, ExampleGame& screen) {
    // The text starts without content. The sign is its child and so goes with it, while the retry
    // button is a child of the canvas and has to be handled separately.
    RectTransform* text = Style::MakeRect(canvas, "ErrorText", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200}, {0, 20});
    screen.errorText = Style::AddLabel(text, 60, kWhite, TextAnchor::MiddleCenter, true);
    RectTransform* sign = Style::MakeRect(text, "Sign", {0.5f, 1}, {0.5f, 0}, {190, 190}, {0, 30});
    Disc(sign, kCoral);
    Label(Style::MakeStretched(sign, "Mark"), "!", 120, kWhite);
    // Measured from the canvas top. On a canvas 1920 high the error text ends at 1040, which
    // leaves 70 above the button.
    screen.retryButton =
        MakeButton(canvas, "Retry", "Retry", Style::kPrimary, {560, kButtonHeight}, {0, -1110});
}

}  // namespace

// ExampleGame has to exist before the sections are made, because MakeMainScreen and MakeError
// write straight into its fields.
void ExampleScene::Build() {
    auto* canvasObject = Platform::GameObject::Create("Canvas");
    canvasObject->AddComponent<Platform::Canvas>();
    // The portrait layout fits whole in a window of any shape.
    canvasObject->AddComponent<Platform::CanvasScaler>()->SetScreenMatchMode(
        Platform::CanvasScaler::ScreenMatchMode::Expand);
    auto* canvas = canvasObject->GetComponent<RectTransform>();

    auto* screen = Platform::GameObject::Create("ExampleGame")->AddComponent<ExampleGame>();
    MakeBackground(canvas);
    screen->loadingObject = MakeLoading(canvas);
    MakeMainScreen(canvas, *screen);
    MakeError(canvas, *screen);
}

namespace {

// Initialising this constant performs the registration before the scene is asked for; its value is
// not read. Removing it as unused would leave the scene unknown to the scene manager.
const bool registered = Platform::SceneManager::Register(std::string(ExampleScene::Name), [] { ExampleScene::Build(); });

}  // namespace

}  // namespace TowerGame
