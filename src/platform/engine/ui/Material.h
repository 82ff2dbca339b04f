#pragma once

// How a graphic is shaded: the normal look (no material) or a material's. The UI needs one effect, grey.
//
//     Material* locked = Material::Create("Grayscale", Material::Shading::Grayscale);
//     icon->SetMaterial(locked);      // back to normal: SetMaterial(nullptr)

#include <string>

#include "platform/engine/Object.h"

namespace Platform {

class Material final : public Object {
public:
    enum class Shading { Normal, Grayscale };

    // Owned by the engine, as every asset.
    static Material* Create(std::string name, Shading shading = Shading::Normal);

    Material(std::string name, Shading shading) : Object(std::move(name)), shading_(shading) {}

    Shading shading() const noexcept { return shading_; }
    void SetShading(Shading shading) { shading_ = shading; }

private:
    Shading shading_;
};

}  // namespace Platform
