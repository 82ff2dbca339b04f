#pragma once

// Draws a mesh on its object's transform with its material. The mesh is held here (there is no separate mesh
// filter component); one mesh may be shared by many renderers.

#include "platform/render/Mesh.h"
#include "platform/render/scene/Renderer.h"

#include <memory>

namespace Platform {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    const std::shared_ptr<const Render::Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Render::Mesh> mesh) { mesh_ = std::move(mesh); }
    // Draws the back of its triangles too.
    bool doubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; }

private:
    std::shared_ptr<const Render::Mesh> mesh_;
    bool doubleSided_ = false;
};

}  // namespace Platform
