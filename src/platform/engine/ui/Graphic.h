#pragma once

// The base of everything a canvas draws: images, raw images and text. A graphic has a colour, a material (none for
// the normal look; one whose shader is grayscaleShader draws grey), and takes part in hit tests when it is a
// raycast target.
//
// What a renderer reads of any graphic, in screen pixels: rectTransform()->GetWorldCorners(), drawColor() (the
// colour times the control's tint, with the canvas groups' alpha multiplied in), clipRect() and grayscale(); each
// kind adds its own (Image.h, RawImage.h, Text.h). Canvas::GraphicsInDrawOrder() lists them bottom first.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/render/scene/Renderer.h"

namespace Platform {

class Canvas;

class Graphic : public Behaviour {
public:
    using RequiredComponent = RectTransform;

    static constexpr std::string_view grayscaleShader = "UI/Grayscale";

    RectTransform* rectTransform() const;
    // The nearest canvas at or above the graphic.
    Canvas* canvas() const;

    const Color& color() const noexcept { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    // None: the normal look.
    const std::shared_ptr<Material>& material() const noexcept { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // The tint of the state of the control that targets the graphic (Selectable.h); white by default.
    const Color& tint() const noexcept { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }

    // The colour times the tint, with the canvas groups' alpha multiplied in.
    Color drawColor() const;
    bool grayscale() const;
    // The screen rectangle outside which nothing of the graphic is drawn (the bounds of the clipping rectangles
    // above it), or none.
    std::optional<Rect> clipRect() const;

    // Whether a point on the screen lands on the graphic's rectangle, however it is rotated and scaled (clipping
    // rectangles above it are the hit test's business).
    virtual bool Raycast(Vector2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    // Text is not a raycast target by default: labels do not catch the pointer.
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace Platform
