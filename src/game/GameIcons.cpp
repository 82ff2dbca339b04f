/*
 * Draws small pictures from geometry instead of loading them. Each shape is a function giving the
 * signed distance from a point to its outline; Union and Minus combine simple shapes into icons.
 * Make picks the shapes and colours for an icon and paints them in layers with a Painter, which
 * turns distance into soft-edged coverage and ends as a sprite. Get keeps the finished sprites, so
 * repeated requests share one.
 */
#include "game/GameIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace TowerGame::GameIcons {

namespace {

using Platform::Color;

// Width and height of each picture. Shapes work in the unit square and multiply by this, so their
// distances are in pixels, which the one-pixel soft edge in Painter::Fill depends on.
constexpr int kSize = 128;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kOrange{1, 0.55f, 0.2f, 1};
constexpr Color kGreen{0.3f, 0.8f, 0.45f, 1};
constexpr Color kGold{1, 0.78f, 0.2f, 1};
constexpr Color kLockedDisc{1, 1, 1, 0.28f};
constexpr Color kLockedMark{1, 1, 1, 0.75f};

// A shape as its signed distance in pixels (negative inside), of a point in the unit square (0..1, y up).
using Shape = std::function<float(float x, float y)>;

// The centre of a circle of radius 0.28 gives -0.28 * 128 = -35.84, and the outline gives 0.
Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (std::hypot(x - cx, y - cy) - r) * kSize; };
}

// hw and hh are half sizes measured to the outer edge; rounding cuts into the box rather than
// enlarging it, so the radius should not exceed the smaller of them. The turn is in radians,
// counter-clockwise.
Shape Box(float cx, float cy, float hw, float hh, float radius = 0, float turn = 0) {
    const float c = std::cos(turn), s = std::sin(turn);
    return [=](float x, float y) {
        // Turns the point back by the box's angle, so the rest can treat the box as upright.
        const float px = (x - cx) * c + (y - cy) * s, py = -(x - cx) * s + (y - cy) * c;
        const float qx = std::fabs(px) - hw + radius, qy = std::fabs(py) - hh + radius;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Outside, the distance runs to the nearest edge or corner of the shrunken box; inside, it
        // is the nearest edge, as a negative number. Taking off the radius grows the shape back
        // with round corners. With half sizes 0.48 and radius 0.22, the centre gives -0.26 - 0.22
        // = -0.48.
        return (outside + std::min(std::max(qx, qy), 0.0f) - radius) * kSize;
    };
}

// A line with round ends that reach half the thickness past both points. The two points must
// differ, since the squared length is a divisor.
Shape Segment(float ax, float ay, float bx, float by, float thickness) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        // The position of the nearest point along the line, held between 0 and 1 so that points
        // beyond an end measure to that end.
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return (std::hypot(x - ax - t * dx, y - ay - t * dy) - thickness / 2) * kSize;
    };
}

// A convex polygon, corners counter-clockwise.
Shape Polygon(std::vector<Platform::Vector2> corners) {
    return [corners = std::move(corners)](float x, float y) {
        float d = -1e9f;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // The modulo joins the last corner back to the first.
            const auto a = corners[i], b = corners[(i + 1) % corners.size()];
            const float ex = b.x - a.x, ey = b.y - a.y, length = std::hypot(ex, ey);
            // The signed distance to one edge's line, positive on its right. For the edge from (0,
            // 0) to (1, 0), a point 0.5 above gives -0.5, which is inside. The largest value
            // decides, so a point must be inside each edge; clockwise corners would turn the signs
            // round and leave the interior unpainted. Repeated corners would divide by zero.
            d = std::max(d, ((x - a.x) * ey - (y - a.y) * ex) / length);
        }
        return d * kSize;
    };
}

// The ring between r - thickness / 2 and r + thickness / 2, only where x is past cx (an arc opening right) when
// `rightHalf`, or above cy when `topHalf`.
Shape Ring(float cx, float cy, float r, float thickness, bool rightHalf = false, bool topHalf = false) {
    return [=](float x, float y) {
        // Folding the distance to the circle with fabs makes a band on both sides of it.
        float d = (std::fabs(std::hypot(x - cx, y - cy) - r) - thickness / 2) * kSize;
        // Taking the larger distance keeps what lies in both shapes. The right half starts 0.02
        // past the centre line.
        if (rightHalf) d = std::max(d, (cx + 0.02f - x) * kSize);
        if (topHalf) d = std::max(d, (cy - y) * kSize);
        return d;
    };
}

// The smallest distance wins, so a point is inside when it is inside at least one shape. An empty
// list is far outside everywhere.
Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](float x, float y) {
        float d = 1e9f;
        for (const auto& shape : shapes) d = std::min(d, shape(x, y));
        return d;
    };
}

// Negating b swaps its inside and outside, and the larger value then keeps the part of a that b
// does not cover.
Shape Minus(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Collects layers bottom to top: call Fill for each, then Sprite once at the end. Sprite moves the
// image out, so the painter must not be used afterwards.
class Painter {
public:
    Painter() : image_(kSize, kSize) {}

    Painter& Fill(const Shape& shape, Color color) {
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) {
                // Samples pixel centres. Row 0 is the bottom of the picture, as the shapes have y
                // pointing up.
                const float x = (static_cast<float>(px) + 0.5f) / kSize, y = (static_cast<float>(py) + 0.5f) / kSize;
                // The edge fades over one pixel: a distance of 0.5 or more gives no cover, 0 gives
                // half, -0.5 or less gives full. The colour's alpha then scales it.
                const float cover = std::clamp(0.5f - shape(x, y), 0.0f, 1.0f) * color.a;
                if (cover <= 0) continue;
                const Color under = image_.GetPixel(px, py);
                // Blends the new layer over the old with unmultiplied colours. A mark of alpha
                // 0.75 on a disc of 0.28 gives 0.75 + 0.28 * 0.25 = 0.82. The division by a in mix
                // is sound because cover is above 0 here, and a clear pixel below has no weight in
                // the colour.
                const float a = cover + under.a * (1 - cover);
                const auto mix = [&](float top, float bottom) { return (top * cover + bottom * under.a * (1 - cover)) / a; };
                image_.SetPixel(px, py, Platform::Color32(Color{mix(color.r, under.r), mix(color.g, under.g),
                                                                mix(color.b, under.b), a}));
            }
        }
        return *this;
    }

    // A sprite of the picture; `border` > 0 makes it sliced by that many pixels.
    Platform::Sprite* Sprite(const std::string& name, float border = 0) {
        Platform::Texture2D* texture = Platform::Texture2D::Create(kSize, kSize);
        texture->texture()->SetImage(std::move(image_));
        texture->SetName(name);
        Platform::Sprite* sprite = Platform::Sprite::Create(texture, {0, 0, kSize, kSize});
        sprite->SetName(name);
        if (border > 0) sprite->SetBorder({border, border, border, border});
        return sprite;
    }

private:
    Platform::Render::Image image_;
};

Shape Gear() {
    std::vector<Shape> parts{Circle(0.5f, 0.5f, 0.28f)};
    // Four bars across make the eight teeth.
    for (int i = 0; i < 4; ++i) parts.push_back(Box(0.5f, 0.5f, 0.085f, 0.4f, 0.03f, kPi * static_cast<float>(i) / 4));
    // The hole is cut last, because the bars run through the centre and would otherwise cover it.
    return Minus(Union(std::move(parts)), Circle(0.5f, 0.5f, 0.13f));
}

// r is half the side of the square whose diagonals are drawn; the round ends reach a little
// further.
Shape Cross(float cx = 0.5f, float cy = 0.5f, float r = 0.28f, float thickness = 0.13f) {
    return Union({Segment(cx - r, cy - r, cx + r, cy + r, thickness), Segment(cx - r, cy + r, cx + r, cy - r, thickness)});
}

// The cone ends at x = 0.5, which leaves the right half for the sound arcs or the small cross.
Shape Speaker() {
    return Union({Box(0.24f, 0.5f, 0.09f, 0.11f, 0.02f), Polygon({{0.22f, 0.39f}, {0.5f, 0.18f}, {0.5f, 0.82f}, {0.22f, 0.61f}})});
}

Shape Phone() {
    // The screen is cut out slightly above the middle, leaving 0.11 of body below it and 0.07
    // above.
    return Minus(Box(0.5f, 0.5f, 0.17f, 0.3f, 0.06f), Box(0.5f, 0.52f, 0.1f, 0.21f, 0.02f));
}

Shape Wiggles() {
    std::vector<Shape> parts;
    // Mirrors two upright strokes to both sides of the phone, the outer ones shorter.
    for (const float side : {-1.0f, 1.0f}) {
        parts.push_back(Segment(0.5f + side * 0.3f, 0.36f, 0.5f + side * 0.3f, 0.64f, 0.07f));
        parts.push_back(Segment(0.5f + side * 0.41f, 0.42f, 0.5f + side * 0.41f, 0.58f, 0.07f));
    }
    return Union(std::move(parts));
}

Shape Check(float cx = 0.5f, float cy = 0.5f, float scale = 1) {
    // Scales around the middle of the unit square and moves the result to the given centre. At
    // scale 0.9 the point (0.24, 0.52) becomes (0.266, 0.518). The stroke thickness is scaled as
    // well, so the mark keeps its proportions.
    const auto at = [&](float x, float y) { return Platform::Vector2{cx + (x - 0.5f) * scale, cy + (y - 0.5f) * scale}; };
    const auto a = at(0.24f, 0.52f), b = at(0.43f, 0.33f), c = at(0.77f, 0.69f);
    return Union({Segment(a.x, a.y, b.x, b.y, 0.13f * scale), Segment(b.x, b.y, c.x, c.y, 0.13f * scale)});
}

Shape Lock(float cx = 0.5f, float cy = 0.5f, float scale = 1) {
    // The half ring starts at the body's top edge, 0.08 above the centre, and the two short
    // strokes carry its ends down into the body so that no seam shows.
    return Union({Box(cx, cy - 0.1f * scale, 0.24f * scale, 0.18f * scale, 0.04f * scale),
                  Ring(cx, cy + 0.08f * scale, 0.15f * scale, 0.08f * scale, false, true),
                  Segment(cx - 0.15f * scale, cy + 0.08f * scale, cx - 0.15f * scale, cy, 0.08f * scale),
                  Segment(cx + 0.15f * scale, cy + 0.08f * scale, cx + 0.15f * scale, cy, 0.08f * scale)});
}

Platform::Sprite* Make(Icon icon) {
    Painter p;
    // Each enumerator has a case that returns; a value outside the enum falls through to the null
    // at the end. A new icon needs a case here.
    switch (icon) {
        case Icon::SettingsOpen:
            return p.Fill(Gear(), kWhite).Sprite("IconSettings");
        case Icon::SettingsClose:
            return p.Fill(Cross(), kWhite).Sprite("IconClose");
        case Icon::SoundOn:
            return p.Fill(Union({Speaker(), Ring(0.5f, 0.5f, 0.17f, 0.07f, true), Ring(0.5f, 0.5f, 0.31f, 0.07f, true)}),
                          kWhite)
                .Sprite("IconSoundOn");
        case Icon::SoundOff:
            return p.Fill(Union({Speaker(), Cross(0.73f, 0.5f, 0.11f, 0.07f)}), kWhite).Sprite("IconSoundOff");
        case Icon::VibrationOn:
            return p.Fill(Union({Phone(), Wiggles()}), kWhite).Sprite("IconVibrationOn");
        case Icon::VibrationOff:
            return p.Fill(Union({Phone(), Segment(0.2f, 0.2f, 0.8f, 0.8f, 0.08f)}), kWhite).Sprite("IconVibrationOff");
        case Icon::Shop:
            return p.Fill(Union({Box(0.5f, 0.38f, 0.3f, 0.24f, 0.06f), Ring(0.5f, 0.62f, 0.15f, 0.07f, false, true)}),
                          kWhite)
                .Sprite("IconShop");
        case Icon::Play:
            return p.Fill(Polygon({{0.3f, 0.2f}, {0.82f, 0.5f}, {0.3f, 0.8f}}), kWhite).Sprite("IconPlay");
        case Icon::Back:
            return p.Fill(Union({Segment(0.25f, 0.5f, 0.78f, 0.5f, 0.12f), Segment(0.25f, 0.5f, 0.5f, 0.75f, 0.12f),
                                 Segment(0.25f, 0.5f, 0.5f, 0.25f, 0.12f)}),
                          kWhite)
                .Sprite("IconBack");
        case Icon::Check:
            return p.Fill(Check(), kWhite).Sprite("IconCheck");
        case Icon::Lock:
            return p.Fill(Lock(), kWhite).Sprite("IconLock");
        case Icon::Crystal:
            return p.Fill(Polygon({{0.5f, 0.08f}, {0.86f, 0.6f}, {0.7f, 0.86f}, {0.3f, 0.86f}, {0.14f, 0.6f}}), kWhite)
                .Fill(Polygon({{0.5f, 0.08f}, {0.62f, 0.6f}, {0.38f, 0.6f}}), {0.85f, 0.85f, 0.9f, 1})
                .Sprite("IconCrystal");
        case Icon::Document:
            // The text lines are holes, so the background shows through. The last line is shorter
            // but starts at the same left edge, x = 0.35.
            return p.Fill(Minus(Box(0.5f, 0.5f, 0.26f, 0.34f, 0.05f),
                                Union({Box(0.5f, 0.62f, 0.15f, 0.03f), Box(0.5f, 0.5f, 0.15f, 0.03f),
                                       Box(0.45f, 0.38f, 0.1f, 0.03f)})),
                          kWhite)
                .Sprite("IconDocument");
        case Icon::Rays: {
            std::vector<Shape> rays;
            for (int i = 0; i < 12; ++i) {
                // Twelve rays 30 degrees apart, each 15 degrees wide, so rays and gaps are equal.
                // Ray 1 runs from 22.5 to 37.5 degrees.
                const float a = 2 * kPi * static_cast<float>(i) / 12, half = kPi / 24;
                rays.push_back(Polygon({{0.5f, 0.5f},
                                        {0.5f + 0.5f * std::cos(a - half), 0.5f + 0.5f * std::sin(a - half)},
                                        {0.5f + 0.5f * std::cos(a + half), 0.5f + 0.5f * std::sin(a + half)}}));
            }
            // The rays are painted as one shape, so their transparency does not build up where
            // they meet in the centre.
            return p.Fill(Union(std::move(rays)), {1, 1, 1, 0.3f}).Fill(Circle(0.5f, 0.5f, 0.2f), {1, 1, 1, 0.25f}).Sprite("Rays");
        }
        case Icon::LevelComplete:
            return p.Fill(Circle(0.5f, 0.5f, 0.46f), kGreen).Fill(Check(0.5f, 0.5f, 0.9f), kWhite).Sprite("LevelComplete");
        case Icon::LevelCurrent:
            return p.Fill(Circle(0.5f, 0.5f, 0.46f), kWhite)
                .Fill(Ring(0.5f, 0.5f, 0.38f, 0.07f), kOrange)
                .Sprite("LevelCurrent");
        case Icon::LevelLocked:
            return p.Fill(Circle(0.5f, 0.5f, 0.46f), kLockedDisc).Fill(Lock(0.5f, 0.5f, 0.75f), kLockedMark).Sprite("LevelLocked");
        case Icon::StripComplete:
            return p.Fill(Box(0.5f, 0.5f, 0.5f, 0.5f), kOrange).Sprite("StripComplete");
        case Icon::StripLocked:
            return p.Fill(Box(0.5f, 0.5f, 0.5f, 0.5f), {1, 1, 1, 0.22f}).Sprite("StripLocked");
        case Icon::TierOn:
            // The outer tile's corners end 0.02 + 0.22 of the width from the edge, about 31
            // pixels. The border of 36 takes them in whole, so slicing does not stretch their
            // curves.
            return p.Fill(Box(0.5f, 0.5f, 0.48f, 0.48f, 0.22f), kGold)
                .Fill(Box(0.5f, 0.56f, 0.44f, 0.38f, 0.19f), {1, 0.86f, 0.42f, 1})
                .Sprite("TierOn", 36);
        case Icon::TierOff:
            return p.Fill(Box(0.5f, 0.5f, 0.48f, 0.48f, 0.22f), {0.86f, 0.87f, 0.9f, 1}).Sprite("TierOff", 36);
        case Icon::BonusOn:
            return p.Fill(Circle(0.5f, 0.5f, 0.47f), kGold).Fill(Circle(0.5f, 0.53f, 0.4f), {1, 0.86f, 0.42f, 1}).Sprite("BonusOn");
        case Icon::BonusOff:
            return p.Fill(Circle(0.5f, 0.5f, 0.47f), {0.05f, 0.06f, 0.12f, 0.35f}).Sprite("BonusOff");
    }
    return nullptr;
}

}  // namespace

Platform::Sprite* Get(Icon icon) {
    // One slot per icon, sized from the last enumerator; an icon added after BonusOff would need
    // this size changed.
    static std::array<Platform::ObjectPtr<Platform::Sprite>, static_cast<std::size_t>(Icon::BonusOff) + 1> made;
    auto& slot = made[static_cast<std::size_t>(icon)];
    // An empty slot is filled on demand. The slots are object pointers, so a sprite destroyed in
    // the meantime is drawn again instead of being returned dangling.
    if (!slot) slot = Make(icon);
    return slot.get();
}

}  // namespace TowerGame::GameIcons
