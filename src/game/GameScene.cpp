/*
 * Builds the tower game's scene in code and registers the builder under the scene's name. Build
 * makes the canvas and the GameManager first, then passes them to helpers that hang their elements
 * on the canvas and store the ones the game changes later in fields of the manager or of
 * LevelUIController. Input goes the other way: PressArea and the super-boom button's listener call
 * the manager. The order of the helpers matters where one looks up what another has made, as with
 * the fortune wheel's slot.
 */
#include "game/GameScene.h"

#include <string>
#include <utility>

#include "game/AudioManager.h"
#include "game/BonusSkinPanel.h"
#include "game/CameraControl.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/GameUi.h"
#include "game/LevelScreens.h"
#include "game/LevelUIController.h"
#include "game/LevelsProgress.h"
#include "game/Localizator.h"
#include "game/StartLevelController.h"
#include "game/TowerTemplates.h"
#include "monetization/promo/RecommendedGamesBlock.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "rewards/sdk/KlemborBootstrap.h"
#include "rewards/wheel/ShowFortuneWheelButton.h"
#include "ui/stock/StockStyle.h"

namespace TowerGame {

namespace {

using namespace GameUi;
using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;
using Platform::Vector2;

// The full-screen touch area of the start screen: its press and release reach the game. The area is hidden when
// play begins, often while the finger is still down; that ends the press as a release would.
class PressArea : public Platform::Behaviour, public Platform::IPointerDownHandler, public Platform::IPointerUpHandler {
public:
    PressArea() = default;
    PressArea(const PressArea&) = default;

    Platform::ObjectPtr<GameManager> gameManager;

    void OnPointerDown(Platform::PointerEventData&) override {
        if (gameManager) gameManager->PlayerClickDown();
    }
    void OnPointerUp(Platform::PointerEventData&) override {
        if (gameManager) gameManager->PlayerClickUp();
    }

protected:
    // Runs when the area is disabled, pressed or not, so PlayerClickUp can come with no press
    // before it, or a second time after a normal release. It has to accept both.
    void OnDisable() override {
        if (gameManager) gameManager->PlayerClickUp();
    }
};

constexpr float kBackgroundBonusShare = 0.7f;

// Hands back the object and not one component, because Build takes both the transform and the
// Camera from it for the manager.
GameObject* MakeCamera() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Platform::Camera>()->SetFieldOfView(66.1f);
    // The breaking bonus tints the level's background by a part.
    eye->AddComponent<CameraControl>()->overrideMultiplier = kBackgroundBonusShare;
    return eye;
}

Platform::Light* MakeLight() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({50, -30, 0});
    return sun->AddComponent<Platform::Light>();
}

void MakeSounds() {
    GameObject::Create("AudioManager")->AddComponent<AudioManager>([](AudioManager& audio) {
        audio.audioMixer = "Master";
        // One name serves twice: it is the sound's Name in the AudioManager and the last part of
        // its resource path, so "Jump" loads "Sounds/Jump". Changing a name here therefore changes
        // which clip is loaded too.
        const struct {
            const char* name;
            float volume;
        } sounds[] = {{"Jump", 0.5f}, {"Break", 0.55f}, {"Lose", 0.8f}, {"Success", 0.8f}, {"Bonus Panel Open", 0.7f}};
        for (const auto& sound : sounds) {
            Sound entry;
            entry.Name = sound.name;
            entry.Clip = Platform::Resources::Load<Platform::AudioClip>(std::string("Sounds/") + sound.name);
            entry.Volume = sound.volume;
            audio.sounds.push_back(std::move(entry));
        }
    });
}

// The level bar at the top: the level's number, the bar, the next level's number.
void MakeLevelBar(RectTransform* canvas, GameManager& manager) {
    RectTransform* frame = Rect(canvas, "LevelBar", {0.5f, 1}, {0.5f, 1}, {760, 96}, {0, -90});
    // The track reaches 280 to each side of the frame's centre. The number badges stand at 330 and
    // are 96 wide, so their inner edges fall at 282, just clear of the track, and their outer
    // edges at 378, inside the frame's 380.
    RectTransform* track = Rect(frame, "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 34});
    Rounded(track, kShade, 17);
    RectTransform* fill = Stretched(track, "Fill");
    Rounded(fill, kWhite, 17);
    auto* slider = track->gameObject()->AddComponent<Platform::Slider>();
    slider->SetFillRect(fill);
    manager.gameStateSlider = slider;
    const struct {
        const char* name;
        float x;
        Color disc;
        Color text;
    } ends[] = {{"Current", -330, kWhite, kInk}, {"Next", 330, kShade, kWhite}};
    // The sign of x, not the name, picks the manager's field: the badge at -330 becomes
    // levelIndicatorSource and the one at 330 levelIndicatorTarget.
    for (const auto& end : ends) {
        RectTransform* badge = Rect(frame, end.name, {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {end.x, 0});
        Disc(badge, end.disc);
        Platform::Text* number = Label(Stretched(badge, "Number"), 46, end.text);
        (end.x < 0 ? manager.levelIndicatorSource : manager.levelIndicatorTarget) = number;
    }
}

void MakeScores(RectTransform* canvas, GameManager& manager, LevelUIController& levelUi) {
    RectTransform* score = Rect(canvas, "Score", {0.5f, 1}, {0.5f, 1}, {700, 170}, {0, -155});
    manager.scoreValueText = Label(score, 130, kWhite);
    score->gameObject()->SetActive(false);

    RectTransform* best = Rect(canvas, "BestScore", {0, 1}, {0, 1}, {500, 60}, {44, -28});
    manager.bestScoreText = Label(best, 40, {1, 1, 1, 0.85f}, TextAnchor::MiddleLeft, false);

    RectTransform* money = Rect(canvas, "Money", {1, 1}, {1, 1}, {360, 60}, {-44, -28});
    RectTransform* coin = Rect(money, "Coin", {1, 0.5f}, {1, 0.5f}, {52, 52});
    Coin(coin);
    // The amount takes the left 290 of the 360 and is aligned right, towards the coin in the last
    // 52, so a gap of 18 stays between them.
    levelUi.moneyText =
        Label(Rect(money, "Amount", {0, 0.5f}, {0, 0.5f}, {290, 60}), 44, kWhite, TextAnchor::MiddleRight);
}

// The breaking bonus down the left edge, and the glow round the screen in meteor mode.
void MakeBreakingBonus(RectTransform* canvas, GameManager& manager) {
    RectTransform* bar = Rect(canvas, "BreakBonus", {0, 0.5f}, {0, 0.5f}, {40, 620}, {40, 60});
    Rounded(bar, kShade, 20);
    RectTransform* fill = Rect(bar, "Fill", {0.5f, 0.5f}, {0.5f, 0.5f}, {24, 604});
    Platform::Image* meter = Plain(fill, kWhite);
    // A filled image is cut by its fill amount without being resized, so the meter goes from 0,
    // empty, to 1, the full 604.
    meter->SetType(Platform::Image::Type::Filled);
    meter->SetFillMethod(Platform::Image::FillMethod::Vertical);
    meter->SetFillAmount(0);
    manager.breakBonus = meter;

    RectTransform* glow = Stretched(canvas, "BreakBonusWarning");
    // Each anchor is used as the pivot too, so a strip lies wholly inside its edge: Top hangs 28
    // down from the upper edge instead of straddling it. The lengths are those of the 1080 x 1920
    // canvas and have to follow it if that changes.
    const struct {
        const char* name;
        Vector2 anchor;
        Vector2 size;
    } edges[] = {{"Top", {0.5f, 1}, {1080, 28}},
                 {"Bottom", {0.5f, 0}, {1080, 28}},
                 {"Left", {0, 0.5f}, {28, 1920}},
                 {"Right", {1, 0.5f}, {28, 1920}}};
    for (const auto& edge : edges) Plain(Rect(glow, edge.name, edge.anchor, edge.anchor, edge.size), kFlame);
    glow->gameObject()->SetActive(false);
    manager.breakBonusWarning = glow->gameObject();
}

void MakeSuperBoomButton(RectTransform* canvas, GameManager& manager) {
    RectTransform* rect = Rect(canvas, "SuperBoom", {1, 0}, {0.5f, 0.5f}, {190, 190}, {-150, 200});
    manager.SuperBoomBtn = Disc(rect, kShade, true);
    rect->gameObject()->AddComponent<Platform::Button>()->onClick().AddListener(&manager, &GameManager::SuperBoom);
    RectTransform* fill = Stretched(rect, "Fill");
    Platform::Image* charge = Disc(fill, {1, 0.62f, 0.15f, 1});
    charge->SetType(Platform::Image::Type::Filled);
    charge->SetFillMethod(Platform::Image::FillMethod::Radial360);
    charge->SetFillOrigin(2);
    manager.SuperBoomBtnFill = charge;
    // The core, 140 across on the button's 190, covers the middle of the charge disc, so the
    // radial fill shows as a ring 25 wide round it.
    RectTransform* core = Rect(rect, "Core", {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 140});
    manager.SuperBoomBtnChild = Disc(core, kWhite);
    Disc(Rect(core, "Heart", {0.5f, 0.5f}, {0.5f, 0.5f}, {70, 70}), {0.95f, 0.3f, 0.2f, 1});
    rect->gameObject()->SetActive(false);
}

void MakeStartScreen(RectTransform* canvas, GameManager& manager, StartLevelController& flow, LevelUIController& ui) {
    // The name is part of the path MakeFortuneWheelEntry searches, so the two have to change
    // together.
    RectTransform* start = Stretched(canvas, "GameStartUI");
    RectTransform* hint = Rect(start, "Hold", {0.5f, 0}, {0.5f, 0}, {1000, 90}, {0, 420});
    Localized(hint, kHoldToSmash, 66, kWhite);
    RectTransform* finger = Rect(start, "Finger", {0.5f, 0}, {0.5f, 0.5f}, {120, 120}, {0, 600});
    Disc(finger, {1, 1, 1, 0.35f});
    Disc(Rect(finger, "Tip", {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}), kWhite);
    manager.LevelsProgress = LevelScreens::MakeStartControls(start, flow, ui);
    manager.GameStartUI = start->gameObject();

    // The touch area is a sibling of the start screen, not its child, and has its own field in the
    // manager, so the two can be hidden separately.
    RectTransform* touch = Stretched(canvas, "TouchPanel");
    // The image is fully transparent but still catches the pointer, as the last argument asks;
    // PressArea gets its events through it.
    Plain(touch, Color::clear(), true);
    touch->gameObject()->AddComponent<PressArea>()->gameManager = &manager;
    manager.touchPanelObject = touch->gameObject();
}

// The reward layer's bootstrap, a button under the money: a purple tile with a coin of the reward currency.
void MakeRewardEntry(RectTransform* canvas) {
    RectTransform* entry = Rect(canvas, "Klembor", {1, 1}, {1, 1}, {120, 120}, {-44, -110});
    Rounded(entry, kPurple, 30, true);
    RectTransform* coin = Rect(entry, "Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64});
    Coin(coin);
    entry->gameObject()->AddComponent<KlemborSDK::KlemborBootstrap>();
}

// The fortune wheel's entry, in the place the start screen keeps for it.
void MakeFortuneWheelEntry(RectTransform* canvas) {
    // The lookup goes by path under the canvas, so it has to come after MakeStartScreen, which
    // makes GameStartUI. With no slot there the entry is left out.
    if (Platform::Transform* slot = canvas->Find("GameStartUI/FortuneWheelSlot")) {
        KlemborSDK::MakeFortuneWheelEntry(slot->gameObject()->GetComponent<RectTransform>(), 110);
    }
}

}  // namespace

void GameScene::Build(bool rewardLayer) {
    EnsureLocalizator();
    GameObject* eye = MakeCamera();
    Platform::Light* light = MakeLight();
    MakeSounds();

    auto* canvasObject = GameObject::Create("GameCanvas");
    canvasObject->AddComponent<Platform::Canvas>();
    canvasObject->AddComponent<Platform::CanvasScaler>();
    auto* canvas = canvasObject->GetComponent<RectTransform>();

    GameObject* managerObject = GameObject::Create("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    // These fields, and those the helpers set, are filled after AddComponent has returned, so the
    // manager can count on all of them only once Build is done, not while it is being added.
    manager->CameraTransform = eye->transform();
    manager->Camera = eye->GetComponent<Platform::Camera>();
    manager->sceneLight = light;

    auto* levelUi = GameObject::Create("LevelUIController")->AddComponent<LevelUIController>();
    auto* flow = GameObject::Create("StartLevelController")->AddComponent<StartLevelController>();

    MakeBreakingBonus(canvas, *manager);
    MakeLevelBar(canvas, *manager);
    MakeScores(canvas, *manager, *levelUi);
    MakeSuperBoomButton(canvas, *manager);
    MakeStartScreen(canvas, *manager, *flow, *levelUi);
    manager->recGameService = Plugins::RecommendedGamesBlock::Scripts::RecommendedGamesBlock::Create(canvas);
    if (rewardLayer) {
        MakeRewardEntry(canvas);
        MakeFortuneWheelEntry(canvas);
    }
    LevelScreens::MakeEndScreens(canvas, *manager, *flow, *levelUi);
    LevelScreens::MakePanels(canvas, *flow, *levelUi);
    manager->bonusSkinPanel = LevelScreens::MakeBonusSkinPanel(canvas);
}

namespace {

// Initialising this constant registers the builder during the program's static initialisation, so
// no other code has to call for it. The lambda uses Build's default argument: a scene loaded by
// name includes the reward layer, and leaving it out takes a direct Build(false).
const bool registered = Platform::SceneManager::Register(std::string(GameScene::Name), [] { GameScene::Build(); });

}  // namespace

}  // namespace TowerGame
