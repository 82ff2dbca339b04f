#pragma once

// What one frame shows, described in full: the renderer draws it and keeps nothing from one frame to the
// next but its copies of textures. Drawn in this order: the clear colour, the background quad, the scene
// under the camera (meshes and sprites sorted back to front), then the 2D items in their order.
//
// Screen coordinates are the engine's: pixels from the bottom-left corner of the screen, y up.

#include "platform/base/Math.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Render {

// A perspective camera at a place in the world, looking along its own +Z with its +Y up.
struct CameraView {
    Vector3 position{};
    Quaternion rotation{};
    // Vertical, in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // From world space to the camera's own space (left-handed, +Z forward).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix(float aspect) const;
    // The point on the screen in pixels, with z its distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world, PixelSize screen) const;
};

// Light arriving from infinitely far along `direction`, which need not be normalised.
struct DirectionalLight {
    Vector3 direction{0, -1, 1};
    Color color = Color::white();
    float intensity = 1;
};

// A screen-filling quad behind everything, its colours blended between the corners.
struct Background {
    Color bottomLeft{};
    Color bottomRight{};
    Color topRight{};
    Color topLeft{};

    static Background Vertical(Color bottom, Color top) { return {bottom, bottom, top, top}; }
};

// A mesh at a place in the world. Its colour is the vertex colour times `color`, alpha included; when lit it
// is shaded per triangle by the ambient light plus the directional light.
struct MeshDraw {
    std::shared_ptr<const Mesh> mesh{};
    Matrix4x4 localToWorld = Matrix4x4::identity();
    Color color = Color::white();
    // Sampled at the mesh's texture coordinates when set.
    std::shared_ptr<const Texture> texture{};
    bool lit = true;
    // Draws the back of triangles too.
    bool doubleSided = false;
};

// A textured, tinted rectangle in the object's local XY plane, seen from both sides and never lit.
struct SpriteDraw {
    Matrix4x4 localToWorld = Matrix4x4::identity();
    std::shared_ptr<const Texture> texture{};
    // The part of the texture shown, in texture coordinates (0..1, y up).
    Rect uv{0, 0, 1, 1};
    // In local units.
    Vector2 size{1, 1};
    // The point of the rectangle at the local origin: (0.5, 0.5) is its centre.
    Vector2 pivot{0.5f, 0.5f};
    Color color = Color::white();
    // Turns the rectangle to face the camera, keeping the object's position and scale.
    bool billboard = false;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A rectangle of the 2D layer: a plain fill, or a texture tinted by `color`.
struct UiImage {
    Rect rect{};
    // The point of `rect`, as a fraction of its size, about which it is rotated and scaled.
    Vector2 pivot{0.5f, 0.5f};
    // Degrees, anticlockwise.
    float rotation = 0;
    Vector2 scale{1, 1};
    Color color = Color::white();
    std::shared_ptr<const Texture> texture{};
    Rect uv{0, 0, 1, 1};
    ImageType type = ImageType::Simple;
    // Sliced: the texture's unstretched borders in texture pixels (left, bottom, right, top) and the screen
    // pixels per texture pixel they are drawn at. Borders that do not fit the rectangle shrink together.
    Vector4 border{};
    float borderScale = 1;
    // Filled: the shown fraction and where it grows from. Horizontal origin 0 is the left edge, 1 the right;
    // vertical 0 is the bottom, 1 the top; radial 0 is the bottom, 1 the right, 2 the top, 3 the left.
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Drawn in shades of grey.
    bool grayscale = false;
    // Nothing is drawn outside it.
    std::optional<Rect> clip{};
};

// A run of text in one font and colour, on one line.
struct TextRun {
    std::string text{};
    // The top-left corner of the run's line box.
    Vector2 position{};
    FontSpec font{};
    Color color = Color::white();
};

// Laid-out text: runs measured with the renderer's font metrics, rotated and scaled together about `pivot`.
struct UiText {
    std::vector<TextRun> runs{};
    Vector2 pivot{};
    float rotation = 0;
    Vector2 scale{1, 1};
    std::optional<Rect> clip{};
};

// One item of the 2D layer, an image or text. (A tagged pair rather than a variant: GCC 12 reports
// uninitialised members when an image is moved into a variant at -O3.)
struct UiItem {
    enum class Kind { Image, Text };

    UiItem(UiImage i) : kind(Kind::Image), image(std::move(i)) {}  // NOLINT: converts as a variant would
    UiItem(UiText t) : kind(Kind::Text), text(std::move(t)) {}     // NOLINT

    Kind kind;
    UiImage image{};
    UiText text{};
};

struct Frame {
    Color clearColor = Color::black();
    std::optional<Background> background{};
    // Without a camera no meshes or sprites are drawn.
    std::optional<CameraView> camera{};
    std::optional<DirectionalLight> light{};
    Color ambientLight{0.35f, 0.35f, 0.35f, 1};
    std::vector<MeshDraw> meshes{};
    std::vector<SpriteDraw> sprites{};
    std::vector<UiItem> ui{};
};

}  // namespace Platform::Render
