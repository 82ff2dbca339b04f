/*
 * Makes the small parts the game's screens are put together from: rects, discs, rounded tiles,
 * labels, buttons and cards. The basic helpers create or dress a rect, partly through StockStyle,
 * and the larger ones are built from them, TextButton for instance from Rect, Rounded and
 * Localized. A helper that takes a parent and a name makes a new child object; one that takes just
 * a rect adds its graphic to that object. Buttons come back without a listener, which is left to
 * the caller.
 */
#include "game/GameUi.h"

#include <utility>

#include "game/Localizator.h"
#include "game/TowerTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace TowerGame::GameUi {

namespace Style = OrvaneFramework::StockStyle;
using Platform::RectTransform;
using Platform::Vector2;

RectTransform* Rect(RectTransform* parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 size,
                    Vector2 offset) {
    return Style::MakeRect(parent, std::move(name), anchor, pivot, size, offset);
}

RectTransform* Stretched(RectTransform* parent, std::string name) { return Style::MakeStretched(parent, std::move(name)); }

RectTransform* Centered(RectTransform* parent, std::string name, Vector2 size, Vector2 offset) {
    return Rect(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, size, offset);
}

Platform::Image* Plain(RectTransform* rect, Platform::Color color, bool catchesPointer) {
    auto* image = rect->gameObject()->AddComponent<Platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesPointer);
    return image;
}

Platform::Image* Rounded(RectTransform* rect, Platform::Color color, float radius, bool catchesPointer) {
    Platform::Image* image = Style::AddRounded(rect, color, radius);
    image->SetRaycastTarget(catchesPointer);
    return image;
}

Platform::Image* Disc(RectTransform* rect, Platform::Color color, bool catchesPointer) {
    Platform::Image* image = Plain(rect, color, catchesPointer);
    image->SetSprite(Style::DiscSprite());
    return image;
}

Platform::Image* Picture(RectTransform* rect, GameIcons::Icon icon, Platform::Color color) {
    Platform::Image* image = Plain(rect, color);
    image->SetSprite(GameIcons::Get(icon));
    return image;
}

// The shine is sized from sizeDelta, so the rect must have its size before this call: a coin of 52
// gets a shine of about 30.
void Coin(RectTransform* rect) {
    Disc(rect, kGold);
    Disc(Rect(rect, "Shine", {0.5f, 0.5f}, {0.5f, 0.5f}, rect->sizeDelta() * 0.58f), kGoldShine);
}

Platform::Text* Label(RectTransform* rect, int size, Platform::Color color, Platform::TextAnchor alignment, bool bold) {
    Platform::Text* label = Style::AddLabel(rect, size, color, alignment, bold);
    label->SetWordWrap(false);
    return label;
}

Platform::Text* Localized(RectTransform* rect, int textId, int size, Platform::Color color,
                          Platform::TextAnchor alignment) {
    Platform::Text* label = Label(rect, size, color, alignment);
    // No text is written here; the helper on the rect's own object carries the id.
    rect->gameObject()->AddComponent<LocalizatorHelper>(
        [textId](LocalizatorHelper& helper) { helper.textId = textId; });
    return label;
}

Platform::Button* TextButton(RectTransform* parent, std::string name, int textId, Vector2 offset,
                             Platform::Color color, Vector2 size) {
    RectTransform* rect = Rect(parent, std::move(name), {0.5f, 0}, {0.5f, 0}, size, offset);
    // Half the height as radius makes the ends round, and the tile catches the pointer for the
    // Button on the same object.
    Rounded(rect, color, size.y / 2, true);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    Localized(Stretched(rect, "Caption"), textId, 58, kWhite);
    return button;
}

Platform::Button* IconButton(RectTransform* parent, std::string name, GameIcons::Icon icon, Vector2 anchor,
                             Vector2 offset, float side, Platform::Color color) {
    // The anchor is also the pivot, so at anchor {1, 1} the offset runs from the parent's top
    // right corner to the button's own, and negative offsets move the button inwards.
    RectTransform* rect = Rect(parent, std::move(name), anchor, anchor, {side, side}, offset);
    Disc(rect, color, true);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    Picture(Centered(rect, "Icon", {side * 0.62f, side * 0.62f}), icon);
    return button;
}

void EnsureLocalizator() {
    // An existing instance is kept, so it does no harm to ask again.
    if (Localizator::Instance()) return;
    Platform::Object::Instantiate(Platform::Resources::Load<Platform::GameObject>(std::string(TowerTemplates::kLocalizator)));
}

RectTransform* Card(RectTransform* parent, std::string name, Vector2 size, Vector2 offset) {
    RectTransform* card = Centered(parent, std::move(name), size, offset);
    // The card catches the pointer, so a press between its controls lands on the card and not on
    // what lies behind.
    Rounded(card, kWhite, 56, true);
    return card;
}

}  // namespace TowerGame::GameUi
