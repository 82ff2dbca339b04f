#pragma once

// The look shared by the stock windows, on the 1080 x 1920 reference canvas: a dimmed backdrop over the whole
// window area, a white rounded panel in its middle, a bold title, body text that wraps, and buttons of two kinds
// (the main answer in blue, the others in light grey), all of the same spacing and colours.
//
//     Platform::RectTransform* panel = StockStyle::MakePopUp(window, 640);         // panel height
//     StockStyle::MakeTitle(panel, "#enter_name");                                   // a LocalizedText key
//     Platform::RectTransform* row = StockStyle::MakeButtonRow(panel);
//     window.okButton = StockStyle::MakeButton(row, "Ok", "#ok", StockStyle::ButtonKind::Primary);
//
// Captions made from a key follow the player's language (LocalizedText); texts that a window sets itself are
// plain labels. Everything is placed from the panel's top or bottom edge, so a taller panel keeps its margins.

#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/Assets.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace OrvaneFramework {

class Window;

namespace StockStyle {

inline constexpr Platform::Color kBackdrop{0.05f, 0.07f, 0.12f, 0.62f};
inline constexpr Platform::Color kPanel{1, 1, 1, 1};
inline constexpr Platform::Color kTitle{0.11f, 0.13f, 0.2f, 1};
inline constexpr Platform::Color kBody{0.3f, 0.33f, 0.41f, 1};
inline constexpr Platform::Color kPrimary{0.15f, 0.44f, 0.93f, 1};
inline constexpr Platform::Color kPrimaryText{1, 1, 1, 1};
inline constexpr Platform::Color kSecondary{0.9f, 0.92f, 0.95f, 1};
inline constexpr Platform::Color kSecondaryText{0.2f, 0.24f, 0.33f, 1};
// Fields, tracks and other sunken surfaces.
inline constexpr Platform::Color kField{0.95f, 0.96f, 0.98f, 1};
inline constexpr Platform::Color kAccent{0.98f, 0.72f, 0.15f, 1};
// The edge of a control on a panel.
inline constexpr Platform::Color kOutline{0.7f, 0.74f, 0.8f, 1};

inline constexpr float kPanelWidth = 920;
inline constexpr float kPadding = 64;
inline constexpr float kGap = 32;
inline constexpr float kButtonHeight = 150;
inline constexpr float kCornerRadius = 48;
inline constexpr int kTitleSize = 64;
inline constexpr int kBodySize = 48;
inline constexpr int kButtonTextSize = 50;
// The width inside the panel's margins.
inline constexpr float kContentWidth = kPanelWidth - 2 * kPadding;

enum class ButtonKind { Primary, Secondary };

// A white rounded rectangle, sliced so that its corners keep their radius at any size; made once per engine.
Platform::Sprite* RoundedSprite();

// A white disc; made once per engine.
Platform::Sprite* DiscSprite();

// Places the rectangle by one point of its parent (anchor, 0..1 on each axis) and one of its own (pivot), at the
// offset from the anchor.
Platform::RectTransform* Place(Platform::RectTransform* rect, Platform::Vector2 anchor, Platform::Vector2 pivot,
                               Platform::Vector2 size, Platform::Vector2 offset = {});
// A new UI rectangle under the parent, placed as Place does.
Platform::RectTransform* MakeRect(Platform::RectTransform* parent, std::string name, Platform::Vector2 anchor,
                                  Platform::Vector2 pivot, Platform::Vector2 size, Platform::Vector2 offset = {});
// Stretched over the parent.
Platform::RectTransform* MakeStretched(Platform::RectTransform* parent, std::string name);
// A rounded image of the colour on the rectangle; `radius` is the drawn corner radius.
Platform::Image* AddRounded(Platform::RectTransform* rect, Platform::Color color, float radius = kCornerRadius);

// Lays out a pop-up: the window's root stretched over the window area and dimmed (it catches the pointer meant
// for the windows below), and a panel of the given height in its middle, which it answers.
Platform::RectTransform* MakePopUp(Window& window, float panelHeight);

// Gives the label the look: size, colour, alignment, weight, wrapping between words.
void Style(Platform::TextBase* label, int fontSize, Platform::Color color, Platform::TextAnchor alignment,
           bool bold = false);
// A label of the rectangle's size. Text that the window sets itself.
Platform::Text* AddLabel(Platform::RectTransform* rect, int fontSize, Platform::Color color,
                         Platform::TextAnchor alignment, bool bold = false);
// The same, with the text of a localization key that follows the language (none for an empty key).
Platform::Text* AddLocalizedLabel(Platform::RectTransform* rect, std::string_view key, int fontSize,
                                  Platform::Color color, Platform::TextAnchor alignment, bool bold = false);

// The panel's title: a bold line at its top, of the key's text when a key is given. Its bottom edge is at
// kTitleBottom below the panel's top.
inline constexpr float kTitleHeight = 90;
inline constexpr float kTitleBottom = kPadding + kTitleHeight;
Platform::Text* MakeTitle(Platform::RectTransform* panel, std::string_view key = {});
// The body's place: across the panel's margins, from `top` below its top edge to `bottom` above its bottom edge.
Platform::RectTransform* MakeBodyRect(Platform::RectTransform* panel, float top, float bottom);
// Body text that wraps, in the body's place.
Platform::Text* MakeBody(Platform::RectTransform* panel, float top, float bottom,
                         Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter);
// The same, with the text of a key that follows the language.
Platform::Text* MakeLocalizedBody(Platform::RectTransform* panel, float top, float bottom, std::string_view key);

// The row of buttons along the panel's bottom margin: the active buttons share its width, kGap apart, so a
// button that is hidden leaves its room to the others.
Platform::RectTransform* MakeButtonRow(Platform::RectTransform* panel);
// A rounded button with a caption of the key's text (a plain caption for an empty key), the last of the row.
Platform::Button* MakeButton(Platform::RectTransform* row, std::string name, std::string_view key, ButtonKind kind);
// A blue three-quarter ring filling the rectangle, for a turning progress icon.
void AddSpinner(Platform::RectTransform* rect);
// A round "×" button in the panel's top-right corner.
Platform::Button* MakeCloseButton(Platform::RectTransform* panel);

}  // namespace StockStyle

}  // namespace OrvaneFramework
