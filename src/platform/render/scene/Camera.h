#pragma once

// The view the scene is drawn from: a perspective camera on its object's transform, looking along its +Z. The
// scene is drawn from the first active, enabled camera tagged "MainCamera", else from the first active,
// enabled camera.

#include "platform/engine/Behaviour.h"
#include "platform/render/Frame.h"

#include <optional>

namespace Platform {

class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    // Vertical, in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    // What the screen is cleared to.
    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    // When set, a quad over the whole screen drawn before the scene, its colours blended between the corners.
    const std::optional<Render::Background>& background() const { return background_; }
    void SetBackground(std::optional<Render::Background> background) { background_ = background; }

    // The first active, enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // The camera the scene is drawn from; null when there is none.
    static Camera* drawing();

    Render::CameraView view() const;
    Vector3 WorldToScreenPoint(const Vector3& world, Render::PixelSize screen) const;

private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Color backgroundColor_{0.192f, 0.302f, 0.475f, 1};
    std::optional<Render::Background> background_;
};

}  // namespace Platform
