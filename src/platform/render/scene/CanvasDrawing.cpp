#include "platform/render/scene/CanvasDrawing.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Platform::Render {

namespace {

// Where a rectangle's own space lies on the screen: its origin, its x axis turned by `rotation` degrees, and the
// scale along its axes (y negative when mirrored).
struct ScreenPose {
    Vector2 origin;
    float rotation = 0;
    Vector2 scale;
};

bool Visible(float length) { return std::fabs(length) > 1e-6f && std::isfinite(length); }

// None when the space collapses to a line or a point.
std::optional<ScreenPose> PoseOf(const RectTransform& rt) {
    const Matrix4x4 m = rt.localToWorldMatrix();
    const Vector3 origin = m.MultiplyPoint3x4(Vector3::zero());
    const Vector3 x = m.MultiplyVector(Vector3::right());
    const Vector3 y = m.MultiplyVector(Vector3::up());
    const float sx = std::hypot(x.x, x.y);
    if (!Visible(sx)) return std::nullopt;
    const float cos = x.x / sx, sin = x.y / sx;
    // The y axis turned back by the rotation: what is left along y is its scale.
    const float sy = cos * y.y - sin * y.x;
    if (!Visible(sy)) return std::nullopt;
    return ScreenPose{{origin.x, origin.y}, std::atan2(sin, cos) * Mathf::Rad2Deg, {sx, sy}};
}

Color Grey(Color c) {
    const float g = c.grayscale();
    return {g, g, g, c.a};
}

void AppendImage(const Graphic& graphic, const Rect& local, const ScreenPose& pose, std::vector<UiItem>& items) {
    UiImage out;
    // Unturned at the origin of its space, then turned and scaled about that origin.
    out.rect = {pose.origin.x + local.x, pose.origin.y + local.y, local.width, local.height};
    out.pivot = {-local.x / local.width, -local.y / local.height};
    out.rotation = pose.rotation;
    out.scale = pose.scale;
    out.color = graphic.drawColor();
    out.grayscale = graphic.grayscale();
    out.clip = graphic.clipRect();
    if (const auto* image = dynamic_cast<const Platform::Image*>(&graphic)) {
        out.texture = image->mainTexture();
        out.uv = image->uvRect();
        out.type = image->type();
        out.border = image->border();
        out.borderScale = image->pixelsPerUnitMultiplier();
        out.fillMethod = image->fillMethod();
        out.fillOrigin = image->fillOrigin();
        out.fillAmount = image->fillAmount();
        out.fillClockwise = image->fillClockwise();
    } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        out.texture = raw->mainTexture();
        out.uv = raw->uvRect();
    } else {
        return;
    }
    items.emplace_back(std::move(out));
}

// The runs at their size on the screen; what is left of the scale (a mirror, a stretch) scales the glyphs.
void AppendText(const TextBase& label, const ScreenPose& pose, std::vector<UiItem>& items) {
    const float fontScale = std::fabs(pose.scale.y);
    UiText out;
    out.pivot = pose.origin;
    out.rotation = pose.rotation;
    out.scale = pose.scale / fontScale;
    out.clip = label.clipRect();
    const bool grey = label.grayscale();
    // Glyphs at the screen's size are not exactly as wide as the layout's scaled measure, so a run that follows
    // another on its line starts where the drawn one ends: no gap or overlap after a bold or resized run.
    const IFontMetrics& metrics = CurrentFontMetrics();
    const TextRunLayout* previous = nullptr;
    float drawnEnd = 0;
    for (const TextRunLayout& run : label.runs()) {
        const float size = std::min(static_cast<float>(run.font.size) * fontScale, 4096.0f);
        const Color color = label.DrawColorOf(run);
        if (run.text.empty() || size < 0.5f) continue;
        const FontSpec font{static_cast<int>(std::lround(size)), run.font.style};
        Vector2 position = pose.origin + Vector2(run.box.xMin(), run.box.yMax()) * fontScale;
        const bool follows =
            previous && previous->baseline == run.baseline && std::fabs(previous->box.xMax() - run.box.xMin()) < 0.01f;
        if (follows) position.x = drawnEnd;
        drawnEnd = position.x + metrics.MeasureWidth(run.text, font);
        previous = &run;
        if (!(color.a > 0)) continue;
        out.runs.push_back({run.text, position, font, grey ? Grey(color) : color});
    }
    if (!out.runs.empty()) items.emplace_back(std::move(out));
}

}  // namespace

void AppendCanvases(std::vector<UiItem>& items) {
    for (const Graphic* graphic : Canvas::GraphicsInDrawOrder()) {
        const RectTransform* rt = graphic->rectTransform();
        const std::optional<ScreenPose> pose = rt ? PoseOf(*rt) : std::nullopt;
        if (!pose) continue;
        if (const auto* label = dynamic_cast<const TextBase*>(graphic)) {
            AppendText(*label, *pose, items);
            continue;
        }
        const Rect local = rt->rect();
        if (local.width > 0 && local.height > 0 && graphic->drawColor().a > 0) {
            AppendImage(*graphic, local, *pose, items);
        }
    }
}

}  // namespace Platform::Render
