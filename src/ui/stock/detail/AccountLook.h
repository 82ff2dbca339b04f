#pragma once

// What the account and leaderboard windows add to the stock windows' look (StockStyle.h): their status colours,
// columns of controls, a turning ring for requests under way and the loading cover.

#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/stock/StockStyle.h"

namespace OrvaneFramework::detail::AccountLook {

inline constexpr Platform::Color kOnline{0.13f, 0.62f, 0.35f, 1};
inline constexpr Platform::Color kOffline{0.86f, 0.25f, 0.25f, 1};
inline constexpr Platform::Color kFacebook{0.23f, 0.35f, 0.6f, 1};
inline constexpr Platform::Color kHighlight{1, 0.95f, 0.82f, 1};
inline constexpr float kRowRadius = 28;

// A round stand-in picture of a player, for rows without an avatar.
Platform::Texture2D* PlaceholderAvatar();

// A column from `top` below the parent's top edge down to `bottom` above its bottom edge, stacking its active
// children kGap apart at their own heights, each as wide as the column. Controls stack at its top, or at its bottom
// when `fromBottom`.
Platform::RectTransform* MakeColumn(Platform::RectTransform* parent, std::string name, float top, float bottom,
                                    bool fromBottom = false);
// A rounded button of the column, kButtonHeight high, with a caption of the key's text.
Platform::Button* MakeColumnButton(Platform::RectTransform* column, std::string name, std::string_view key,
                                   StockStyle::ButtonKind kind);
// A ring of the colour, `size` across, turning at the centre of the parent (moved by `offset`); its object. Its hole
// has the colour of what lies under it.
Platform::GameObject* MakeSpinner(Platform::RectTransform* parent, float size, Platform::Color color,
                                  Platform::Vector2 offset = {}, Platform::Color under = StockStyle::kPanel);
// Stretched over the parent: a ring and the text of "#loading" under it. Hidden.
Platform::GameObject* MakeLoadingCover(Platform::RectTransform* parent);

}  // namespace OrvaneFramework::detail::AccountLook
