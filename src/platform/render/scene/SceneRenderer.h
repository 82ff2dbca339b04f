#pragma once

// Draws the engine's scene: every frame's render phase turns the drawing components of the active objects
// into a Frame (the camera's background quad, the scene under the camera, then the 2D layer) and hands it to
// a renderer.

#include "platform/render/FontMetrics.h"
#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"

#include <string>
#include <vector>

namespace Platform {
class Engine;
}

namespace Platform::Render {

// Where a component of the 2D layer (a canvas) adds what it shows.
struct OverlayContext {
    std::vector<UiItem>& items;
    // The metrics text is drawn with: lay text out with these.
    const IFontMetrics& metrics;
    PixelSize screen;
};

// Implemented by components that draw on the 2D layer after the scene. Active ones are asked in ascending
// overlayOrder, and in scene order among equals; a drawer that is disabled adds nothing. The UI's canvases
// (CanvasDrawing.h) come first among the drawers of order 0.
class IOverlayDrawer {
public:
    virtual ~IOverlayDrawer() = default;
    virtual int overlayOrder() const { return 0; }
    virtual void DrawOverlay(OverlayContext& context) = 0;
};

// The frame the active scene shows on a screen of that size.
Frame CaptureScene(PixelSize screen, const IFontMetrics& metrics);

class SceneRenderer {
public:
    // Draws in the engine's render phase until destroyed; the engine and the renderer must outlive it.
    SceneRenderer(Engine& engine, Renderer& renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Writes the frame drawn during the engine's frame `frameCount` (1 is the first) to a PNG file, before it
    // is shown.
    void ScreenshotAt(int frameCount, std::string path);
    bool screenshotWritten() const { return screenshotWritten_; }

    Renderer& renderer() { return renderer_; }

private:
    void DrawFrame();

    Engine& engine_;
    Renderer& renderer_;
    std::uint64_t hook_ = 0;
    int screenshotFrame_ = 0;
    std::string screenshotPath_;
    bool screenshotWritten_ = false;
};

// The screen and the font metrics of the scene renderer drawing now; without one, the headless defaults
// (540x960 and FixedFontMetrics).
PixelSize CurrentScreenSize();
const IFontMetrics& CurrentFontMetrics();

}  // namespace Platform::Render
