/*
 * Holds a material that is never null and copies it on the first call of material(); own_ makes
 * later calls return that same copy.
 */
#include "platform/render/scene/Renderer.h"

namespace Platform {

Renderer::Renderer() : shared_(std::make_shared<Material>()) {}

Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      shared_(other.own_ ? std::make_shared<Material>(*other.shared_) : other.shared_),
      own_(other.own_) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = material ? std::move(material) : std::make_shared<Material>();
    // The next material() call must copy the given material instead of changing it for everyone.
    own_ = false;
}

Material& Renderer::material() {
    if (!own_) {
        shared_ = std::make_shared<Material>(*shared_);
        own_ = true;
    }
    return *shared_;
}

}  // namespace Platform
