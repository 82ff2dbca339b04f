#include "game/GameScene.h"

#include <string>
#include <utility>

#include "game/AudioManager.h"
#include "game/BonusSkinPanel.h"
#include "game/CameraControl.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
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
#include "ui/stock/StockStyle.h"

namespace TowerGame {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;
using Platform::Vector2;
namespace Style = OrvaneFramework::StockStyle;

// The game's own texts (Game/Languages).
enum TextId : int {
    kHoldToSmash = 4,
    kCompleted = 6,
    kSecondChance = 7,
    kContinue = 9,
    kLevelFailed = 20,
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShade{0.05f, 0.06f, 0.12f, 0.35f};
constexpr Color kDim{0.04f, 0.05f, 0.1f, 0.6f};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr Color kInk{0.12f, 0.13f, 0.22f, 1};
constexpr Color kFlame{1, 0.5f, 0.12f, 0.75f};
constexpr Color kButton{0.98f, 0.42f, 0.3f, 1};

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
    void OnDisable() override {
        if (gameManager) gameManager->PlayerClickUp();
    }
};

RectTransform* Rect(RectTransform* parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 size,
                    Vector2 offset = {}) {
    return Style::MakeRect(parent, std::move(name), anchor, pivot, size, offset);
}

Platform::Image* Plain(RectTransform* rect, Color color, bool catchesPointer = false) {
    auto* image = rect->gameObject()->AddComponent<Platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesPointer);
    return image;
}

Platform::Image* Rounded(RectTransform* rect, Color color, float radius, bool catchesPointer = false) {
    Platform::Image* image = Style::AddRounded(rect, color, radius);
    image->SetRaycastTarget(catchesPointer);
    return image;
}

Platform::Image* Disc(RectTransform* rect, Color color, bool catchesPointer = false) {
    auto* image = rect->gameObject()->AddComponent<Platform::Image>();
    image->SetSprite(Style::DiscSprite());
    image->SetColor(color);
    image->SetRaycastTarget(catchesPointer);
    return image;
}

Platform::Text* Label(RectTransform* rect, int size, Color color, TextAnchor alignment = TextAnchor::MiddleCenter,
                      bool bold = true) {
    Platform::Text* label = Style::AddLabel(rect, size, color, alignment, bold);
    label->SetWordWrap(false);
    return label;
}

// A label of one of the game's texts, in the language's font.
Platform::Text* Localized(RectTransform* rect, int textId, int size, Color color) {
    Platform::Text* label = Label(rect, size, color);
    rect->gameObject()->AddComponent<LocalizatorHelper>(
        [textId](LocalizatorHelper& helper) { helper.textId = textId; });
    return label;
}

// A rounded button with a caption of the game's texts.
Platform::Button* MakeButton(RectTransform* parent, std::string name, int textId, Vector2 offset) {
    RectTransform* rect = Rect(parent, std::move(name), {0.5f, 0}, {0.5f, 0}, {560, 150}, offset);
    Rounded(rect, kButton, 75, true);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    Localized(Style::MakeStretched(rect, "Caption"), textId, 60, kWhite);
    return button;
}

constexpr float kBackgroundBonusShare = 0.7f;

// A white card in the middle of the screen.
RectTransform* Card(RectTransform* parent, std::string name, float height) {
    RectTransform* card = Rect(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {860, height});
    Rounded(card, kWhite, 56, true);
    return card;
}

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
        const struct {
            const char* name;
            float volume;
        } sounds[] = {{"Jump", 0.5f}, {"Break", 0.55f}, {"Lose", 0.8f}, {"Success", 0.8f}};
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
    RectTransform* track = Rect(frame, "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 34});
    Rounded(track, kShade, 17);
    RectTransform* fill = Style::MakeStretched(track, "Fill");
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
    for (const auto& end : ends) {
        RectTransform* badge = Rect(frame, end.name, {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {end.x, 0});
        Disc(badge, end.disc);
        Platform::Text* number = Label(Style::MakeStretched(badge, "Number"), 46, end.text);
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
    Disc(coin, kGold);
    Disc(Rect(coin, "Shine", {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 30}), {1, 0.92f, 0.55f, 1});
    levelUi.moneyText =
        Label(Rect(money, "Amount", {0, 0.5f}, {0, 0.5f}, {290, 60}), 44, kWhite, TextAnchor::MiddleRight);
}

// The breaking bonus down the left edge, and the glow round the screen in meteor mode.
void MakeBreakingBonus(RectTransform* canvas, GameManager& manager) {
    RectTransform* bar = Rect(canvas, "BreakBonus", {0, 0.5f}, {0, 0.5f}, {40, 620}, {40, 60});
    Rounded(bar, kShade, 20);
    RectTransform* fill = Rect(bar, "Fill", {0.5f, 0.5f}, {0.5f, 0.5f}, {24, 604});
    Platform::Image* meter = Plain(fill, kWhite);
    meter->SetType(Platform::Image::Type::Filled);
    meter->SetFillMethod(Platform::Image::FillMethod::Vertical);
    meter->SetFillAmount(0);
    manager.breakBonus = meter;

    RectTransform* glow = Style::MakeStretched(canvas, "BreakBonusWarning");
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
    RectTransform* fill = Style::MakeStretched(rect, "Fill");
    Platform::Image* charge = Disc(fill, {1, 0.62f, 0.15f, 1});
    charge->SetType(Platform::Image::Type::Filled);
    charge->SetFillMethod(Platform::Image::FillMethod::Radial360);
    charge->SetFillOrigin(2);
    manager.SuperBoomBtnFill = charge;
    RectTransform* core = Rect(rect, "Core", {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 140});
    manager.SuperBoomBtnChild = Disc(core, kWhite);
    Disc(Rect(core, "Heart", {0.5f, 0.5f}, {0.5f, 0.5f}, {70, 70}), {0.95f, 0.3f, 0.2f, 1});
    rect->gameObject()->SetActive(false);
}

void MakeStartScreen(RectTransform* canvas, GameManager& manager) {
    RectTransform* start = Style::MakeStretched(canvas, "GameStartUI");
    RectTransform* hint = Rect(start, "Hold", {0.5f, 0}, {0.5f, 0}, {1000, 90}, {0, 420});
    Localized(hint, kHoldToSmash, 66, kWhite);
    RectTransform* finger = Rect(start, "Finger", {0.5f, 0}, {0.5f, 0.5f}, {120, 120}, {0, 600});
    Disc(finger, {1, 1, 1, 0.35f});
    Disc(Rect(finger, "Tip", {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}), kWhite);
    GameObject::Create("LevelsProgress", start)->AddComponent<LevelsProgress>();
    manager.GameStartUI = start->gameObject();
    manager.LevelsProgress = start->GetComponentInChildren<LevelsProgress>();

    RectTransform* touch = Style::MakeStretched(canvas, "TouchPanel");
    Plain(touch, Color::clear(), true);
    touch->gameObject()->AddComponent<PressArea>()->gameManager = &manager;
    manager.touchPanelObject = touch->gameObject();
}

// The win, lose and second-chance screens under one root, the second chance on top.
void MakeEndScreens(RectTransform* canvas, GameManager& manager, StartLevelController& flow) {
    RectTransform* root = Style::MakeStretched(canvas, "GameEndUI");
    RectTransform* backdrop = Style::MakeStretched(root, "Background");
    Plain(backdrop, kDim, true);
    flow.gameEndUIParent = root->gameObject();
    flow.backgroundPanel = backdrop->gameObject();

    RectTransform* lose = Card(root, "GameOver", 560);
    Localized(Rect(lose, "Title", {0.5f, 1}, {0.5f, 1}, {800, 110}, {0, -80}), kLevelFailed, 70, kInk);
    MakeButton(lose, "Retry", kContinue, {0, 70})->onClick().AddListener(&manager, &GameManager::RestartGame);
    flow.gameOverContainer = lose->gameObject();

    RectTransform* win = Card(root, "ScoreEnd", 720);
    RectTransform* badge = Rect(win, "Level", {0.5f, 1}, {0.5f, 0.5f}, {180, 180}, {0, 0});
    Disc(badge, kButton);
    flow.currentLevelText = Label(Style::MakeStretched(badge, "Number"), 84, kWhite);
    Localized(Rect(win, "Title", {0.5f, 1}, {0.5f, 1}, {800, 110}, {0, -130}), kCompleted, 76, kInk);
    RectTransform* reward = Rect(win, "Reward", {0.5f, 1}, {0.5f, 1}, {600, 140}, {0, -270});
    flow.currentScoreValue =
        Label(Rect(reward, "Amount", {0.5f, 0.5f}, {1, 0.5f}, {420, 140}, {40, 0}), 110, kInk, TextAnchor::MiddleRight);
    RectTransform* coin = Rect(reward, "Coin", {0.5f, 0.5f}, {0, 0.5f}, {96, 96}, {70, 0});
    Disc(coin, kGold);
    Disc(Rect(coin, "Shine", {0.5f, 0.5f}, {0.5f, 0.5f}, {56, 56}), {1, 0.92f, 0.55f, 1});
    MakeButton(win, "Next", kContinue, {0, 70})->onClick().AddListener(&manager, &GameManager::RestartGame);
    flow.scoreEndContainer = win->gameObject();

    RectTransform* chance = Card(root, "SecondChance", 760);
    Localized(Rect(chance, "Title", {0.5f, 1}, {0.5f, 1}, {800, 110}, {0, -80}), kSecondChance, 70, kInk);
    RectTransform* clock = Rect(chance, "Countdown", {0.5f, 1}, {0.5f, 1}, {240, 240}, {0, -210});
    Disc(clock, {0.95f, 0.95f, 0.97f, 1});
    flow.secondChanceCounterText = Label(Style::MakeStretched(clock, "Number"), 130, kButton);
    MakeButton(chance, "Take", kContinue, {0, 80})->onClick().AddListener(&manager, &GameManager::GiveSecondChance);
    flow.secondChanceContainer = chance->gameObject();

    lose->gameObject()->SetActive(false);
    win->gameObject()->SetActive(false);
    chance->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
}

// The reward layer's bootstrap, a button under the money: a purple tile with a coin of the reward currency.
void MakeRewardEntry(RectTransform* canvas) {
    RectTransform* entry = Rect(canvas, "Klembor", {1, 1}, {1, 1}, {120, 120}, {-44, -110});
    Rounded(entry, {0.55f, 0.32f, 0.95f, 1}, 30, true);
    RectTransform* coin = Rect(entry, "Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64});
    Disc(coin, kGold);
    Disc(Rect(coin, "Shine", {0.5f, 0.5f}, {0.5f, 0.5f}, {36, 36}), {1, 0.92f, 0.55f, 1});
    entry->gameObject()->AddComponent<KlemborSDK::KlemborBootstrap>();
}

}  // namespace

void GameScene::Build(bool rewardLayer) {
    if (!Localizator::Instance()) {
        Platform::Object::Instantiate(Platform::Resources::Load<GameObject>(std::string(TowerTemplates::kLocalizator)));
    }
    GameObject* eye = MakeCamera();
    Platform::Light* light = MakeLight();
    MakeSounds();

    auto* canvasObject = GameObject::Create("GameCanvas");
    canvasObject->AddComponent<Platform::Canvas>();
    canvasObject->AddComponent<Platform::CanvasScaler>();
    auto* canvas = canvasObject->GetComponent<RectTransform>();

    GameObject* managerObject = GameObject::Create("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->CameraTransform = eye->transform();
    manager->Camera = eye->GetComponent<Platform::Camera>();
    manager->sceneLight = light;

    auto* levelUi = GameObject::Create("LevelUIController")->AddComponent<LevelUIController>();
    auto* flow = GameObject::Create("StartLevelController")->AddComponent<StartLevelController>();
    manager->bonusSkinPanel = GameObject::Create("BonusSkinPanel")->AddComponent<BonusSkinPanel>();

    MakeBreakingBonus(canvas, *manager);
    MakeLevelBar(canvas, *manager);
    MakeScores(canvas, *manager, *levelUi);
    MakeSuperBoomButton(canvas, *manager);
    MakeStartScreen(canvas, *manager);
    manager->recGameService = Plugins::RecommendedGamesBlock::Scripts::RecommendedGamesBlock::Create(canvas);
    if (rewardLayer) MakeRewardEntry(canvas);
    MakeEndScreens(canvas, *manager, *flow);
}

namespace {

const bool registered = Platform::SceneManager::Register(std::string(GameScene::Name), [] { GameScene::Build(); });

}  // namespace

}  // namespace TowerGame
