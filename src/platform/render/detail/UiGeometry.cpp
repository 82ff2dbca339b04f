/*
 * Turns UI images and text runs into triangles in a DrawList. AppendUiImage and AppendUiText
 * resolve the clip first, begin a batch, then feed corners to an Emitter, which sends them through
 * a Placement for scale, rotation and the flip to pixels from the top. Sliced, Filled and Radial
 * therefore work in unplaced coordinates. TextCache keeps rasterized runs as textures between
 * frames and relies on EndFrame to drop the unused ones.
 */
#include "platform/render/detail/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render::detail {

namespace {

// Places points of the 2D layer: rotation and scale about a pivot, then from y-up screen space to pixels
// from the top.
class Placement {
public:
    Placement(Vector2 pivot, float rotation, Vector2 scale, PixelSize screen)
        : pivot_(pivot), scale_(scale), height_(static_cast<float>(screen.height)) {
        const float a = rotation * Mathf::Deg2Rad;
        cos_ = std::cos(a);
        sin_ = std::sin(a);
    }

    bool identity() const { return cos_ == 1 && scale_.x == 1 && scale_.y == 1; }

    // The coordinate whose placed point falls on the nearest pixel boundary; unchanged when the placement turns.
    float SnapX(float x) const { return Snap(x, pivot_.x, scale_.x); }
    float SnapY(float y) const { return Snap(y, pivot_.y, scale_.y); }

    // Scale comes before rotation, so a stretch follows the item's own axes. With pivot (100,
    // 100), a 90 degree turn and a screen 600 high, (110, 100) turns to (100, 110) and is flipped
    // to (100, 490).
    Vector2 operator()(Vector2 p) const {
        const float x = (p.x - pivot_.x) * scale_.x;
        const float y = (p.y - pivot_.y) * scale_.y;
        return {pivot_.x + x * cos_ - y * sin_, height_ - (pivot_.y + x * sin_ + y * cos_)};
    }

private:
    // Places the coordinate, rounds it and undoes the placement: with pivot 100 and scale 2, 110.3
    // lands at 120.6, rounds to 121 and comes back as 110.5. A scale of 0 could not be undone.
    float Snap(float v, float pivot, float scale) const {
        if (cos_ != 1 || scale == 0) return v;
        return pivot + (std::round(pivot + (v - pivot) * scale) - pivot) / scale;
    }

    Vector2 pivot_;
    Vector2 scale_;
    float height_;
    float cos_ = 1;
    float sin_ = 0;
};

struct Corner {
    Vector2 position;
    Vector2 uv;
};

// Adds geometry to the batch the caller has begun. It keeps references to the Placement and the
// DrawList, so both must outlive it.
class Emitter {
public:
    Emitter(const Placement& place, Color32 color, DrawList& out) : place_(place), color_(color), out_(out) {}

    void Triangle(const Corner& a, const Corner& b, const Corner& c) { out_.Triangle(Place(a), Place(b), Place(c)); }

    // From (x0, y0) to (x1, y1) with the texture coordinates at those corners.
    void Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
        // Tested before placement, so empty or inverted rectangles are dropped while a mirror made
        // by a negative scale still draws.
        if (p1.x <= p0.x || p1.y <= p0.y) return;
        const Corner bl{p0, uv0}, tl{{p0.x, p1.y}, {uv0.x, uv1.y}}, tr{p1, uv1}, br{{p1.x, p0.y}, {uv1.x, uv0.y}};
        // From the top-left corner: SDL's software renderer copies an upright quad split along the other diagonal
        // from a source rectangle one texel short, which loses the texture's last column and row.
        out_.Quad(Place(tl), Place(tr), Place(br), Place(bl));
    }

private:
    Vertex Place(const Corner& corner) const {
        const Vector2 p = place_(corner.position);
        // Corners have v going up from the bottom, whereas image rows start at the top, hence 1 -
        // v.
        return {p.x, p.y, color_, corner.uv.x, 1 - corner.uv.y};
    }

    const Placement& place_;
    Color32 color_;
    DrawList& out_;
};

// Cuts the image into a 3 by 3 grid whose outer bands keep the border's size while the middle
// stretches. Needs a texture, since the borders in texels are divided by its size.
void Sliced(const UiImage& image, const Placement& place, Emitter& emit) {
    const Rect& r = image.rect;
    const Rect& uv = image.uv;
    const float texW = static_cast<float>(image.texture->width());
    const float texH = static_cast<float>(image.texture->height());
    float left = image.border.x * image.borderScale, right = image.border.z * image.borderScale;
    float bottom = image.border.y * image.borderScale, top = image.border.w * image.borderScale;
    // Borders too wide for the rectangle shrink in proportion: 20 and 40 in a width of 30 become
    // 10 and 20, which leaves the middle column empty for Quad to drop.
    if (left + right > r.width && left + right > 0) {
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    // On pixel boundaries: the software renderer copies each upright quad to whole pixels, so slices that met
    // inside a pixel would leave a gap of one pixel between them.
    const float xs[4] = {place.SnapX(r.xMin()), place.SnapX(r.xMin() + left), place.SnapX(r.xMax() - right),
                         place.SnapX(r.xMax())};
    const float ys[4] = {place.SnapY(r.yMin()), place.SnapY(r.yMin() + bottom), place.SnapY(r.yMax() - top),
                         place.SnapY(r.yMax())};
    // Cut by the unscaled border, so shrunk or enlarged bands still show their whole part of the
    // texture: 8 texels of a width of 64 span 0.125.
    const float us[4] = {uv.xMin(), uv.xMin() + image.border.x / texW, uv.xMax() - image.border.z / texW, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + image.border.y / texH, uv.yMax() - image.border.w / texH, uv.yMax()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i)
            emit.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
    }
}

// The point where a ray from the rectangle's centre at `degrees` (anticlockwise from +x) leaves it.
Vector2 RayToEdge(const Rect& r, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(a), dy = std::sin(a);
    const float hw = r.width / 2, hh = r.height / 2;
    // Distances along the ray to the vertical and the horizontal sides; the nearer is hit. For 200
    // by 100 at 45 degrees they are about 141 and 71, so the ray leaves 50 right of and 50 above
    // the centre. Infinity rules out sides parallel to the ray.
    const float sx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : Mathf::Infinity;
    const float sy = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : Mathf::Infinity;
    const float s = std::min(sx, sy);
    return r.center() + Vector2(dx * s, dy * s);
}

// Draws a fan of triangles around the centre. Half of a square filled clockwise from origin 0
// meets corners 45 and 135 degrees into the sweep, so the stops 0, 45, 135 and 180 make three
// triangles.
void Radial(const UiImage& image, float amount, Emitter& emit) {
    const Rect& r = image.rect;
    const Rect& uv = image.uv;
    auto corner = [&](Vector2 p) {
        const float fx = (p.x - r.xMin()) / r.width, fy = (p.y - r.yMin()) / r.height;
        return Corner{p, {uv.xMin() + fx * uv.width, uv.yMin() + fy * uv.height}};
    };
    // Start angles for origins 0 to 3: bottom, right, top and left. Other values are clamped to
    // that range.
    const float starts[4] = {-90, 0, 90, 180};
    const float start = starts[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360;
    // The sweep's stops: its ends and the rectangle's corners between them, where the edge turns.
    std::vector<float> stops{0, sweep};
    const float hw = r.width / 2, hh = r.height / 2;
    for (const Vector2 c : {Vector2{hw, hh}, Vector2{-hw, hh}, Vector2{-hw, -hh}, Vector2{hw, -hh}}) {
        const float angle = std::atan2(c.y, c.x) * Mathf::Rad2Deg;
        // Degrees from the start in the fill's direction. A corner at either end of the sweep is
        // left out, as it would add a triangle of no area.
        const float along = Mathf::Repeat((angle - start) * direction, 360);
        if (along > 0 && along < sweep) stops.push_back(along);
    }
    std::sort(stops.begin(), stops.end());
    const Corner centre = corner(r.center());
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        emit.Triangle(centre, corner(RayToEdge(r, start + direction * stops[i])),
                      corner(RayToEdge(r, start + direction * stops[i + 1])));
    }
}

// Crops position and texture coordinates by the same share, so the picture is uncovered and not
// squeezed. With origin 1, a width of 200 and an amount of 0.25, the rightmost 50 units show the
// last quarter of the uv range.
void Filled(const UiImage& image, Emitter& emit) {
    const float amount = Mathf::Clamp01(image.fillAmount);
    if (amount <= 0) return;
    const Rect& r = image.rect;
    const Rect& uv = image.uv;
    Vector2 p0 = r.min(), p1 = r.max(), uv0 = uv.min(), uv1 = uv.max();
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            if (image.fillOrigin == 1) {
                p0.x = p1.x - r.width * amount;
                uv0.x = uv1.x - uv.width * amount;
            } else {
                p1.x = p0.x + r.width * amount;
                uv1.x = uv0.x + uv.width * amount;
            }
            break;
        case FillMethod::Vertical:
            if (image.fillOrigin == 1) {
                p0.y = p1.y - r.height * amount;
                uv0.y = uv1.y - uv.height * amount;
            } else {
                p1.y = p0.y + r.height * amount;
                uv1.y = uv0.y + uv.height * amount;
            }
            break;
        case FillMethod::Radial360:
            if (amount < 1) {
                Radial(image, amount, emit);
                return;
            }
            break;
    }
    emit.Quad(p0, p1, uv0, uv1);
}

Color32 ItemColor(Color color, bool grayscale) {
    if (!grayscale) return color;
    const float g = color.grayscale();
    return Color{g, g, g, color.a};
}

}  // namespace

// Rounds outward, so pixels partly inside stay visible, and flips y: on a screen 600 high, y from
// 100.2 to 200.5 becomes top 399 and bottom 500. None means nothing is left to draw.
std::optional<ClipRect> ToClipRect(const Rect& rect, PixelSize screen) {
    // Clamped to the screen before the cast: a huge or infinite edge does not fit an int. NaN clips everything.
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const auto edge = [](float v, float limit) { return static_cast<int>(std::clamp(v, 0.0f, limit)); };
    if (std::isnan(rect.xMin()) || std::isnan(rect.xMax()) || std::isnan(rect.yMin()) || std::isnan(rect.yMax())) {
        return std::nullopt;
    }
    const int x0 = edge(std::floor(rect.xMin()), w);
    const int x1 = edge(std::ceil(rect.xMax()), w);
    const int top = edge(h - std::ceil(rect.yMax()), h);
    const int bottom = edge(h - std::floor(rect.yMin()), h);
    if (x1 <= x0 || bottom <= top) return std::nullopt;
    return ClipRect{x0, top, x1 - x0, bottom - top};
}

bool AppendUiImage(const UiImage& image, PixelSize screen, DrawList& out) {
    std::optional<ClipRect> clip;
    if (image.clip) {
        clip = ToClipRect(*image.clip, screen);
        if (!clip) return false;
    }
    const Rect& r = image.rect;
    const Vector2 pivot{r.xMin() + image.pivot.x * r.width, r.yMin() + image.pivot.y * r.height};
    const Placement place(pivot, image.rotation, image.scale, screen);
    out.Begin(image.texture, image.grayscale, clip);
    Emitter emit(place, ItemColor(image.color, image.grayscale), out);
    switch (image.type) {
        case ImageType::Sliced:
            if (image.texture) {
                Sliced(image, place, emit);
                break;
            }
            [[fallthrough]];
        case ImageType::Simple: emit.Quad(r.min(), r.max(), image.uv.min(), image.uv.max()); break;
        case ImageType::Filled: Filled(image, emit); break;
    }
    return true;
}

std::shared_ptr<const Texture> TextCache::Get(const std::string& text, const FontSpec& font) {
    if (text.empty()) return nullptr;
    // The style letter ends the size's digits, so text that starts with a digit stays distinct:
    // "3" at size 12, not bold, gives 12n3.
    std::string key = std::to_string(font.size);
    key += font.style == FontStyle::Bold ? 'b' : 'n';
    key += text;
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        Image image = fonts_.Rasterize(text, font);
        // A run with no pixels is stored as null, so it is not rasterized again while it stays in
        // use.
        std::shared_ptr<const Texture> texture = image.empty() ? nullptr : Texture::Create(std::move(image));
        found = entries_.emplace(std::move(key), Entry{std::move(texture)}).first;
    }
    found->second.used = true;
    return found->second.texture;
}

// Call once a frame, after the text is appended. Entries not asked for since the last call go and
// the flags are cleared, so two calls with no Get between them empty the cache.
void TextCache::EndFrame() {
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, entry] : entries_) entry.used = false;
}

bool AppendUiText(const UiText& text, PixelSize screen, TextCache* cache, DrawList& out) {
    std::optional<ClipRect> clip;
    if (text.clip) {
        clip = ToClipRect(*text.clip, screen);
        if (!clip) return false;
    }
    if (cache == nullptr) return true;
    const Placement place(text.pivot, text.rotation, text.scale, screen);
    for (const TextRun& run : text.runs) {
        const auto texture = cache->Get(run.text, run.font);
        if (!texture) continue;
        // Whole pixels keep unscaled glyphs sharp.
        Vector2 topLeft = run.position;
        if (place.identity()) topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
        const Vector2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        out.Begin(texture, false, clip);
        Emitter emit(place, run.color, out);
        // `position` is the top left corner with y up, so the quad hangs below it by the texture's
        // height.
        emit.Quad({topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}, {0, 0}, {1, 1});
    }
    return true;
}

}  // namespace Platform::Render::detail
