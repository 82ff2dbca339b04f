/*
 * Builds a material, moves its ownership into the engine core's asset list and returns a plain
 * pointer to it.
 */
#include "platform/engine/ui/Material.h"

#include <memory>

#include "platform/engine/detail/EngineCore.h"

namespace Platform {

Material* Material::Create(std::string name, Shading shading) {
    auto material = std::make_unique<Material>(std::move(name), shading);
    Material* raw = material.get();
    detail::Core().assets.push_back(std::move(material));
    return raw;
}

}  // namespace Platform
