/*
 * Builds a camera's view and projection matrices and maps world points to pixels, sharing the view
 * matrix but computing the perspective directly from the field of view.
 */
#include "platform/render/Frame.h"

#include <cmath>

namespace Platform::Render {

Matrix4x4 CameraView::worldToCameraMatrix() const {
    return Matrix4x4::Rotate(Quaternion::Inverse(rotation.normalized())) * Matrix4x4::Translate(-position);
}

Matrix4x4 CameraView::projectionMatrix(float aspect) const {
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world, PixelSize screen) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / screen.height : 1.0f;
    const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad / 2);
    const float w = view.z != 0 ? view.z : 1e-6f;
    const float x = view.x * f / aspect / w;
    const float y = view.y * f / w;
    // Maps -1..1 to 0..size: x = 0 on a screen 800 wide gives 400. z stays the view-space depth.
    return {(x + 1) / 2 * screen.width, (y + 1) / 2 * screen.height, view.z};
}

}  // namespace Platform::Render
