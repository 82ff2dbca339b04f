/*
 * Builds two kinds of simulated advert from code alone, each under its own root object.
 * OpenAdvertScreen lays out the whole tree first, then adds an AdvertScreen component that
 * receives the spec and the widgets it must update, and last calls Begin, which relies on them.
 * From there Update counts down until Finish turns the countdown into a close button, and Close
 * destroys the root and reports it. The banner keeps no state, only a tap handler.
 */
#include "platform/ads/detail/AdScreens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Format.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/Texture.h"

namespace Platform::Ads::detail {

namespace {

// The look, on the 1080 x 1920 reference canvas.
constexpr Color kBackdrop{0.07f, 0.08f, 0.13f, 1};
constexpr Color kBadge{1.0f, 0.78f, 0.22f, 1};
constexpr Color kBadgeText{0.16f, 0.12f, 0.04f, 1};
constexpr Color kLight{1, 1, 1, 1};
constexpr Color kDim{1, 1, 1, 0.72f};
constexpr Color kGlass{1, 1, 1, 0.14f};
constexpr Color kCardTop{0.98f, 0.45f, 0.33f, 1};
constexpr Color kCardBottom{0.46f, 0.25f, 0.78f, 1};
constexpr Color kAction{0.16f, 0.38f, 0.95f, 1};
constexpr Color kStripText{0.13f, 0.14f, 0.2f, 1};
constexpr Color kStripMuted{0.42f, 0.44f, 0.52f, 1};
constexpr Color kStripLine{0.86f, 0.87f, 0.9f, 1};
constexpr Color kRings[] = {{1.0f, 0.85f, 0.3f, 1},
                            {0.3f, 0.85f, 0.75f, 1},
                            {1.0f, 0.55f, 0.65f, 1},
                            {0.55f, 0.75f, 1.0f, 1},
                            {1.0f, 0.85f, 0.3f, 1}};

// Corner radius within the 128 pixel sprite, used as its border too. It must stay below half the
// size: 128 - 2 * 48 leaves a middle band of 32 pixels to stretch.
constexpr int kSpriteRadius = 48;
constexpr int kSpriteSize = 128;

// Builds the sprite on the first call and hands out the same one afterwards, as DiscSprite does.
// The check takes no lock, so both belong to the main thread.
Sprite* RoundedSprite() {
    static ObjectPtr<Sprite> made;
    if (!made) {
        Texture2D* texture = Texture2D::Create(kSpriteSize, kSpriteSize);
        texture->texture()->SetImage(Render::Texture::RoundedRect(kSpriteSize, kSpriteSize, kSpriteRadius)->image());
        texture->SetName("AdRounded");
        Sprite* sprite = Sprite::Create(texture, {0, 0, kSpriteSize, kSpriteSize});
        sprite->SetBorder({kSpriteRadius, kSpriteRadius, kSpriteRadius, kSpriteRadius});
        made = sprite;
    }
    return made.get();
}

Sprite* DiscSprite() {
    static ObjectPtr<Sprite> made;
    if (!made) {
        Texture2D* texture = Texture2D::Create(kSpriteSize, kSpriteSize);
        texture->texture()->SetImage(Render::Texture::Disc(kSpriteSize, 0.04f)->image());
        texture->SetName("AdDisc");
        made = Sprite::Create(texture, {0, 0, kSpriteSize, kSpriteSize});
    }
    return made.get();
}

// A rounded card whose colour runs from `top` to `bottom`.
Texture2D* GradientCard(Color top, Color bottom) {
    constexpr int width = 256;
    constexpr int height = 320;
    Render::Image image = Render::Texture::RoundedRect(width, height, 28)->image();
    for (int y = 0; y < height; ++y) {
        // Row 0 gets `bottom` and row 319 gets `top`; dividing by height - 1 lets the last row
        // reach 1 exactly.
        const float t = static_cast<float>(y) / (height - 1);
        const Color32 shade(Color::Lerp(bottom, top, t));
        for (int x = 0; x < width; ++x) {
            Color32 pixel = image.GetPixel(x, y);
            // Keeping the mask's alpha leaves the area outside the rounded corners transparent.
            image.SetPixel(x, y, {shade.r, shade.g, shade.b, pixel.a});
        }
    }
    Texture2D* texture = Texture2D::Create(width, height);
    texture->texture()->SetImage(std::move(image));
    texture->SetName("AdCard");
    return texture;
}

// Both anchors sit on one point, so `size` is the rect's real size and `position` the offset of
// its pivot from that point. With anchor and pivot {1, 1}, a position of {-48, -42} puts the top
// right corner 48 units left of the parent's and 42 below it.
RectTransform* MakeRect(Transform* parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 size,
                        Vector2 position = {}) {
    auto* rect = GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The anchors span the parent and the size delta is zero, so the rect follows its parent's size
// exactly. The progress bar depends on this: moving its right anchor changes its width.
RectTransform* MakeStretched(Transform* parent, std::string name) {
    auto* rect = GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    return rect;
}

Image* AddRounded(RectTransform* rect, Color color, float radius) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetSprite(RoundedSprite());
    image->SetType(Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(radius / kSpriteRadius);
    image->SetColor(color);
    return image;
}

Image* AddDisc(RectTransform* rect, Color color) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetSprite(DiscSprite());
    image->SetColor(color);
    return image;
}

Text* AddLabel(RectTransform* rect, std::string text, int size, Color color, TextAnchor alignment, bool bold = false) {
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    return label;
}

// A root canvas above the app's, scaled like the app's windows.
GameObject* MakeRoot(std::string name, int sortingOrder) {
    GameObject* root = GameObject::Create(std::move(name));
    root->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    root->AddComponent<CanvasScaler>();
    // A scene change does not remove the root. The advert destroys its own in Close; a banner
    // stays until the holder of the returned object destroys it.
    Object::DontDestroyOnLoad(root);
    return root;
}

// The counting down, the reward and the close button of a full-screen advert.
class AdvertScreen final : public Behaviour {
public:
    AdvertScreen() = default;
    AdvertScreen(const AdvertScreen&) = default;

    AdvertScreenSpec spec;
    ObjectPtr<Text> countdown;
    ObjectPtr<Text> caption;
    // Stretched from the track's left edge to the share watched.
    ObjectPtr<RectTransform> progress;
    ObjectPtr<GameObject> skip;
    ObjectPtr<Image> closeDisc;
    float remaining = 0;

    // Needs the spec and the widgets set beforehand, since Refresh uses countdown, caption and
    // progress without checking them. Negative seconds count as 0.
    void Begin() {
        remaining = std::max(spec.seconds, 0.0f);
        Refresh();
        // With nothing to wait for the advert finishes here, so onRewardEarned can run before
        // OpenAdvertScreen has returned.
        if (remaining <= 0) Finish();
    }

    // Serves both the skip and the close button. Skipping gives no reward because only Finish
    // calls onRewardEarned. closed_ is set first, so a second tap or a call from inside onClosed
    // does nothing. onClosed is read from this component after Destroy, so the component has to
    // outlive that call.
    void Close() {
        if (closed_) return;
        closed_ = true;
        Object::Destroy(gameObject());
        if (spec.onClosed) spec.onClosed();
    }

protected:
    void Update() override {
        // A second Finish would grant the reward and add the button again; closed_ covers updates
        // that may still come after Close.
        if (finished_ || closed_) return;
        // Unscaled time keeps the countdown going while the game is paused with a time scale of 0.
        remaining -= Time::unscaledDeltaTime();
        if (remaining <= 0) {
            Finish();
        } else {
            Refresh();
        }
    }

private:
    bool Rewarded() const { return spec.format == AdFormat::Rewarded; }
    // The bar's left anchor stays at 0, so the share is its width: 0.4 fills 360 of the track's
    // 900 units.
    void SetProgress(float share) { progress->SetAnchorMax({std::clamp(share, 0.0f, 1.0f), 1}); }

    void Refresh() {
        // Rounds up, so 4.2 s shows 5 and a running countdown ends on 1, not 0.
        const int seconds = static_cast<int>(std::ceil(remaining));
        countdown->SetText(Format("{0}", seconds));
        caption->SetText(Rewarded() ? Format("Reward in {0} s", seconds) : Format("The advert ends in {0} s", seconds));
        // With 5 s in all and 3 left the share is 1 - 3 / 5 = 0.4. The check avoids a division by
        // zero.
        SetProgress(spec.seconds > 0 ? 1 - remaining / spec.seconds : 1);
    }

    void Finish() {
        finished_ = true;
        remaining = 0;
        SetProgress(1);
        caption->SetText(Rewarded() ? "Reward earned!" : "You can close the advert");
        if (skip) skip->SetActive(false);
        // The countdown's disc becomes the close button.
        countdown->SetText("\u00D7");
        countdown->SetColor(kBackdrop);
        closeDisc->SetColor(kLight);
        // The button is added only now, so tapping the disc during the countdown does not close
        // the advert.
        closeDisc->gameObject()->AddComponent<Button>()->onClick().AddListener(this, &AdvertScreen::Close);
        if (Rewarded() && spec.onRewardEarned) spec.onRewardEarned();
    }

    bool finished_ = false;
    bool closed_ = false;
};

void BuildCreative(RectTransform* card, const std::string& unitId) {
    auto* picture = card->gameObject()->AddComponent<RawImage>();
    picture->SetTexture(GradientCard(kCardTop, kCardBottom));
    picture->SetRaycastTarget(false);

    // A little tower of rings with a ball on top.
    RectTransform* art = MakeRect(card, "Art", {0.5f, 1}, {0.5f, 1}, {560, 560}, {0, -70});
    AddDisc(MakeRect(art, "Ball", {0.5f, 1}, {0.5f, 1}, {110, 110}), kLight);
    for (int i = 0; i < 5; ++i) {
        // Widths grow from 340 to 500, and tops step from -140 to -476, 84 apart for a height of
        // 58, which leaves gaps of 26. The last ring ends at -534, inside the art's 560.
        const float width = 340.0f + 40.0f * static_cast<float>(i);
        RectTransform* ring = MakeRect(art, "Ring", {0.5f, 1}, {0.5f, 1}, {width, 58}, {0, -140.0f - 84.0f * i});
        AddRounded(ring, kRings[i], 29);
    }

    AddLabel(MakeRect(card, "Headline", {0.5f, 0}, {0.5f, 0}, {820, 100}, {0, 390}), "Test advert", 76, kLight,
             TextAnchor::MiddleCenter, true);
    AddLabel(MakeRect(card, "Body", {0.5f, 0}, {0.5f, 0}, {820, 110}, {0, 270}), "Simulated ad network\n" + unitId, 34,
             kDim, TextAnchor::MiddleCenter);
    RectTransform* action = MakeRect(card, "Action", {0.5f, 0}, {0.5f, 0}, {560, 120}, {0, 90});
    AddRounded(action, kLight, 60);
    AddLabel(MakeStretched(action, "Caption"), "Learn more", 44, kAction, TextAnchor::MiddleCenter, true);
}

}  // namespace

GameObject* OpenAdvertScreen(AdvertScreenSpec spec) {
    GameObject* root = MakeRoot("SimulatedAdvert", kAdvertSortingOrder);
    RectTransform* screen = MakeStretched(root->transform(), "Screen");
    // The backdrop takes every touch, as a full-screen advert does.
    screen->gameObject()->AddComponent<Image>()->SetColor(kBackdrop);
    // Read here because `spec` is moved into the component further down; unitId is likewise used
    // before that.
    const bool rewarded = spec.format == AdFormat::Rewarded;

    RectTransform* badge = MakeRect(screen, "Badge", {0, 1}, {0, 1}, {104, 64}, {56, -68});
    AddRounded(badge, kBadge, 16);
    AddLabel(MakeStretched(badge, "Caption"), "Ad", 38, kBadgeText, TextAnchor::MiddleCenter, true);
    AddLabel(MakeRect(screen, "Kind", {0, 1}, {0, 1}, {520, 64}, {184, -68}), rewarded ? "Rewarded advert" : "Advert",
             38, kDim, TextAnchor::MiddleLeft);

    RectTransform* corner = MakeRect(screen, "Countdown", {1, 1}, {1, 1}, {116, 116}, {-48, -42});
    Image* disc = AddDisc(corner, kGlass);
    Text* countdown = AddLabel(MakeStretched(corner, "Seconds"), "", 54, kLight, TextAnchor::MiddleCenter, true);

    GameObject* skipObject = nullptr;
    RectTransform* skip = nullptr;
    if (rewarded) {
        skip = MakeRect(screen, "Skip", {1, 1}, {1, 1}, {170, 80}, {-188, -60});
        AddRounded(skip, kGlass, 40);
        AddLabel(MakeStretched(skip, "Caption"), "Skip", 36, kLight, TextAnchor::MiddleCenter, true);
        skipObject = skip->gameObject();
    }

    RectTransform* card = MakeRect(screen, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 1180}, {0, 30});
    BuildCreative(card, spec.unitId);

    Text* caption = AddLabel(MakeRect(screen, "Caption", {0.5f, 0}, {0.5f, 0}, {900, 70}, {0, 190}), "", 40, kLight,
                             TextAnchor::MiddleCenter, true);
    RectTransform* track = MakeRect(screen, "Track", {0.5f, 0}, {0.5f, 0}, {900, 22}, {0, 140});
    AddRounded(track, kGlass, 11);
    RectTransform* bar = MakeStretched(track, "Progress");
    AddRounded(bar, kBadge, 11);

    // The setup function captures locals by reference and moves from `spec`, so it has to run
    // within this call, before Begin uses the fields.
    auto* advert = root->AddComponent<AdvertScreen>([&](AdvertScreen& s) {
        s.spec = std::move(spec);
        s.countdown = countdown;
        s.caption = caption;
        s.progress = bar;
        s.skip = skipObject;
        s.closeDisc = disc;
    });
    // Bound before Begin, which may finish at once and hide the button.
    if (skip) skip->gameObject()->AddComponent<Button>()->onClick().AddListener(advert, &AdvertScreen::Close);
    advert->Begin();
    return root;
}

GameObject* OpenBannerStrip(AdPosition position, AdSize size, std::function<void()> onTap) {
    GameObject* root = MakeRoot("SimulatedBanner", kBannerSortingOrder);
    const bool top = position == AdPosition::Top;
    // As both anchor and pivot, 1 or 0 holds the strip flush against its edge of the canvas; 1 -
    // edge is the opposite side, for the hairline.
    const float edge = top ? 1.0f : 0.0f;
    auto* strip = GameObject::Create("Strip", root->transform())->AddComponent<RectTransform>();
    // Anchors at both sides with a width delta of 0 give the full canvas width; other sizes get a
    // fixed 960.
    if (size == AdSize::SmartBanner) {
        strip->SetAnchors({0, edge}, {1, edge});
        strip->SetSizeDelta({0, 150});
    } else {
        strip->SetAnchors({0.5f, edge}, {0.5f, edge});
        strip->SetSizeDelta({960, 150});
    }
    strip->SetPivot({0.5f, edge});
    strip->SetAnchoredPosition({});
    strip->gameObject()->AddComponent<Image>()->SetColor(kLight);
    // A hairline on the side that faces the app.
    RectTransform* line = MakeRect(strip, "Line", {0.5f, 1 - edge}, {0.5f, 1 - edge}, {0, 3});
    // Spreads the anchors over the strip's width, so the width of 0 given above now means all of
    // it; the height stays 3.
    line->SetAnchors({0, 1 - edge}, {1, 1 - edge});
    line->gameObject()->AddComponent<Image>()->SetColor(kStripLine);

    RectTransform* badge = MakeRect(strip, "Badge", {0, 0.5f}, {0, 0.5f}, {64, 40}, {24, 0});
    AddRounded(badge, kBadge, 10);
    AddLabel(MakeStretched(badge, "Caption"), "Ad", 26, kBadgeText, TextAnchor::MiddleCenter, true);
    RectTransform* icon = MakeRect(strip, "Icon", {0, 0.5f}, {0, 0.5f}, {104, 104}, {108, 0});
    auto* picture = icon->gameObject()->AddComponent<RawImage>();
    picture->SetTexture(GradientCard(kCardTop, kCardBottom));
    AddDisc(MakeRect(icon, "Ball", {0.5f, 0.5f}, {0.5f, 0.5f}, {44, 44}), kLight);
    // Title and subtitle grow away from the strip's middle line: one has its bottom 2 units above
    // it, the other its top 4 below.
    AddLabel(MakeRect(strip, "Title", {0, 0.5f}, {0, 0}, {520, 56}, {236, 2}), "Test banner", 40, kStripText,
             TextAnchor::LowerLeft, true);
    AddLabel(MakeRect(strip, "Subtitle", {0, 0.5f}, {0, 1}, {520, 48}, {236, -4}), "Simulated ad network", 30,
             kStripMuted, TextAnchor::UpperLeft);
    RectTransform* action = MakeRect(strip, "Action", {1, 0.5f}, {1, 0.5f}, {200, 84}, {-28, 0});
    AddRounded(action, kAction, 42);
    AddLabel(MakeStretched(action, "Caption"), "Open", 36, kLight, TextAnchor::MiddleCenter, true);

    // The button sits on the strip itself, not on the action, which is only drawn.
    strip->gameObject()->AddComponent<Button>()->onClick().AddListener(std::move(onTap));
    return root;
}

}  // namespace Platform::Ads::detail
