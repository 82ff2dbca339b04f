#pragma once

// The look of the game's own screens (the game scene's HUD and panels, the shop), on the 1080 x 1920 canvas, built on
// the stock style: its colours, rounded rectangles and discs, bold labels, and the game's texts in the language's
// font. Every maker places the new rectangle as StockStyle::MakeRect does (anchor and pivot in the parent, size,
// offset).

#include <string>

#include "game/GameIcons.h"
#include "platform/base/Math.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/stock/StockStyle.h"

namespace TowerGame::GameUi {

inline constexpr Platform::Color kWhite{1, 1, 1, 1};
inline constexpr Platform::Color kShade{0.05f, 0.06f, 0.12f, 0.35f};
inline constexpr Platform::Color kDim{0.04f, 0.05f, 0.1f, 0.72f};
inline constexpr Platform::Color kGold{1, 0.8f, 0.2f, 1};
inline constexpr Platform::Color kGoldShine{1, 0.92f, 0.55f, 1};
inline constexpr Platform::Color kInk{0.12f, 0.13f, 0.22f, 1};
inline constexpr Platform::Color kMuted{0.45f, 0.47f, 0.56f, 1};
inline constexpr Platform::Color kFlame{1, 0.5f, 0.12f, 0.75f};
inline constexpr Platform::Color kButton{0.98f, 0.42f, 0.3f, 1};
inline constexpr Platform::Color kGreen{0.25f, 0.75f, 0.42f, 1};
inline constexpr Platform::Color kPurple{0.55f, 0.32f, 0.95f, 1};
inline constexpr Platform::Color kField = OrvaneFramework::StockStyle::kField;

Platform::RectTransform* Rect(Platform::RectTransform* parent, std::string name, Platform::Vector2 anchor,
                              Platform::Vector2 pivot, Platform::Vector2 size, Platform::Vector2 offset = {});
Platform::RectTransform* Stretched(Platform::RectTransform* parent, std::string name);
// Centred in the parent.
Platform::RectTransform* Centered(Platform::RectTransform* parent, std::string name, Platform::Vector2 size,
                                  Platform::Vector2 offset = {});

// Images that catch the pointer only when asked.
Platform::Image* Plain(Platform::RectTransform* rect, Platform::Color color, bool catchesPointer = false);
Platform::Image* Rounded(Platform::RectTransform* rect, Platform::Color color, float radius,
                         bool catchesPointer = false);
Platform::Image* Disc(Platform::RectTransform* rect, Platform::Color color, bool catchesPointer = false);
Platform::Image* Picture(Platform::RectTransform* rect, GameIcons::Icon icon, Platform::Color color = kWhite);
// A gold coin with its shine.
void Coin(Platform::RectTransform* rect);

// A bold label on one line.
Platform::Text* Label(Platform::RectTransform* rect, int size, Platform::Color color,
                      Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter, bool bold = true);
// A label of one of the game's texts (Game/Languages), in the language's font.
Platform::Text* Localized(Platform::RectTransform* rect, int textId, int size, Platform::Color color,
                          Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter);

// A rounded button of the colour with a caption of the game's texts, placed by its bottom centre.
Platform::Button* TextButton(Platform::RectTransform* parent, std::string name, int textId, Platform::Vector2 offset,
                             Platform::Color color = kButton, Platform::Vector2 size = {560, 150});
// A round button of the colour with a white icon.
Platform::Button* IconButton(Platform::RectTransform* parent, std::string name, GameIcons::Icon icon,
                             Platform::Vector2 anchor, Platform::Vector2 offset, float side = 130,
                             Platform::Color color = kShade);

// A white card in the middle of the parent, catching the pointer.
Platform::RectTransform* Card(Platform::RectTransform* parent, std::string name, Platform::Vector2 size,
                              Platform::Vector2 offset = {});

// Makes the game's localizer (kept across scenes) unless there is one: the labels of the game's texts need it.
void EnsureLocalizator();

// The game's texts.
enum TextId : int {
    kBest = 0,
    kVersion = 1,
    kNewBest = 2,
    kBestScore = 3,
    kHoldToSmash = 4,
    kLevel = 5,
    kCompleted = 6,
    kSecondChance = 7,
    kNoThanks = 8,
    kContinue = 9,
    kShop = 10,
    kSettings = 11,
    kSound = 12,
    kVibration = 13,
    kPrivacy = 14,
    kTerms = 15,
    kFreeSkin = 16,
    kGetIt = 17,
    kReward = 18,
    kTotal = 19,
    kLevelFailed = 20,
};

}  // namespace TowerGame::GameUi
