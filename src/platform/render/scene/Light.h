#pragma once

// A directional light shining along its object's +Z. The scene is lit by the first active, enabled light.

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"

namespace Platform {

class Light : public Behaviour {
public:
    Light() = default;
    Light(const Light&) = default;

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }

private:
    Color color_ = Color::white();
    float intensity_ = 1;
};

}  // namespace Platform
