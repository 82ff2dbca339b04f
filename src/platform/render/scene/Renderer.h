#pragma once

// What scene objects are drawn with: materials and the base of the components that draw.
//
// Not to be confused with Render::Renderer, the device that draws frames: these components only describe
// what it draws (SceneRenderer.h turns them into frames).

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace Platform {

// The look of a surface: its colour (alpha included) and texture, lit or not. `shader` is a name that code may
// set and read; drawing depends only on the other fields.
struct Material {
    std::string name;
    std::string shader;
    Color color = Color::white();
    std::shared_ptr<const Render::Texture> mainTexture{};
    bool lit = true;
};

class Renderer : public Behaviour {
public:
    // The material other renderers may share; never null.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one made on first use, so that changing it changes no
    // other renderer. From then on it is also the shared one.
    Material& material();

protected:
    Renderer();
    // A copy that had its own material gets its own copy of it.
    Renderer(const Renderer& other);

private:
    std::shared_ptr<Material> shared_;
    bool own_ = false;
};

}  // namespace Platform
