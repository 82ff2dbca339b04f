/*
 * Builds the objects of the stock windows in code, from a bare rectangle up to a captioned button.
 * The larger helpers are put together from the smaller ones: a rectangle is created and placed, an
 * image or a text goes on it, and sizes and colours come from the header. MakePopUp comes first in
 * a template, since its panel is the parent of what follows. The two sprites are the only state
 * kept between calls.
 */
#include "ui/stock/StockStyle.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/render/Texture.h"
#include "ui/widgets/LocalizedText.h"
#include "ui/windows/Window.h"

namespace OrvaneFramework::StockStyle {

using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;
using Platform::Vector2;

namespace {

// The texture's corner radius, which is also the sprite's border. A size of a power of two keeps the slices' texture
// coordinates exact.
constexpr int kSpriteRadius = 48;
constexpr int kSpriteSize = 128;

}  // namespace

// The static pointer is tested on each call, so the sprite is made on the first one and made again
// if the old sprite has been destroyed.
Platform::Sprite* RoundedSprite() {
    static Platform::ObjectPtr<Platform::Sprite> made;
    if (!made) {
        Platform::Texture2D* texture = Platform::Texture2D::Create(kSpriteSize, kSpriteSize);
        texture->texture()->SetImage(
            Platform::Render::Texture::RoundedRect(kSpriteSize, kSpriteSize, kSpriteRadius)->image());
        texture->SetName("StockRounded");
        Platform::Sprite* sprite = Platform::Sprite::Create(texture, {0, 0, kSpriteSize, kSpriteSize});
        constexpr float border = kSpriteRadius;
        // Borders of 48 on both sides take 96 of the 128 texels and leave 32 in the middle to
        // stretch; 48 / 128 = 0.375 is exact in a float.
        sprite->SetBorder({border, border, border, border});
        made = sprite;
    }
    return made.get();
}

// Kept between calls as in RoundedSprite, but without a border, since the disc is not drawn
// sliced.
Platform::Sprite* DiscSprite() {
    static Platform::ObjectPtr<Platform::Sprite> made;
    if (!made) {
        constexpr int size = 128;
        Platform::Texture2D* texture = Platform::Texture2D::Create(size, size);
        texture->texture()->SetImage(Platform::Render::Texture::Disc(size, 0.04f)->image());
        texture->SetName("StockDisc");
        made = Platform::Sprite::Create(texture, {0, 0, size, size});
    }
    return made.get();
}

RectTransform* Place(RectTransform* rect, Vector2 anchor, Vector2 pivot, Vector2 size, Vector2 offset) {
    // Both anchors are the same point, so the size delta is the size itself and does not change
    // with the parent's.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return rect;
}

RectTransform* MakeRect(RectTransform* parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 size,
                        Vector2 offset) {
    auto* rect = GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
    return Place(rect, anchor, pivot, size, offset);
}

RectTransform* MakeStretched(RectTransform* parent, std::string name) {
    auto* rect = GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
    // With the anchors in the parent's opposite corners, the size delta is added to the parent's
    // size, so zero keeps the two equal even when the parent is resized.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    return rect;
}

Platform::Image* AddRounded(RectTransform* rect, Color color, float radius) {
    auto* image = rect->gameObject()->AddComponent<Platform::Image>();
    image->SetSprite(RoundedSprite());
    image->SetType(Platform::Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(radius / kSpriteRadius);
    image->SetColor(color);
    return image;
}

RectTransform* MakePopUp(Window& window, float panelHeight) {
    window.isFullScreen = false;
    RectTransform* root = window.RectTransform();
    root->SetAnchors({0, 0}, {1, 1});
    root->SetSizeDelta({});
    root->SetAnchoredPosition({});
    // The backdrop is an image on the root itself, so the panel, a child of the root, is drawn
    // over it.
    window.gameObject()->AddComponent<Platform::Image>()->SetColor(kBackdrop);
    RectTransform* panel = MakeRect(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {kPanelWidth, panelHeight});
    AddRounded(panel, kPanel);
    return panel;
}

void Style(Platform::TextBase* label, int fontSize, Color color, TextAnchor alignment, bool bold) {
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetFontStyle(bold ? Platform::FontStyle::Bold : Platform::FontStyle::Normal);
    label->SetWordWrap(true);
}

Platform::Text* AddLabel(RectTransform* rect, int fontSize, Color color, TextAnchor alignment, bool bold) {
    auto* label = rect->gameObject()->AddComponent<Platform::Text>();
    Style(label, fontSize, color, alignment, bold);
    return label;
}

Platform::Text* AddLocalizedLabel(RectTransform* rect, std::string_view key, int fontSize, Color color,
                                  TextAnchor alignment, bool bold) {
    Platform::Text* label = AddLabel(rect, fontSize, color, alignment, bold);
    // An empty key gets no LocalizedText, so nothing replaces the text that the window sets later.
    if (key.empty()) return label;
    // Until the localization module is up, the key stands in for its text.
    label->SetText(std::string(key));
    rect->gameObject()->AddComponent<LocalizedText>([&](LocalizedText& text) { text.key = std::string(key); });
    return label;
}

Platform::Text* MakeTitle(RectTransform* panel, std::string_view key) {
    // Spans 64 to 64 + 90 = 154 below the panel's top, which is kTitleBottom.
    RectTransform* rect = MakeRect(panel, "Title", {0.5f, 1}, {0.5f, 1}, {kContentWidth, kTitleHeight}, {0, -kPadding});
    return AddLocalizedLabel(rect, key, kTitleSize, kTitle, TextAnchor::MiddleCenter, true);
}

RectTransform* MakeBodyRect(RectTransform* panel, float top, float bottom) {
    auto* rect = GameObject::Create("Body", panel)->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    // Offsets are measured from the parent's corners with y upwards, so the right and top margins
    // are negative. With 154 for both top and bottom, a panel 560 high leaves a body of 252.
    rect->SetOffsetMin({kPadding, bottom});
    rect->SetOffsetMax({-kPadding, -top});
    return rect;
}

Platform::Text* MakeBody(RectTransform* panel, float top, float bottom, TextAnchor alignment) {
    return AddLabel(MakeBodyRect(panel, top, bottom), kBodySize, kBody, alignment);
}

Platform::Text* MakeLocalizedBody(RectTransform* panel, float top, float bottom, std::string_view key) {
    return AddLocalizedLabel(MakeBodyRect(panel, top, bottom), key, kBodySize, kBody, TextAnchor::MiddleCenter);
}

RectTransform* MakeButtonRow(RectTransform* panel) {
    RectTransform* row =
        MakeRect(panel, "Buttons", {0.5f, 0}, {0.5f, 0}, {kContentWidth, kButtonHeight}, {0, kPadding});
    auto* layout = row->gameObject()->AddComponent<Platform::HorizontalLayoutGroup>();
    layout->SetSpacing(kGap);
    // The row sizes its children: two buttons get (792 - 32) / 2 = 380 each, a single one all 792.
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    return row;
}

Platform::Button* MakeButton(RectTransform* row, std::string name, std::string_view key, ButtonKind kind) {
    const bool primary = kind == ButtonKind::Primary;
    // This size is only a start when the row comes from MakeButtonRow, whose layout sets the width
    // and height.
    RectTransform* rect = MakeRect(row, std::move(name), {0, 1}, {0, 1}, {kContentWidth, kButtonHeight});
    AddRounded(rect, primary ? kPrimary : kSecondary, 36);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    AddLocalizedLabel(MakeStretched(rect, "Caption"), key, kButtonTextSize, primary ? kPrimaryText : kSecondaryText,
                      TextAnchor::MiddleCenter, true);
    return button;
}

void AddSpinner(RectTransform* rect) {
    auto* arc = MakeStretched(rect, "Arc")->gameObject()->AddComponent<Platform::Image>();
    // The ring is a disc with a smaller one drawn over it in kPanel, so it looks right only on a
    // background of that colour.
    arc->SetSprite(DiscSprite());
    arc->SetType(Platform::Image::Type::Filled);
    arc->SetFillAmount(0.75f);
    arc->SetColor(kPrimary);
    arc->SetRaycastTarget(false);
    auto* hole = MakeStretched(rect, "Hole");
    // The 20 taken off each side is the ring's thickness: a 150 icon gets a hole of 110.
    hole->SetOffsetMin({20, 20});
    hole->SetOffsetMax({-20, -20});
    auto* inside = hole->gameObject()->AddComponent<Platform::Image>();
    inside->SetSprite(DiscSprite());
    inside->SetColor(kPanel);
    inside->SetRaycastTarget(false);
}

Platform::Button* MakeCloseButton(RectTransform* panel) {
    RectTransform* rect = MakeRect(panel, "Close", {1, 1}, {1, 1}, {96, 96}, {-28, -28});
    // The radius of 48 is half the side of 96, which makes the square a disc.
    AddRounded(rect, kSecondary, 48);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    AddLabel(MakeStretched(rect, "Cross"), 56, kSecondaryText, TextAnchor::MiddleCenter, true)->SetText("\u00D7");
    return button;
}

}  // namespace OrvaneFramework::StockStyle
