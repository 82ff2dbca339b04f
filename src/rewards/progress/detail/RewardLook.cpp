/*
 * Builds the parts of the reward screens from rectangles, rounded backgrounds, icons and labels,
 * adding children in drawing order so that later ones lie over earlier ones. Builders return the
 * part the caller goes on to use, such as an amount's label or a button. Those that are handed a
 * rectangle to fill as a chip, pill or action button read its height once to derive radii, insets
 * and font sizes, so it must have its size before the call and a later resize is not followed.
 */
#include "rewards/progress/detail/RewardLook.h"

#include <utility>

#include "platform/engine/ui/Button.h"
#include "rewards/progress/ProgressNotificator.h"
#include "rewards/progress/detail/RewardArt.h"
#include "ui/stock/StockStyle.h"
#include "ui/widgets/Rotator.h"

namespace KlemborSDK::detail::RewardLook {

using namespace OrvaneFramework::StockStyle;
using Platform::Color;
using Platform::RectTransform;
using Platform::TextAnchor;

void MakeBackdrop(RectTransform* root) {
    root->SetAnchors({0, 0}, {1, 1});
    root->SetSizeDelta({});
    root->SetAnchoredPosition({});
    // AddIcon switches raycasts off, so the backdrop turns them on again to stop the pointer from
    // reaching what lies below.
    AddIcon(root, RewardArt::VerticalGradient(kBackdropTop, kBackdropBottom))->SetRaycastTarget(true);
    // The glows are centred near opposite corners and run past the edges, so only part of each
    // disc shows. They take no pointer.
    AddIcon(MakeRect(root, "GlowTop", {1, 1}, {0.5f, 0.5f}, {760, 760}, {-60, -80}), DiscSprite(), {1, 1, 1, 0.07f});
    AddIcon(MakeRect(root, "GlowBottom", {0, 0}, {0.5f, 0.5f}, {900, 900}, {40, 120}), DiscSprite(),
            {0.6f, 0.85f, 1, 0.08f});
}

Platform::Text* MakeBalance(RectTransform* root) {
    RectTransform* balance = AtTopLeft(root, "Balance", 44, 48, 290, 96);
    // Radius 48 is half the height of 96, which makes a capsule.
    AddRounded(balance, {0.05f, 0.02f, 0.2f, 0.3f}, 48)->SetRaycastTarget(false);
    AddIcon(MakeRect(balance, "Coin", {0, 0.5f}, {0, 0.5f}, {78, 78}, {9, 0}), RewardArt::Coin());
    RectTransform* amount = MakeStretched(balance, "Amount");
    // The coin spans 9 to 87 from the left, so the amount starts clear of it at 96.
    amount->SetOffsetMin({96, 0});
    amount->SetOffsetMax({-20, 0});
    Platform::Text* label = AddLabel(amount, 50, kWhite, TextAnchor::MiddleCenter, true);
    label->SetWordWrap(false);
    // Shown until the caller sets the real amount.
    label->SetText("0");
    return label;
}

Platform::Button* MakeCloseButton(RectTransform* root) {
    RectTransform* close = AtTopRight(root, "Close", 44, 48, 96, 96);
    // Turned back on after AddIcon, so that the whole disc can be pressed.
    AddIcon(close, DiscSprite(), {1, 1, 1, 0.2f})->SetRaycastTarget(true);
    AddLabel(MakeStretched(close, "Cross"), 64, kWhite, TextAnchor::MiddleCenter, true)->SetText("\u00D7");
    return close->gameObject()->AddComponent<Platform::Button>();
}

RectTransform* AtTopLeft(RectTransform* parent, std::string name, float x, float y, float width, float height) {
    // The anchored y grows upwards, so a distance down from the top is negated.
    return MakeRect(parent, std::move(name), {0, 1}, {0, 1}, {width, height}, {x, -y});
}

RectTransform* AtTopRight(RectTransform* parent, std::string name, float x, float y, float width, float height) {
    return MakeRect(parent, std::move(name), {1, 1}, {1, 1}, {width, height}, {-x, -y});
}

RectTransform* MakeCard(RectTransform* parent, std::string name, float width, float height) {
    // Hangs from the middle of the parent's top edge; the caller moves it from there.
    RectTransform* card = MakeRect(parent, std::move(name), {0.5f, 1}, {0.5f, 1}, {width, height});
    // The shadow is the card's first child, so that everything else draws over it.
    RectTransform* shadow = MakeStretched(card, "Shadow");
    // Two pixels wider on each side, ten lower at the bottom and two lower at the top, so the
    // shadow falls downwards.
    shadow->SetOffsetMin({-2, -10});
    shadow->SetOffsetMax({2, -2});
    AddRounded(shadow, kShadow, 40)->SetRaycastTarget(false);
    // The face is a child too: an image on the card itself would be drawn under the shadow.
    RectTransform* face = MakeStretched(card, "Face");
    AddRounded(face, kWhite, 40)->SetRaycastTarget(false);
    return card;
}

Platform::Image* AddIcon(RectTransform* rect, Platform::Sprite* sprite, Color color) {
    auto* image = rect->gameObject()->AddComponent<Platform::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Platform::Text* AddShadowedLabel(RectTransform* rect, std::string_view key, int fontSize, Color color,
                                 TextAnchor alignment) {
    // The shadow is added first to lie behind, five pixels lower. The front label alone is
    // returned, so text set through it does not reach the shadow; the key should hold the final
    // text.
    RectTransform* shadow = MakeStretched(rect, "Shadow");
    shadow->SetAnchoredPosition({0, -5});
    AddLocalizedLabel(shadow, key, fontSize, {0.06f, 0.02f, 0.22f, 0.45f}, alignment, true);
    return AddLocalizedLabel(MakeStretched(rect, "Label"), key, fontSize, color, alignment, true);
}

Platform::Text* MakeRewardChip(RectTransform* rect) {
    AddRounded(rect, kChip, rect->sizeDelta().y / 2)->SetRaycastTarget(false);
    const float height = rect->sizeDelta().y;
    // Leaves 6 pixels around the coin. At height 64 the coin is 52 wide and ends at 58, the amount
    // starts at 64, and its font size is 35.
    RectTransform* coin = MakeRect(rect, "Coin", {0, 0.5f}, {0, 0.5f}, {height - 12, height - 12}, {6, 0});
    AddIcon(coin, RewardArt::Coin());
    RectTransform* amount = MakeStretched(rect, "Amount");
    amount->SetOffsetMin({height, 0});
    amount->SetOffsetMax({-14, 0});
    Platform::Text* label =
        AddLabel(amount, static_cast<int>(height * 0.55f), kGoldInk, TextAnchor::MiddleCenter, true);
    label->SetWordWrap(false);
    return label;
}

Platform::GameObject* MakeSpinner(RectTransform* parent, float size, Color color) {
    RectTransform* rect = MakeRect(parent, "Spinner", {0.5f, 0.5f}, {0.5f, 0.5f}, {size, size});
    Platform::Image* arc = AddIcon(rect, RewardArt::Ring(), color);
    arc->SetType(Platform::Image::Type::Filled);
    // The gap in the ring is what makes its turning visible; a full ring would seem to stand
    // still.
    arc->SetFillAmount(0.72f);
    rect->gameObject()->AddComponent<OrvaneFramework::Rotator>()->speed = -300;
    return rect->gameObject();
}

OrvaneFramework::AsyncButton* MakeActionButton(RectTransform* rect, std::string_view key, Color color) {
    const float height = rect->sizeDelta().y;
    // Unlike the chip and the pill, the background's raycasts are not switched off here, since
    // this rectangle is to be pressed.
    AddRounded(rect, color, height / 2);
    rect->gameObject()->AddComponent<Platform::Button>();
    RectTransform* caption = MakeStretched(rect, "Caption");
    AddLocalizedLabel(caption, key, static_cast<int>(height * 0.46f), kWhite, TextAnchor::MiddleCenter, true)
        ->SetWordWrap(false);
    RectTransform* busy = MakeStretched(rect, "Busy");
    MakeSpinner(busy, height * 0.6f, kWhite);
    // Hidden at first, so that an idle button shows its caption.
    busy->gameObject()->SetActive(false);
    auto* button = rect->gameObject()->AddComponent<OrvaneFramework::AsyncButton>();
    // Both groups are children, so switching between them leaves the background and the button in
    // place.
    button->mainGroup = caption->gameObject();
    button->loadingGroup = busy->gameObject();
    return button;
}

Platform::Text* MakePill(RectTransform* rect, Platform::Sprite* icon, std::string_view key, Color background,
                         Color ink) {
    const float height = rect->sizeDelta().y;
    AddRounded(rect, background, height / 2)->SetRaycastTarget(false);
    RectTransform* label = MakeStretched(rect, "Label");
    // The icon may be null, and the label is then inset by 12 on both sides. With one, at height
    // 50, the icon spans 12 to 37 and the label starts at 40.
    label->SetOffsetMin({icon ? height * 0.8f : 12, 0});
    label->SetOffsetMax({icon ? -8.0f : -12.0f, 0});
    if (icon) {
        AddIcon(MakeRect(rect, "Icon", {0, 0.5f}, {0, 0.5f}, {height * 0.5f, height * 0.5f}, {height * 0.24f, 0}), icon,
                ink);
    }
    Platform::Text* text =
        AddLocalizedLabel(label, key, static_cast<int>(height * 0.4f), ink, TextAnchor::MiddleCenter, true);
    text->SetWordWrap(false);
    return text;
}

Platform::GameObject* MakeBadge(Platform::Transform* parent) {
    // The parent may be a plain Transform, so the object is created directly and given its own
    // RectTransform.
    auto* rect = Platform::GameObject::Create("RewardBadge", parent)->AddComponent<RectTransform>();
    // Centred 10 pixels in from the corner both ways, so the 64-pixel disc sticks out 22 pixels
    // beyond it.
    Place(rect, {1, 1}, {0.5f, 0.5f}, {64, 64}, {-10, -10});
    AddIcon(rect, DiscSprite(), kBadge);
    RectTransform* ring = MakeStretched(rect, "Ring");
    // At half its drawn size the ring covers radii 23 to 31 of the badge's 32, which leaves a thin
    // red edge outside it.
    AddIcon(ring, RewardArt::Ring(), kWhite);
    AddLabel(MakeStretched(rect, "Mark"), 44, kWhite, TextAnchor::MiddleCenter, true)->SetText("!");
    rect->gameObject()->AddComponent<ProgressNotificator>();
    return rect->gameObject();
}

}  // namespace KlemborSDK::detail::RewardLook
