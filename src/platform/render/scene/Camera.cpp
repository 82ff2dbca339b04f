/*
 * Picks the camera to draw from by searching the scene's cameras, and packs a camera's transform
 * and lens settings into a CameraView, which does the projection.
 */
#include "platform/render/scene/Camera.h"

#include "platform/engine/GameObject.h"

namespace Platform {

Camera* Camera::main() {
    for (Camera* camera : Object::FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

// Nothing is cached, so a changed tag or a disabled camera counts from the next call.
Camera* Camera::drawing() {
    if (Camera* tagged = main()) return tagged;
    for (Camera* camera : Object::FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

Render::CameraView Camera::view() const {
    return {transform()->position(), transform()->rotation(), fieldOfView_, near_, far_};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Render::PixelSize screen) const {
    return view().WorldToScreenPoint(world, screen);
}

}  // namespace Platform
