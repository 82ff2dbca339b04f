#pragma once

// The look of the reward screens, on the 1080 x 1920 reference canvas: a deep violet backdrop, white cards with a
// soft shadow, gold Zindel chips, and bold buttons of one colour per action (claim green, accept blue). Built on the
// stock windows' helpers (StockStyle.h) for rectangles and labels.

#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/widgets/AsyncButton.h"

namespace KlemborSDK::detail::RewardLook {

inline constexpr Platform::Color kBackdropTop{0.36f, 0.18f, 0.66f, 1};
inline constexpr Platform::Color kBackdropBottom{0.13f, 0.26f, 0.64f, 1};
inline constexpr Platform::Color kWhite{1, 1, 1, 1};
inline constexpr Platform::Color kShadow{0.05f, 0.02f, 0.2f, 0.28f};
inline constexpr Platform::Color kInk{0.16f, 0.13f, 0.3f, 1};
inline constexpr Platform::Color kMuted{0.45f, 0.44f, 0.56f, 1};
inline constexpr Platform::Color kViolet{0.42f, 0.26f, 0.86f, 1};
inline constexpr Platform::Color kGold{1, 0.78f, 0.2f, 1};
inline constexpr Platform::Color kGoldInk{0.66f, 0.42f, 0.02f, 1};
inline constexpr Platform::Color kChip{1, 0.95f, 0.8f, 1};
inline constexpr Platform::Color kClaim{0.18f, 0.74f, 0.38f, 1};
inline constexpr Platform::Color kAccept{0.19f, 0.5f, 0.96f, 1};
inline constexpr Platform::Color kTrack{0.91f, 0.9f, 0.96f, 1};
inline constexpr Platform::Color kFill{1, 0.62f, 0.16f, 1};
inline constexpr Platform::Color kBadge{0.95f, 0.22f, 0.3f, 1};

// Stretches a full-screen window's root over the window area with the violet backdrop and its soft lights; the root
// catches the pointer meant for what lies below.
void MakeBackdrop(Platform::RectTransform* root);
// The player's balance at the screen's top left: a pill with the coin; the amount's label.
Platform::Text* MakeBalance(Platform::RectTransform* root);
// The round close button at the screen's top right.
Platform::Button* MakeCloseButton(Platform::RectTransform* root);

// Placed by its top-left corner from the parent's top-left corner (x right, y down).
Platform::RectTransform* AtTopLeft(Platform::RectTransform* parent, std::string name, float x, float y, float width,
                                   float height);
// Placed by its top-right corner from the parent's top-right corner (x left, y down).
Platform::RectTransform* AtTopRight(Platform::RectTransform* parent, std::string name, float x, float y, float width,
                                    float height);
// A white card with a shadow under it, its rectangle the card's.
Platform::RectTransform* MakeCard(Platform::RectTransform* parent, std::string name, float width, float height);
// A sprite image filling the rectangle, tinted by the colour; it takes no pointer.
Platform::Image* AddIcon(Platform::RectTransform* rect, Platform::Sprite* sprite, Platform::Color color = kWhite);
// A label with a soft shadow under it, of the key's text (a plain label for an empty key).
Platform::Text* AddShadowedLabel(Platform::RectTransform* rect, std::string_view key, int fontSize,
                                 Platform::Color color, Platform::TextAnchor alignment);
// A chip of the Zindel coin and an amount; the amount's label.
Platform::Text* MakeRewardChip(Platform::RectTransform* rect);
// A rounded button of one colour with a bold caption of the key's text, under an AsyncButton that shows a turning
// ring instead of the caption while its action runs.
OrvaneFramework::AsyncButton* MakeActionButton(Platform::RectTransform* rect, std::string_view key,
                                               Platform::Color color);
// A pill of a colour with an icon and a label; the label.
Platform::Text* MakePill(Platform::RectTransform* rect, Platform::Sprite* icon, std::string_view key,
                         Platform::Color background, Platform::Color ink);
// A ring turning on its own, `size` across, at the parent's centre; its object.
Platform::GameObject* MakeSpinner(Platform::RectTransform* parent, float size, Platform::Color color);
// The reward badge on the parent's top-right corner: a red disc with "!", carrying the ProgressNotificator.
Platform::GameObject* MakeBadge(Platform::Transform* parent);

}  // namespace KlemborSDK::detail::RewardLook
