/*
 * Builds trees of rectangles, pictures, labels and buttons under a given parent, and writes
 * pointers to the changing parts into the flow, the UI controller and the panel components, which
 * show, fade and fill them later. Taps go the other way, through listeners that call those
 * components or the game manager. Parts are made from back to front, as a later child lies over an
 * earlier one, so the order of the calls matters. The overlays and the end screens are left hidden
 * here, while the settings panel is left on for LevelUIController::Awake to hide.
 */
#include "game/LevelScreens.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/BonusSkinPanel.h"
#include "game/GameManager.h"
#include "game/GameUi.h"
#include "game/LevelUIController.h"
#include "game/LevelsProgress.h"
#include "game/LoopMotionControllerUI.h"
#include "game/StartLevelController.h"
#include "game/UpgradesPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "ui/stock/StockStyle.h"

namespace TowerGame::LevelScreens {

namespace {

using namespace GameUi;
using GameIcons::Icon;
using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;
using Platform::Vector2;

// Above the recommended-games block at the bottom of the start screen.
constexpr float kCornerButtonsBottom = 450;

std::shared_ptr<Platform::Material> Grayscale() {
    auto material = std::make_shared<Platform::Material>();
    material->name = "Grayscale";
    material->shader = std::string(Platform::Graphic::grayscaleShader);
    return material;
}

// The group gives one alpha for the rectangle and all that is under it, so a controller can fade a
// whole block without touching each label and picture.
Platform::CanvasGroup* Fades(RectTransform* rect) { return rect->gameObject()->AddComponent<Platform::CanvasGroup>(); }

// A full-screen dimmed layer that catches the pointer, for a panel over everything; hidden.
RectTransform* Overlay(RectTransform* canvas, std::string name) {
    RectTransform* root = Stretched(canvas, std::move(name));
    // The dimmer takes the pointer over the full screen, so taps beside the card don't reach the
    // controls underneath.
    Plain(root, kDim, true);
    // Callers go on adding children to the hidden root; its owner only has to switch this one
    // object on to show them all.
    root->gameObject()->SetActive(false);
    return root;
}

// A button whose own image is its icon, which the controller swaps to show a state, on a disc of the colour.
Platform::Button* StateButton(RectTransform* parent, std::string name, Vector2 anchor, Vector2 offset, float side,
                              Color color, Icon icon) {
    // The anchor serves as the pivot too, so the offset is measured from the same corner or edge
    // of both parent and button: {0, 1} with {36, -120} puts the button's top left corner 36 in
    // and 120 down.
    RectTransform* rect = Rect(parent, std::move(name), anchor, anchor, {side, side}, offset);
    Disc(rect, color);
    RectTransform* face = Centered(rect, "Icon", {side * 0.62f, side * 0.62f});
    Picture(face, icon)->SetRaycastTarget(true);
    // The Button sits on the icon and not on the disc because LevelUIController swaps the sprite
    // of the Image on the button's own object. On the disc, the swap would replace the disc and
    // leave the icon as it was. The icon therefore has to catch the pointer itself: for a side of
    // 110 it is about 68 wide.
    return face->gameObject()->AddComponent<Platform::Button>();
}

// A green button that shows an advert: the advert's triangle, then the caption.
Platform::Button* AdvertButton(RectTransform* parent, std::string name, int textId, float bottom) {
    RectTransform* rect = Rect(parent, std::move(name), {0.5f, 0}, {0.5f, 0}, {600, 150}, {0, bottom});
    // A radius of half the height, 150 / 2 = 75, makes the ends full half circles.
    Rounded(rect, kGreen, 75, true);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    Picture(Rect(rect, "Advert", {0, 0.5f}, {0, 0.5f}, {70, 70}, {60, 0}), Icon::Play);
    RectTransform* caption = Stretched(rect, "Caption");
    // Moving the left edge in by 100 centres the caption 50 to the right of the button's middle,
    // which makes room for the triangle at 60 to 130.
    caption->SetOffsetMin({100, 0});
    Localized(caption, textId, 58, kWhite);
    return button;
}

// A row of the settings panel: a round button on the left and its caption.
Platform::Button* SettingsRow(RectTransform* panel, std::string name, float top, int textId, Icon icon) {
    // The distance `top` counts down from the panel's top edge, hence the minus. The rows at 140,
    // 280 and 420 are 120 high, so 20 stays free between them and the last ends at 540, above the
    // version line, which starts at 566 in the 650 high panel.
    RectTransform* row = Rect(panel, std::move(name), {0.5f, 1}, {0.5f, 1}, {530, 120}, {0, -top});
    Platform::Button* button = StateButton(row, "Button", {0, 0.5f}, {0, 0}, 110, kButton, icon);
    // The caption starts 24 after the 110 wide button and fills the rest of the row: 134 + 396 =
    // 530.
    Localized(Rect(row, "Caption", {0, 0.5f}, {0, 0.5f}, {396, 110}, {134, 0}), textId, 44, kInk,
              TextAnchor::MiddleLeft);
    return button;
}

void MakeSettings(RectTransform* start, StartLevelController& flow, LevelUIController& ui) {
    // Both pictures of each state go to the controller, which swaps them on the buttons made
    // below; the buttons start with the open, sound-on and vibration-on ones.
    ui.settingsOpenIcon = GameIcons::Get(Icon::SettingsOpen);
    ui.settingsCloseIcon = GameIcons::Get(Icon::SettingsClose);
    ui.soundOnIcon = GameIcons::Get(Icon::SoundOn);
    ui.soundOffIcon = GameIcons::Get(Icon::SoundOff);
    ui.vibrationOnIcon = GameIcons::Get(Icon::VibrationOn);
    ui.vibrationOffIcon = GameIcons::Get(Icon::VibrationOff);
    // The fade advances by this much per second from 0 to 1, so it takes 1 / 5 = 0.2 seconds.
    ui.settingsAnimationSpeed = 5;

    ui.settingsButton = StateButton(start, "Settings", {0, 1}, {36, -120}, 110, kShade, Icon::SettingsOpen);
    ui.settingsButton->onClick().AddListener(&flow, &StartLevelController::SettingsChangeState);

    RectTransform* panel = Rect(start, "SettingsPanel", {0, 1}, {0, 1}, {600, 650}, {36, -250});
    Rounded(panel, kWhite, 48, true);
    Localized(Rect(panel, "Title", {0.5f, 1}, {0.5f, 1}, {540, 90}, {0, -30}), kSettings, 54, kInk);
    ui.soundButton = SettingsRow(panel, "Sound", 140, kSound, Icon::SoundOn);
    ui.soundButton->onClick().AddListener(&flow, &StartLevelController::ChangeMusicState);
    ui.vibrationButton = SettingsRow(panel, "Vibration", 280, kVibration, Icon::VibrationOn);
    ui.vibrationButton->onClick().AddListener(&flow, &StartLevelController::ChangeVibrationState);
    Platform::Button* privacy = SettingsRow(panel, "Privacy", 420, kPrivacy, Icon::Document);
    // The listener has to pass an argument, so it is a lambda and not a bound method. It holds an
    // ObjectPtr and tests it, so a tap after the flow is gone does nothing.
    privacy->onClick().AddListener([target = Platform::ObjectPtr<StartLevelController>(&flow)] {
        if (target) target->ChangePolicyPanelState(true);
    });
    ui.versionText = Label(Rect(panel, "Version", {0.5f, 0}, {0.5f, 0}, {540, 60}, {0, 24}), 34, kMuted,
                           TextAnchor::MiddleCenter, false);
    // LevelUIController::Awake switches the panel off and its alpha to 0 through these two fields,
    // and its fades use them afterwards.
    ui.settingsObject = panel->gameObject();
    ui.settingsGroup = Fades(panel);
}

// The shop's button on the left of "Hold to smash", the multiplier's on its right, each with a caption under it, both
// above the recommended-games block.
void MakeCornerButtons(RectTransform* start, StartLevelController& flow) {
    Platform::Button* shop = IconButton(start, "Shop", Icon::Shop, {0, 0}, {56, kCornerButtonsBottom}, 150, kButton);
    shop->onClick().AddListener(&flow, &StartLevelController::GoToShop);
    // With its pivot at the top centre and its anchor at the button's bottom edge, the caption
    // hangs 4 below the button. Being 60 high it ends at 450 - 64 = 386 above the bottom of the
    // screen.
    Localized(Rect(shop->GetComponent<RectTransform>(), "Caption", {0.5f, 0}, {0.5f, 1}, {260, 60}, {0, -4}), kShop,
              40, kWhite);

    RectTransform* rect = Rect(start, "Multiplier", {1, 0}, {1, 0}, {150, 150}, {-56, kCornerButtonsBottom});
    auto* image = Disc(rect, kWhite, true);
    // The bonus-off picture takes the place of the disc's own sprite; the same Image goes on
    // catching the pointer for the button.
    image->SetSprite(GameIcons::Get(Icon::BonusOff));
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    button->onClick().AddListener(&flow, &StartLevelController::OpenUpgradePanel);
    // Two faces for one button: the crystal while the bonus is off, the multiplier's text while it
    // is on. Both are left active here and are given to UpgradePanelButton as its off and on
    // graphics.
    RectTransform* off = Centered(rect, "Off", {90, 90});
    Picture(off, Icon::Crystal);
    RectTransform* on = Stretched(rect, "On");
    Platform::Text* x = Label(Centered(on, "Multiplier", {150, 100}, {0, 4}), 60, kInk);
    rect->gameObject()->AddComponent<LoopMotionControllerUI>([](LoopMotionControllerUI& loop) {
        loop.moveType = MoveType::LoopScale;
        loop.targetScale = {1.08f, 1.08f};
        loop.moveDuration = 0.7f;
        loop.moveEase = Platform::Ease::OutQuad;
    });
    // The callback captures this function's locals by reference, so it must have run before the
    // function returns.
    rect->gameObject()->AddComponent<UpgradePanelButton>([&](UpgradePanelButton& panelButton) {
        panelButton.bonusOnTexture = GameIcons::Get(Icon::BonusOn);
        panelButton.bonusOffTexture = GameIcons::Get(Icon::BonusOff);
        panelButton.bonusOffGraphics = {off->gameObject()};
        panelButton.bonusOnGraphics = {on->gameObject()};
        panelButton.bonusOnTexts = {x};
    });
    Localized(Rect(rect, "Caption", {0.5f, 0}, {0.5f, 1}, {260, 60}, {0, -4}), kReward, 40, kWhite);
}

LevelsProgress* MakeStrip(RectTransform* start) {
    constexpr int kLevels = 5;
    constexpr float kCell = 150;
    // Under the level bar, clear of the buttons in the top corners.
    RectTransform* strip = Rect(start, "LevelsProgress", {0.5f, 1}, {0.5f, 0.5f}, {kCell * kLevels, 150}, {0, -270});
    // One constant sets levelsNumber and the length of the three lists, and entry i of each list
    // belongs to the same cell. Anyone who changes the loops must keep the lists equally long and
    // in the same order.
    return strip->gameObject()->AddComponent<LevelsProgress>([&](LevelsProgress& progress) {
        progress.levelsNumber = kLevels;
        progress.completeLevelIcon = GameIcons::Get(Icon::LevelComplete);
        progress.currentLevelIcon = GameIcons::Get(Icon::LevelCurrent);
        progress.lockedLevelIcon = GameIcons::Get(Icon::LevelLocked);
        progress.completeBackground = GameIcons::Get(Icon::StripComplete);
        progress.lockedBackground = GameIcons::Get(Icon::StripLocked);
        // The whole track is made before the first level icon, so that the icons lie over it. The
        // centres run from 0.5 * 150 = 75 to 4.5 * 150 = 675 in a strip 750 wide, so neighbouring
        // pieces meet edge to edge.
        for (int i = 0; i < kLevels; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * kCell;
            // Touching pieces of square ends make one track.
            RectTransform* track =
                Rect(strip, "Track" + std::to_string(i), {0, 0.5f}, {0.5f, 0.5f}, {kCell, 28}, {x, 20});
            Platform::Image* background = Plain(track, kWhite);
            progress.backgrounds.emplace_back(background);
        }
        for (int i = 0; i < kLevels; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * kCell;
            RectTransform* slot = Rect(strip, "Level" + std::to_string(i), {0, 0.5f}, {0.5f, 0.5f}, {86, 86}, {x, 20});
            progress.levels.emplace_back(Plain(slot, kWhite));
            // The icon is 86 high around 20 and so reaches down to -23; the number, 50 high around
            // -48, begins right there and ends at -73, just inside the strip's lower edge at -75.
            RectTransform* number =
                Rect(strip, "Number" + std::to_string(i), {0, 0.5f}, {0.5f, 0.5f}, {kCell, 50}, {x, -48});
            progress.levelsText.emplace_back(Label(number, 36, kWhite));
        }
    });
}

// The first part of the win: the level's number, the multiplier, and the raw score counted up to the reward.
void MakeFirstEnd(RectTransform* root, StartLevelController& flow) {
    RectTransform* first = Stretched(root, "FirstEnd");
    RectTransform* level = Centered(first, "Level", {900, 400}, {0, 420});
    Localized(Rect(level, "Word", {0.5f, 1}, {0.5f, 1}, {900, 100}), kLevel, 80, kWhite);
    flow.currentLevelText = Label(Rect(level, "Number", {0.5f, 0}, {0.5f, 0}, {900, 280}), 240, kWhite);
    // One group covers the word and the number, so they fade together.
    flow.currentLevelGroup = Fades(level);

    RectTransform* x = Centered(first, "Multiplier", {300, 170}, {0, 180});
    Rounded(x, kGold, 85);
    flow.currentXText = Label(Stretched(x, "Text"), 110, kInk);
    flow.currentXTransform = x;
    flow.currentXGroup = Fades(x);

    RectTransform* score = Centered(first, "Score", {900, 220}, {0, -40});
    // The number's right edge is fixed at 60 right of the middle and the coin begins at 90. A
    // count-up that gains digits grows to the left, and the gap of 30 to the coin stays the same.
    flow.firstTotalScoreText = Label(Rect(score, "Number", {0.5f, 0.5f}, {1, 0.5f}, {700, 220}, {60, 0}), 190, kWhite,
                                     TextAnchor::MiddleRight);
    Coin(Rect(score, "Coin", {0.5f, 0.5f}, {0, 0.5f}, {130, 130}, {90, 0}));
    flow.firstEndContainer = first->gameObject();
}

// The card of the win: the level, the best score sliding in, the reward, the money counted up, and the buttons.
void MakeScoreEnd(RectTransform* root, GameManager& manager, StartLevelController& flow, LevelUIController& ui) {
    RectTransform* card = Card(root, "ScoreEnd", {880, 1180}, {0, -20});
    // The pivot is the badge's centre and the anchor the card's top edge, so half of the 200 high
    // badge stands out above the card.
    RectTransform* badge = Rect(card, "Level", {0.5f, 1}, {0.5f, 0.5f}, {200, 200});
    Disc(badge, kButton);
    flow.currentLevelProgressText = Label(Stretched(badge, "Number"), 96, kWhite);
    Localized(Rect(card, "Title", {0.5f, 1}, {0.5f, 1}, {800, 100}, {0, -120}), kCompleted, 76, kInk);

    RectTransform* best = Rect(card, "Best", {0.5f, 1}, {0.5f, 1}, {740, 120}, {0, -250});
    Rounded(best, kField, 60);
    // Title and value are plain labels without text here; the flow holds both, and the whole row
    // through bestScoreTransform.
    flow.bestScoreText = Label(Rect(best, "Title", {0, 0.5f}, {0, 0.5f}, {440, 120}, {44, 0}), 44, kMuted,
                               TextAnchor::MiddleLeft);
    flow.bestScoreValue = Label(Rect(best, "Value", {1, 0.5f}, {1, 0.5f}, {260, 120}, {-44, 0}), 56, kInk,
                                TextAnchor::MiddleRight);
    flow.bestScoreTransform = best;

    RectTransform* reward = Rect(card, "Reward", {0.5f, 1}, {0.5f, 1}, {800, 260}, {0, -400});
    Localized(Rect(reward, "Title", {0.5f, 1}, {0.5f, 1}, {800, 70}), kReward, 44, kMuted);
    RectTransform* amount = Rect(reward, "Amount", {0.5f, 0}, {0.5f, 0}, {800, 180});
    flow.currentScoreValue =
        Label(Rect(amount, "Number", {0.5f, 0.5f}, {1, 0.5f}, {560, 180}, {50, 0}), 130, kInk, TextAnchor::MiddleRight);
    Coin(Rect(amount, "Coin", {0.5f, 0.5f}, {0, 0.5f}, {110, 110}, {76, 0}));
    // The groups are nested: the outer one covers the title and the amount, the inner one only the
    // number with its coin, so the amount can be faded by itself inside the block.
    flow.currentScoreGroup = Fades(reward);
    flow.finalCurrentScoreGroup = Fades(amount);
    flow.finalCurrentScoreTransform = amount;

    RectTransform* total = Rect(card, "Total", {0.5f, 1}, {0.5f, 1}, {520, 90}, {0, -690});
    Rounded(total, kField, 45);
    Localized(Rect(total, "Title", {0, 0.5f}, {0, 0.5f}, {200, 90}, {36, 0}), kTotal, 40, kMuted,
              TextAnchor::MiddleLeft);
    // This label belongs to LevelUIController and not to the flow. Its count-up reads the starting
    // number back from the label's text, so the text must stay a bare number, without a prefix or
    // unit.
    ui.finishMoneyText =
        Label(Rect(total, "Amount", {1, 0.5f}, {1, 0.5f}, {240, 90}, {-100, 0}), 48, kInk, TextAnchor::MiddleRight);
    Coin(Rect(total, "Coin", {1, 0.5f}, {1, 0.5f}, {56, 56}, {-30, 0}));

    // The doubled reward: the reward once more for an advert.
    RectTransform* x2 = Rect(card, "DoubleReward", {0.5f, 0}, {0.5f, 0}, {640, 150}, {0, 220});
    Rounded(x2, kGreen, 75, true);
    // Kept by the UI controller, whose SetEnabledRewardButton turns taps on it on and off.
    ui.rewardButton = x2->gameObject()->AddComponent<Platform::Button>();
    ui.rewardButton->onClick().AddListener(&flow, &StartLevelController::GetX2);
    Picture(Rect(x2, "Advert", {0, 0.5f}, {0, 0.5f}, {76, 76}, {50, 0}), Icon::Play);
    flow.totalScoreValue =
        Label(Rect(x2, "Amount", {0.5f, 0.5f}, {1, 0.5f}, {380, 150}, {70, 0}), 70, kWhite, TextAnchor::MiddleRight);
    Coin(Rect(x2, "Coin", {0.5f, 0.5f}, {0, 0.5f}, {72, 72}, {90, 0}));

    Platform::Button* next = TextButton(card, "Next", kContinue, {0, 60}, kButton, {460, 120});
    next->onClick().AddListener(&manager, &GameManager::RestartGame);
    // The flow gets the parts at the foot of the card as a list, so it can treat them as one
    // group; they are left active here, and only the card around them is hidden.
    flow.lastFinishObject = {x2->gameObject(), next->gameObject(), total->gameObject()};
    flow.scoreEndContainer = card->gameObject();
}

// The lose card: a badge half above its top edge, the title, and one button that restarts the
// game.
void MakeGameOver(RectTransform* root, GameManager& manager, StartLevelController& flow) {
    RectTransform* lose = Card(root, "GameOver", {860, 520});
    RectTransform* badge = Rect(lose, "Mark", {0.5f, 1}, {0.5f, 0.5f}, {180, 180});
    Disc(badge, {0.9f, 0.3f, 0.35f, 1});
    Picture(Centered(badge, "Cross", {110, 110}), Icon::SettingsClose);
    Localized(Rect(lose, "Title", {0.5f, 1}, {0.5f, 1}, {800, 110}, {0, -130}), kLevelFailed, 72, kInk);
    TextButton(lose, "Retry", kContinue, {0, 70})->onClick().AddListener(&manager, &GameManager::RestartGame);
    flow.gameOverContainer = lose->gameObject();
}

// Both cards are centred. The lose card is 520 high with a 180 badge on its edge, so it reaches
// 260 + 90 = 350 above the middle, while this one reaches 820 / 2 = 410 and hides it. Keep that
// margin when resizing either card.
void MakeSecondChance(RectTransform* root, GameManager& manager, StartLevelController& flow) {
    // Over the lose card (badge included), which is shown under it while the countdown runs.
    RectTransform* chance = Card(root, "SecondChance", {880, 820});
    Localized(Rect(chance, "Title", {0.5f, 1}, {0.5f, 1}, {800, 110}, {0, -70}), kSecondChance, 72, kInk);
    RectTransform* clock = Rect(chance, "Countdown", {0.5f, 1}, {0.5f, 1}, {280, 280}, {0, -200});
    Disc(clock, kButton);
    // A white disc of 236 on a coloured one of 280 leaves a ring 22 wide. The number is made after
    // the face, or the face would cover it.
    Disc(Centered(clock, "Face", {236, 236}), kWhite);
    flow.secondChanceCounterText = Label(Stretched(clock, "Number"), 150, kButton);
    AdvertButton(chance, "Take", kContinue, 80)->onClick().AddListener(&manager, &GameManager::GiveSecondChance);
    flow.secondChanceContainer = chance->gameObject();
}

}  // namespace

LevelsProgress* MakeStartControls(RectTransform* start, StartLevelController& flow, LevelUIController& ui) {
    LevelsProgress* progress = MakeStrip(start);
    MakeCornerButtons(start, flow);
    // An empty place of the settings button's size. It shares the settings panel's offset of {36,
    // -250}, so it has to be made before the panel, which then opens over whatever stands in the
    // slot.
    Rect(start, "FortuneWheelSlot", {0, 1}, {0, 1}, {110, 110}, {36, -250});
    MakeSettings(start, flow, ui);
    return progress;
}

void MakeEndScreens(RectTransform* canvas, GameManager& manager, StartLevelController& flow, LevelUIController& ui) {
    RectTransform* root = Stretched(canvas, "GameEndUI");
    RectTransform* backdrop = Stretched(root, "Background");
    // Made first, so that it lies behind the cards, and it catches the pointer so that taps beside
    // them don't reach the play underneath.
    Plain(backdrop, kDim, true);
    flow.gameEndUIParent = root->gameObject();
    flow.backgroundPanel = backdrop->gameObject();

    // The lose card must come before the second chance, which has to cover it.
    MakeGameOver(root, manager, flow);
    MakeFirstEnd(root, flow);
    MakeScoreEnd(root, manager, flow, ui);
    MakeSecondChance(root, manager, flow);

    // The calls above fill the container fields read here, so the loop has to stay after them. The
    // backdrop is not in the list: it is hidden along with the root. To show a container, both it
    // and the root must be switched on.
    for (auto* panel : {flow.gameOverContainer.get(), flow.firstEndContainer.get(), flow.scoreEndContainer.get(),
                        flow.secondChanceContainer.get(), root->gameObject()})
        panel->SetActive(false);
}

void MakePanels(RectTransform* canvas, StartLevelController& flow, LevelUIController& ui) {
    RectTransform* upgrades = Overlay(canvas, "UpgradesPanel");
    RectTransform* card = Card(upgrades, "Card", {860, 850});
    Localized(Rect(card, "Title", {0.5f, 1}, {0.5f, 1}, {700, 100}, {0, -56}), kReward, 64, kInk);
    ui.upgradePanelObject = upgrades->gameObject();
    auto* panel = upgrades->gameObject()->AddComponent<UpgradesPanel>([&](UpgradesPanel& tiers) {
        tiers.x2TextureOn = GameIcons::Get(Icon::TierOn);
        tiers.x3TextureOn = GameIcons::Get(Icon::TierOn);
        tiers.x4TextureOn = GameIcons::Get(Icon::TierOn);
        tiers.textureOff = GameIcons::Get(Icon::TierOff);
        tiers.grayscaleMaterial = Grayscale();
        for (int tier = 0; tier < 3; ++tier) {
            // The tiles start at 190, 400 and 610. Each is 180 high, which leaves 30 between them,
            // and the last ends at 790 in the 850 high card.
            const float top = 190 + 210 * static_cast<float>(tier);
            // The glow is made before its tile and is larger, 756 x 196 against 720 x 180.
            // Starting 8 higher, it shows as a rim of 18 at the sides and 8 above and below.
            RectTransform* glow = Rect(card, "Glow" + std::to_string(tier), {0.5f, 1}, {0.5f, 1}, {756, 196},
                                       {0, -top + 8});
            Rounded(glow, {1, 0.8f, 0.2f, 0.35f}, 60);
            RectTransform* tile = Rect(card, "X" + std::to_string(tier + 2), {0.5f, 1}, {0.5f, 1}, {720, 180},
                                       {0, -top});
            // The tile gets no picture here, only its way of drawing: sliced, so that the corners
            // of the picture don't stretch with the wide tile.
            Platform::Image* image = Plain(tile, kWhite);
            image->SetType(Platform::Image::Type::Sliced);
            image->SetPixelsPerUnitMultiplier(1.2f);
            Label(Rect(tile, "Multiplier", {0, 0.5f}, {0, 0.5f}, {220, 180}, {40, 0}), 96, kInk, TextAnchor::MiddleLeft)
                ->SetText("x" + std::to_string(tier + 2));
            std::vector<Platform::ObjectPtr<Platform::Image>> crystals;
            // The tile for x2 gets one crystal, x3 two and x4 three. They are laid from the right
            // edge inwards at -40, -150 and -260, each 100 wide with 10 between, and the list
            // keeps that order.
            for (int c = 0; c <= tier; ++c) {
                RectTransform* crystal = Rect(tile, "Crystal" + std::to_string(c), {1, 0.5f}, {1, 0.5f}, {100, 100},
                                              {-40 - 110 * static_cast<float>(c), 0});
                crystals.emplace_back(Picture(crystal, Icon::Crystal, {0.35f, 0.75f, 1, 1}));
            }
            (tier == 0 ? tiers.x2Panel : tier == 1 ? tiers.x3Panel : tiers.x4Panel) = image;
            (tier == 0 ? tiers.x2CrystalImages : tier == 1 ? tiers.x3CrystalImages : tiers.x4CrystalImages) = crystals;
            (tier == 0 ? tiers.x2EffectObjects : tier == 1 ? tiers.x3EffectObjects : tiers.x4EffectObjects) = {
                glow->gameObject()};
        }
    });
    // The listener needs the component's pointer, so the close button is wired only after
    // AddComponent has returned.
    OrvaneFramework::StockStyle::MakeCloseButton(card)->onClick().AddListener(panel, &UpgradesPanel::ClosePanel);

    RectTransform* policy = Overlay(canvas, "PolicyPanel");
    RectTransform* links = Card(policy, "Card", {820, 620});
    Localized(Rect(links, "Title", {0.5f, 1}, {0.5f, 1}, {640, 100}, {0, -56}), kPrivacy, 58, kInk);
    TextButton(links, "Privacy", kPrivacy, {0, 230}, OrvaneFramework::StockStyle::kPrimary, {640, 140})
        ->onClick()
        .AddListener(&flow, &StartLevelController::OpenPrivacy);
    TextButton(links, "Terms", kTerms, {0, 64}, OrvaneFramework::StockStyle::kPrimary, {640, 140})
        ->onClick()
        .AddListener(&flow, &StartLevelController::OpenTerms);
    // Closes by the same method that the settings' Privacy row opens with, given false, so the
    // flow handles both ways.
    OrvaneFramework::StockStyle::MakeCloseButton(links)->onClick().AddListener(
        [target = Platform::ObjectPtr<StartLevelController>(&flow)] {
            if (target) target->ChangePolicyPanelState(false);
        });
    flow.policyPanel = policy->gameObject();
}

BonusSkinPanel* MakeBonusSkinPanel(RectTransform* canvas) {
    RectTransform* root = Overlay(canvas, "BonusSkinPanel");
    RectTransform* card = Card(root, "Card", {840, 1080});
    Localized(Rect(card, "Title", {0.5f, 1}, {0.5f, 1}, {760, 110}, {0, -60}), kFreeSkin, 76, kInk);
    // The rays share the icon's centre, 60 above the card's middle, and are made first, so they
    // turn behind the icon and stand out 120 past it on each side.
    RectTransform* rays = Centered(card, "Rays", {620, 620}, {0, 60});
    Picture(rays, Icon::Rays, {1, 0.75f, 0.2f, 1});
    RectTransform* icon = Centered(card, "Icon", {380, 380}, {0, 60});
    Platform::Image* skinIcon = Plain(icon, kWhite);
    Platform::Button* take = AdvertButton(card, "Take", kGetIt, 190);
    RectTransform* decline = Rect(card, "Decline", {0.5f, 0}, {0.5f, 0}, {500, 110}, {0, 50});
    // A clear image that catches the pointer gives this button, which shows only text, a tap area
    // of 500 x 110.
    Plain(decline, Color::clear(), true);
    Localized(Stretched(decline, "Caption"), kNoThanks, 46, kMuted);
    Platform::Button* no = decline->gameObject()->AddComponent<Platform::Button>();

    // The component lives on an object of its own and gets the overlay as its `panel`. On the
    // overlay itself, which starts hidden, it would be inactive along with it.
    GameObject* holder = GameObject::Create("BonusSkin", canvas);
    auto* panel = holder->AddComponent<BonusSkinPanel>([&](BonusSkinPanel& offer) {
        offer.panel = root->gameObject();
        offer.effectTransform = rays;
        offer.effectRotationSpeed = 40;
        offer.skinIcon = skinIcon;
        offer.panelRectTransform = card;
        offer.iconRectTransform = icon;
    });
    take->onClick().AddListener(panel, &BonusSkinPanel::GetAction);
    no->onClick().AddListener(panel, &BonusSkinPanel::NoAction);
    return panel;
}

}  // namespace TowerGame::LevelScreens
