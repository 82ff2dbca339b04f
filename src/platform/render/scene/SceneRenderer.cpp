/*
 * Turns the scene into a Frame once per render phase and has the device draw it. CaptureScene
 * takes the camera's view, sorts each component into light, mesh, sprite, particles or overlay
 * drawer, and then lets the drawers append to the 2D layer in order. SceneRenderer runs this from
 * an engine hook and can save one chosen frame as a PNG. The latest SceneRenderer made also
 * supplies the screen size and font metrics to code that has no renderer at hand.
 */
#include "platform/render/scene/SceneRenderer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/CanvasDrawing.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/render/scene/SpriteRenderer.h"

#include <algorithm>

namespace Platform::Render {

namespace {

SceneRenderer* current = nullptr;

struct Drawer {
    IOverlayDrawer* drawer;
    int order;
};

// The engine's UI, drawn as one drawer of order 0.
class CanvasDrawer final : public IOverlayDrawer {
public:
    void DrawOverlay(OverlayContext& context) override { AppendCanvases(context.items); }
};

// The caller has checked that the sprite and its texture exist; both are dereferenced here without
// a test.
void AppendSprite(const SpriteRenderer& renderer, Frame& frame) {
    const Sprite& sprite = *renderer.sprite();
    const Texture2D& texture = *sprite.texture();
    // At least 1, so that an empty texture causes no division by zero below.
    const float w = static_cast<float>(std::max(1, texture.width()));
    const float h = static_cast<float>(std::max(1, texture.height()));
    const Rect& r = sprite.rect();
    // The pixel rectangle becomes fractions of the texture and a size in units: x 50, y 0, 100 by
    // 100 in a 200x100 texture gives uv {0.25, 0, 0.5, 1} and a size of 1 by 1.
    frame.sprites.push_back({.localToWorld = renderer.transform()->localToWorldMatrix(),
                             .texture = texture.texture(),
                             .uv = {r.x / w, r.y / h, r.width / w, r.height / h},
                             .size = Vector2(r.width, r.height) / SpriteRenderer::kPixelsPerUnit,
                             .pivot = sprite.pivot(),
                             .color = renderer.color() * renderer.sharedMaterial()->color});
}

}  // namespace

Frame CaptureScene(PixelSize screen, const IFontMetrics& metrics) {
    Frame frame;
    const Camera* camera = Camera::drawing();
    // Without a camera the frame keeps its default clear colour and view, and the loop below
    // collects overlay drawers only.
    if (camera) {
        frame.clearColor = camera->backgroundColor().WithAlpha(1);
        frame.background = camera->background();
        frame.camera = camera->view();
    }
    static CanvasDrawer canvases;
    std::vector<Drawer> drawers{{&canvases, canvases.overlayOrder()}};
    for (Component* component : Object::FindObjectsOfType<Component>()) {
        // Tested ahead of the camera and enabled checks, so the 2D layer shows without a camera,
        // and a disabled drawer has to add nothing by itself. A component that is a drawer is not
        // also drawn as a mesh, sprite or particles.
        if (auto* drawer = dynamic_cast<IOverlayDrawer*>(component)) {
            drawers.push_back({drawer, drawer->overlayOrder()});
            continue;
        }
        const auto* behaviour = dynamic_cast<const Behaviour*>(component);
        if (!camera || !behaviour || !behaviour->isActiveAndEnabled()) continue;
        if (const auto* light = dynamic_cast<const Light*>(component)) {
            // The first light found wins; later ones are ignored.
            if (!frame.light)
                frame.light = DirectionalLight{light->transform()->forward(), light->color(), light->intensity()};
        } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component)) {
            if (!mesh->mesh()) continue;
            const Material& m = *mesh->sharedMaterial();
            frame.meshes.push_back({.mesh = mesh->mesh(),
                                    .localToWorld = mesh->transform()->localToWorldMatrix(),
                                    .color = m.color,
                                    .texture = m.mainTexture,
                                    .lit = m.lit,
                                    .doubleSided = mesh->doubleSided()});
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
            if (sprite->sprite() && sprite->sprite()->texture()) AppendSprite(*sprite, frame);
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component)) {
            const Material& m = *particles->sharedMaterial();
            AppendParticleSprites(particles->emitter(), particles->transform()->localToWorldMatrix(), m.mainTexture,
                                  m.color, frame.sprites);
        }
    }
    // Stability keeps the canvases, inserted first, ahead of other drawers of order 0. Orders 0
    // (canvases), 5, -1, 0 become -1, 0 (canvases), 0, 5.
    std::stable_sort(drawers.begin(), drawers.end(),
                     [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
    // The context refers to the frame's own list, so drawers append straight into the frame that
    // is returned.
    OverlayContext context{frame.ui, metrics, screen};
    for (const Drawer& d : drawers) d.drawer->DrawOverlay(context);
    return frame;
}

SceneRenderer::SceneRenderer(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {
    // The hook captures this object's address, so the destructor has to remove it before the
    // object goes.
    hook_ = engine_.AddFrameHook(FramePhase::Render, [this] { DrawFrame(); });
    current = this;
}

SceneRenderer::~SceneRenderer() {
    engine_.RemoveFrameHook(hook_);
    // Destroying an older scene renderer must not unset a newer one that has taken its place.
    if (current == this) current = nullptr;
}

void SceneRenderer::ScreenshotAt(int frameCount, std::string path) {
    screenshotFrame_ = frameCount;
    screenshotPath_ = std::move(path);
    // The flag reports on the latest request only, which replaces any earlier one.
    screenshotWritten_ = false;
}

void SceneRenderer::DrawFrame() {
    const PixelSize screen = renderer_.screenSize();
    renderer_.Draw(CaptureScene(screen, renderer_.fontMetrics()));
    // An exact match: a frame number that has already passed writes nothing, and
    // screenshotWritten() stays false.
    if (!screenshotPath_.empty() && Time::frameCount() == screenshotFrame_) {
        WritePng(renderer_.ReadPixels(), screenshotPath_);
        screenshotWritten_ = true;
        Debug::Log("Screenshot written to " + screenshotPath_);
    }
    renderer_.Present();
}

PixelSize CurrentScreenSize() { return current ? current->renderer().screenSize() : PixelSize{540, 960}; }

const IFontMetrics& CurrentFontMetrics() {
    // Static, because the caller gets a reference that must outlive this call.
    static const FixedFontMetrics fixed;
    return current ? current->renderer().fontMetrics() : fixed;
}

}  // namespace Platform::Render
