/*
 * Swaps the mesh on the object's renderer; the showsWhole flag changes even without a renderer,
 * and a broken piece counts as whole.
 */
#include "game/RingPieceMesh.h"

#include "platform/engine/GameObject.h"
#include "platform/render/scene/MeshRenderer.h"

namespace TowerGame {

void RingPieceMesh::ShowWhole(bool showWhole) {
    showsWhole_ = showWhole;
    if (auto* renderer = GetComponent<Platform::MeshRenderer>()) renderer->SetMesh(showWhole ? whole : covered);
}

void RingPieceMesh::ShowBroken() {
    showsWhole_ = true;
    if (auto* renderer = GetComponent<Platform::MeshRenderer>()) renderer->SetMesh(broken);
}

}  // namespace TowerGame
