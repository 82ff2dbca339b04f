#pragma once

// A ring piece's look, on the object that carries its mesh: the whole piece while its ring is the top one
// (GameManager::MakeSolid shows it so), and otherwise only what shows of a ring under others: its outer wall and the
// outer rim of its top face (a ring a little wider than the one above it shows that much of its top). The rest of a
// lower ring is hidden by the rings above it; the renderer has no depth buffer, so drawing it would only paint
// pixels that are painted over again. A broken piece tumbles away as the whole piece with straight edges: in the air
// its curve does not show, and a smash sends dozens of pieces flying at once.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/render/Mesh.h"

namespace TowerGame {

class RingPieceMesh : public Platform::Behaviour {
public:
    RingPieceMesh() = default;
    RingPieceMesh(const RingPieceMesh&) = default;

    std::shared_ptr<const Platform::Render::Mesh> whole;
    std::shared_ptr<const Platform::Render::Mesh> covered;
    std::shared_ptr<const Platform::Render::Mesh> broken;

    // The whole piece (true) or only what shows under another ring, on the object's mesh renderer.
    void ShowWhole(bool showWhole);
    void ShowBroken();
    bool showsWhole() const { return showsWhole_; }

private:
    bool showsWhole_ = false;
};

}  // namespace TowerGame
