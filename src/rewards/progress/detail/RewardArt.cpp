/*
 * Draws the reward pictures at run time by evaluating distance functions pixel by pixel. Shape
 * builders return closures that give a point's distance to an edge; Painter turns that distance
 * into coverage, blends a colour or gradient into its buffer, and copies the buffer into a texture
 * or sprite. Later Paint calls cover earlier ones, so the order of calls within a picture is its
 * layering. The public functions keep their results in static handles that Once fills on first
 * use, so callers share one object and a change made to it shows everywhere it is used.
 */
#include "rewards/progress/detail/RewardArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace KlemborSDK::detail::RewardArt {

using Platform::Color;
using Platform::ObjectPtr;

namespace {

// Serves as both a point and a vector, in pixels. Pixel centres lie at half coordinates, so the
// middle of a 128-pixel picture is (64, 64).
struct P {
    float x = 0, y = 0;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Length(P a) { return std::sqrt(Dot(a, a)); }

// Signed distances in pixels, negative inside; y grows downward, as the shapes are drawn.
using Shape = std::function<float(P)>;

Shape Circle(P centre, float radius) {
    return [=](P p) { return Length(p - centre) - radius; };
}
// The width straddles the radius: radius 54 with width 16 covers the distances 46 to 62 from the
// centre.
Shape RingShape(P centre, float radius, float width) {
    return [=](P p) { return std::abs(Length(p - centre) - radius) - width / 2; };
}
// `half` is half the outer size, rounded corners included, so the radius must not exceed the
// smaller half. A radius equal to it gives a capsule.
Shape Box(P centre, P half, float radius) {
    return [=](P p) {
        // Symmetry folds the point into one quadrant, and the box is shrunk by the radius that the
        // return line gives back. For half (8, 12) and radius 2, the centre gives q = (-6, -10)
        // and a result of -6 - 2 = -8, the depth to the nearest side.
        const P q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
        const P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
// A stroke of the given width along the segments of the points.
Shape Stroke(std::vector<P> points, float width) {
    // Taking the distance to the nearest segment makes ends and joints round without extra work.
    // Consecutive points must differ, because the projection divides by the segment's squared
    // length.
    return [points = std::move(points), width](P p) {
        // With fewer than two points there is no segment, this large distance stands, and nothing
        // is painted.
        float best = 1e9f;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const P a = points[i];
            const P ab = points[i + 1] - a;
            const float t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
            best = std::min(best, Length(p - (a + ab * t)));
        }
        return best - width / 2;
    };
}
// Needs at least one point, and neighbouring points must differ. Either winding works. Rounding
// grows the outline outwards by that many pixels, so corners given at x = 30 with rounding 8 put
// the edge at x = 22.
Shape Polygon(std::vector<P> points, float rounding = 0) {
    return [points = std::move(points), rounding](P p) {
        float d = Dot(p - points[0], p - points[0]);
        float sign = 1;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
            const P e = points[j] - points[i];
            const P w = p - points[i];
            const P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            // Counts the edges that a horizontal ray from the point crosses: each crossing flips
            // the sign, so an odd number leaves it negative, meaning inside. The comparison with y
            // is half-open, so that a vertex shared by two edges is not counted twice.
            const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d) - rounding;
    };
}
Shape Union(Shape a, Shape b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius. The first is an
// outer tip straight up, because -pi/2 points to smaller y: centre (64, 68) with outer radius 58
// puts it at (64, 10).
std::vector<P> StarPoints(P centre, float outer, float inner) {
    std::vector<P> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(-std::numbers::pi / 2 + i * std::numbers::pi / 5);
        const float radius = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

// Paints shapes over a clear picture, with a pixel of antialiasing at their edges.
class Painter {
public:
    Painter(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

    // `fill` gives the colour at a point (a gradient); Paint of a plain colour is the common case.
    void Paint(const Shape& shape, const std::function<Color(P)>& fill) {
        // Each call evaluates the shape at every pixel, so a picture costs its area times its
        // Paint calls. WheelRim makes 35 calls on 512 x 512 pixels, over nine million evaluations,
        // which is why results are kept.
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const P p{x + 0.5f, y + 0.5f};
                // Coverage falls from 1 to 0 across one pixel centred on the edge: a distance of
                // -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
                const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Color source = fill(p);
                source.a *= coverage;
                Color& target = pixels_[static_cast<std::size_t>(y * width_ + x)];
                // Source-over blending with colours not multiplied by alpha. Half-covered white on
                // a clear pixel gives alpha 0.5 and, after the division in `mix`, still pure
                // white, so edges don't darken.
                const float alpha = source.a + target.a * (1 - source.a);
                // A clear fill over a clear pixel leaves nothing to show, and `mix` would divide
                // by zero.
                if (alpha <= 0) continue;
                const auto mix = [&](float s, float t) {
                    return (s * source.a + t * target.a * (1 - source.a)) / alpha;
                };
                target = {mix(source.r, target.r), mix(source.g, target.g), mix(source.b, target.b), alpha};
            }
        }
    }
    void Paint(const Shape& shape, Color color) {
        Paint(shape, [color](P) { return color; });
    }

    Platform::Texture2D* Texture(const std::string& name) const {
        Platform::Render::Image image(width_, height_);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                // The image counts rows from the bottom.
                image.SetPixel(x, height_ - 1 - y, pixels_[static_cast<std::size_t>(y * width_ + x)]);
            }
        }
        Platform::Texture2D* texture = Platform::Texture2D::Create(width_, height_);
        texture->texture()->SetImage(std::move(image));
        texture->SetName(name);
        return texture;
    }
    // The sprite spans its whole texture, and each call makes a new texture.
    Platform::Sprite* Sprite(const std::string& name) const {
        return Platform::Sprite::Create(Texture(name), {0, 0, static_cast<float>(width_), static_cast<float>(height_)});
    }

private:
    int width_;
    int height_;
    // Rows run from the top, with pixel (x, y) at y * width_ + x. Colours are stored without alpha
    // multiplied in.
    std::vector<Color> pixels_;
};

// Does not clamp `t`; callers keep it within 0 to 1. Alpha is interpolated too.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// From `top` at the shape's top row to `bottom` at its bottom row.
std::function<Color(P)> Gradient(Color top, Color bottom, float from, float to) {
    // `from` and `to` are rows of the picture and must differ. Rows beyond them keep the end
    // colour; from 14 to 120, row 67 is exactly halfway.
    return [=](P p) { return Lerp(top, bottom, std::clamp((p.y - from) / (to - from), 0.0f, 1.0f)); };
}

constexpr Color kGoldLight{1, 0.87f, 0.35f, 1};
constexpr Color kGold{0.98f, 0.72f, 0.15f, 1};
constexpr Color kGoldDark{0.78f, 0.5f, 0.05f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The Zindel coin, 124 pixels across at scale 1, centred on `centre`.
void PaintCoin(Painter& painter, P centre, float scale) {
    // Maps a 128-pixel design grid, whose middle is 64, onto the coin's place and size. At scale
    // 0.56 around (36, 80), the grid point (84, 42) lands on (47.2, 67.68).
    const auto at = [&](float x, float y) { return P{centre.x + (x - 64) * scale, centre.y + (y - 64) * scale}; };
    const float top = centre.y - 62 * scale, bottom = centre.y + 62 * scale;
    painter.Paint(Circle(centre, 62 * scale), Gradient(kGold, kGoldDark, top, bottom));
    // The inner disc's radius is 12 smaller, so its gradient is drawn in by 12 at both ends to
    // span exactly that disc.
    painter.Paint(Circle(centre, 50 * scale), Gradient(kGoldLight, kGold, top + 12 * scale, bottom - 12 * scale));
    painter.Paint(RingShape(centre, 50 * scale, 3 * scale), Color{0.85f, 0.58f, 0.08f, 1});
    // The Z of the Zindel.
    painter.Paint(Stroke({at(44, 42), at(84, 42), at(44, 86), at(84, 86)}, 12 * scale), kGoldDark);
    // A translucent highlight, painted last so that it lies over the face, the ring and the
    // letter.
    painter.Paint(Box(at(46, 32), {16 * scale, 6 * scale}, 6 * scale), Color{1, 1, 1, 0.45f});
}

// Made once per engine: the handle reads as gone once the engine that owned the picture has ended.
template <class T>
T* Once(ObjectPtr<T>& made, const std::function<T*()>& make) {
    // `make` runs before this returns and is not kept, so callers may capture their locals by
    // reference. `made` must outlive the call, hence the static handles and maps.
    if (!made) made = make();
    return made.get();
}

}  // namespace

Platform::Sprite* Coin() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        PaintCoin(painter, {64, 64}, 1);
        return painter.Sprite("RewardCoin");
    });
}

Platform::Sprite* Star() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        // Rounding 4 lifts the top tip from row 10 to row 6, still inside the picture.
        painter.Paint(Polygon(StarPoints({64, 68}, 58, 25), 4), kWhite);
        return painter.Sprite("RewardStar");
    });
}

Platform::Sprite* Trophy() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        // The gradient runs on to row 120 though the cup ends at row 80, so the cup gets about 62%
        // of the way to the dark gold and still stands out from the stem.
        const auto gold = Gradient(kGoldLight, kGoldDark, 14, 120);
        // The handles come first, so that the cup covers their inner halves.
        painter.Paint(RingShape({28, 44}, 15, 8), kGold);
        painter.Paint(RingShape({100, 44}, 15, 8), kGold);
        painter.Paint(Polygon({{28, 16}, {100, 16}, {94, 54}, {78, 76}, {50, 76}, {34, 54}}, 4), gold);
        painter.Paint(Box({64, 86}, {8, 12}, 2), kGoldDark);
        painter.Paint(Box({64, 104}, {28, 8}, 4), kGold);
        painter.Paint(Box({64, 116}, {36, 6}, 3), kGoldDark);
        painter.Paint(Polygon(StarPoints({64, 40}, 18, 8), 1), Color{1, 0.97f, 0.8f, 1});
        return painter.Sprite("RewardTrophy");
    });
}

Platform::Sprite* Target() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        const Color red{0.93f, 0.26f, 0.3f, 1};
        const P centre{64, 64};
        // From largest to smallest, each disc covers the middle of the one before and leaves a
        // band: 60 to 46 is 14 pixels of red. In the reverse order the largest would hide the
        // rest.
        painter.Paint(Circle(centre, 60), red);
        painter.Paint(Circle(centre, 46), kWhite);
        painter.Paint(Circle(centre, 32), red);
        painter.Paint(Circle(centre, 18), kWhite);
        painter.Paint(Circle(centre, 8), red);
        // An arrow in the middle.
        painter.Paint(Stroke({{64, 64}, {108, 20}}, 7), Color{0.25f, 0.2f, 0.35f, 1});
        // The fourth point lies midway along the long side, on the shaft's diagonal, so the head
        // is a triangle with its tip at (120, 8).
        painter.Paint(Polygon({{100, 8}, {120, 8}, {120, 28}, {110, 18}}, 1), Color{0.25f, 0.2f, 0.35f, 1});
        return painter.Sprite("RewardTarget");
    });
}

Platform::Sprite* Check() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        painter.Paint(Stroke({{26, 66}, {52, 92}, {104, 36}}, 18), kWhite);
        return painter.Sprite("RewardCheck");
    });
}

Platform::Sprite* Play() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        painter.Paint(Polygon({{30, 16}, {112, 64}, {30, 112}}, 8), kWhite);
        return painter.Sprite("RewardPlay");
    });
}

Platform::Sprite* Clock() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        const P centre{64, 64};
        painter.Paint(RingShape(centre, 52, 12), kWhite);
        // Both hands start at the centre, where their round ends merge into one hub.
        painter.Paint(Stroke({{64, 64}, {64, 34}}, 10), kWhite);
        painter.Paint(Stroke({{64, 64}, {86, 76}}, 10), kWhite);
        return painter.Sprite("RewardClock");
    });
}

Platform::Sprite* Ring() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        // The outer edge is at 62 of 64 pixels, which leaves room for the antialiased edge.
        painter.Paint(RingShape({64, 64}, 54, 16), kWhite);
        return painter.Sprite("RewardRing");
    });
}

Platform::Texture2D* GameIcon() {
    static ObjectPtr<Platform::Texture2D> made;
    return Once<Platform::Texture2D>(made, [] {
        Painter painter(256, 256);
        // The box fills the picture. The outermost pixel centres lie half a pixel inside its
        // straight sides and get full coverage, so just the corners are clear.
        painter.Paint(Box({128, 128}, {128, 128}, 56),
                      Gradient(Color{0.49f, 0.36f, 0.98f, 1}, Color{0.2f, 0.5f, 0.95f, 1}, 0, 256));
        const Color pad{1, 1, 1, 1};
        // The two circles reach row 194, below the body's bottom at row 170, and form the pad's
        // grips.
        painter.Paint(Union(Box({128, 132}, {76, 38}, 36), Union(Circle({70, 160}, 34), Circle({186, 160}, 34))), pad);
        const Color dark{0.3f, 0.26f, 0.55f, 1};
        painter.Paint(Box({84, 136}, {22, 7}, 3), dark);
        painter.Paint(Box({84, 136}, {7, 22}, 3), dark);
        painter.Paint(Circle({166, 126}, 10), Color{0.95f, 0.35f, 0.4f, 1});
        painter.Paint(Circle({190, 146}, 10), Color{0.2f, 0.75f, 0.45f, 1});
        return painter.Texture("RewardGameIcon");
    });
}

Platform::Sprite* VerticalGradient(Color top, Color bottom) {
    // Keyed by the exact channel values, so the slightest colour change makes another picture, and
    // entries are not removed. Animating a colour through this function would add one for each
    // step.
    static std::map<std::array<float, 8>, ObjectPtr<Platform::Sprite>> made;
    // The first request inserts an empty handle, which Once then fills through the reference.
    auto& sprite = made[{top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}];
    return Once<Platform::Sprite>(sprite, [&] {
        Painter painter(4, 256);
        // The box overhangs the picture by two pixels on each side, so no border pixel is
        // antialiased and the stretched gradient has no faded edges.
        painter.Paint(Box({2, 128}, {4, 130}, 0), Gradient(top, bottom, 0, 256));
        return painter.Sprite("RewardGradient");
    });
}

Platform::Sprite* RoundedGradient(Color top, Color bottom) {
    static std::map<std::array<float, 8>, ObjectPtr<Platform::Sprite>> made;
    auto& sprite = made[{top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}];
    return Once<Platform::Sprite>(sprite, [&] {
        constexpr int size = 128;
        constexpr float radius = 48;
        Painter painter(size, size);
        painter.Paint(Box({size / 2.0f, size / 2.0f}, {size / 2.0f, size / 2.0f}, radius),
                      Gradient(top, bottom, 0, size));
        Platform::Sprite* rounded = painter.Sprite("RewardRoundedGradient");
        // The border equals the corner radius, so slicing leaves the curves unscaled. Stretching
        // in height falls on rows 48 to 80, the middle quarter of the gradient.
        rounded->SetBorder({radius, radius, radius, radius});
        return rounded;
    });
}

Platform::Sprite* RoundedCorners() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        constexpr int size = 128;
        constexpr float radius = 40;
        Painter painter(size, size);
        const Shape inside = Box({size / 2.0f, size / 2.0f}, {size / 2.0f, size / 2.0f}, radius);
        // Negating the distance swaps inside and outside, which paints the four corners and leaves
        // the rest clear.
        painter.Paint([inside](P p) { return -inside(p); }, kWhite);
        Platform::Sprite* corners = painter.Sprite("RewardRoundedCorners");
        // Four pixels more than the radius, so that the slice lines run past the curves and their
        // antialiased ends are not stretched.
        corners->SetBorder({radius + 4, radius + 4, radius + 4, radius + 4});
        return corners;
    });
}

// Kept per exact size. The picture comes from the render texture's rounded rectangle and not from
// Painter; its radius is a whole number, so height 27 gives 13.
Platform::Sprite* Capsule(int width, int height) {
    static std::map<std::pair<int, int>, ObjectPtr<Platform::Sprite>> made;
    auto& sprite = made[{width, height}];
    return Once<Platform::Sprite>(sprite, [&] {
        Platform::Texture2D* texture = Platform::Texture2D::Create(width, height);
        texture->texture()->SetImage(Platform::Render::Texture::RoundedRect(width, height, height / 2)->image());
        texture->SetName("RewardCapsule");
        return Platform::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    });
}

Platform::Sprite* WheelFace(int sectors) {
    static std::map<int, ObjectPtr<Platform::Sprite>> made;
    // Zero and negative counts become one sector, which keeps the divisions by n valid and shares
    // one cache entry.
    const int n = std::max(sectors, 1);
    return Once<Platform::Sprite>(made[n], [n] {
        static constexpr std::array<Color, 8> kColours = {
            Color{0.93f, 0.25f, 0.33f, 1}, Color{0.98f, 0.55f, 0.14f, 1}, Color{0.93f, 0.69f, 0.08f, 1},
            Color{0.2f, 0.72f, 0.38f, 1},  Color{0.1f, 0.66f, 0.76f, 1},  Color{0.2f, 0.44f, 0.93f, 1},
            Color{0.52f, 0.3f, 0.88f, 1},  Color{0.88f, 0.28f, 0.64f, 1}};
        // The desktop's software renderer draws no turned picture much larger than this.
        constexpr int size = 512;
        // One pixel short of the edge, to leave room for antialiasing.
        constexpr float radius = size / 2.0f - 1;
        const P centre{size / 2.0f, size / 2.0f};
        // Whole degrees, as the wheel counts them: 7 sectors give a step of 51 and centres at 25,
        // 76 and so on to 331. The 3 degrees left over go to whichever centre is nearest.
        const int step = 360 / n;
        const float half = 180.0f / static_cast<float>(n);
        // An odd count would put two sectors of one colour side by side at the seam of the last and the first.
        const std::size_t colours = n % 2 == 1 && n < static_cast<int>(kColours.size()) ? n : kColours.size();
        Painter painter(size, size);
        painter.Paint(Circle(centre, radius), [=](P p) {
            const P d = p - centre;
            const float r = Length(d);
            // Degrees counter-clockwise from the top, as the wheel turns its sectors (y grows downward here).
            const float theta = std::atan2(-d.x, -d.y) * 180.0f / std::numbers::pi_v<float>;
            int nearest = 0;
            // Larger than any wrapped difference, so the first sector tested is taken.
            float offset = 360;
            for (int k = 0; k < n; ++k) {
                // Wraps the difference into -180 to 180, so that sectors meet across the top. With
                // 12 sectors, theta -10 against the last centre at 345 gives 5 and not -355.
                const float diff = std::remainder(theta - static_cast<float>(step / 2 + k * step), 360.0f);
                if (std::abs(diff) < std::abs(offset)) {
                    nearest = k;
                    offset = diff;
                }
            }
            Color colour = kColours[static_cast<std::size_t>(nearest) % colours];
            // Darker towards the rim, lighter at the hub.
            const float t = r / radius;
            // From 1.08 at the hub to 0.86 at the rim. The brightest channels would pass 1 near
            // the hub, so they are capped below.
            const float shade = 1.08f - 0.22f * t * t;
            colour = {std::min(colour.r * shade, 1.0f), std::min(colour.g * shade, 1.0f),
                      std::min(colour.b * shade, 1.0f), 1};
            // Distance in pixels to the sector's edge, so the seam is equally wide at any radius.
            // With 12 sectors, an offset of 14.5 degrees at radius 200 is about 1.75 pixels away
            // and blends in 75% of the light colour. The cap at 90 degrees matters for a single
            // sector, where the sine would fall again.
            const float seam = r * std::sin(std::min(std::abs(half - std::abs(offset)), 90.0f) *
                                            std::numbers::pi_v<float> / 180.0f);
            return Lerp(colour, Color{1, 0.97f, 0.88f, 1}, std::clamp(2.5f - seam, 0.0f, 1.0f));
        });
        return painter.Sprite("WheelFace");
    });
}

Platform::Sprite* WheelRim() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        constexpr int size = 512;
        const P centre{size / 2.0f, size / 2.0f};
        Painter painter(size, size);
        // The disc is filled right across, so the face has to be drawn over it.
        painter.Paint(Circle(centre, 255), Gradient(kGoldLight, kGoldDark, 0, size));
        painter.Paint(RingShape(centre, 248, 5), Color{0.72f, 0.44f, 0.04f, 1});
        painter.Paint(RingShape(centre, 230, 6), Color{0.62f, 0.36f, 0.02f, 1});
        // The lamps between the sectors' ends and the rim's edge.
        for (int lamp = 0; lamp < 16; ++lamp) {
            // Steps of 22.5 degrees clockwise from the top: lamp 0 is at (256, 16), lamp 4 at
            // (496, 256).
            const float a = static_cast<float>(lamp) * std::numbers::pi_v<float> / 8;
            const P at{centre.x + 240 * std::sin(a), centre.y - 240 * std::cos(a)};
            painter.Paint(Circle(at, 8.5f), Color{1, 0.98f, 0.86f, 1});
            painter.Paint(Circle({at.x - 2, at.y - 2}, 3), kWhite);
        }
        return painter.Sprite("WheelRim");
    });
}

Platform::Sprite* WheelPointer() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 160);
        const Shape marker = Union(Circle({64, 52}, 46), Polygon({{22, 70}, {106, 70}, {64, 154}}, 2));
        // The same marker grown by 6 pixels. Painted first, it shows as a white outline around the
        // red one.
        painter.Paint([marker](P p) { return marker(p) - 6; }, kWhite);
        painter.Paint(marker, Gradient(Color{1, 0.36f, 0.38f, 1}, Color{0.74f, 0.08f, 0.16f, 1}, 6, 154));
        painter.Paint(Circle({64, 52}, 20), Color{1, 0.9f, 0.9f, 1});
        painter.Paint(Circle({58, 46}, 7), kWhite);
        return painter.Sprite("WheelPointer");
    });
}

Platform::Sprite* CoinStack() {
    static ObjectPtr<Platform::Sprite> made;
    return Once<Platform::Sprite>(made, [] {
        Painter painter(128, 128);
        // The two lower coins overlap in the middle, and the larger one, painted after them,
        // covers the join.
        PaintCoin(painter, {36, 80}, 0.56f);
        PaintCoin(painter, {92, 80}, 0.56f);
        PaintCoin(painter, {64, 56}, 0.68f);
        painter.Paint(Polygon(StarPoints({108, 20}, 16, 6), 1), kWhite);
        return painter.Sprite("RewardCoinStack");
    });
}

}  // namespace KlemborSDK::detail::RewardArt
