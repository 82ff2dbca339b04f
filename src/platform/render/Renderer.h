#pragma once

// Draws frames (Frame.h) to a window, to an offscreen buffer or nowhere. One renderer per process draws to
// a window; headless renderers may be made freely.

#include "platform/render/FontMetrics.h"
#include "platform/render/Frame.h"
#include "platform/render/Image.h"
#include "platform/render/WindowEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Render {

namespace detail {
class Backend;
class DrawList;
class ScenePipeline;
class TextCache;
}  // namespace detail

struct WindowOptions {
    std::string title = "Tower";
    PixelSize size{540, 960};
    // Draws offscreen with the software renderer even when there is a display. Without a display this is
    // what happens anyway.
    bool offscreen = false;
    // Waits for the display's refresh on Present.
    bool vsync = true;
};

struct RenderStats {
    // Scene triangles handed in (sprites count two) and those left after culling and clipping.
    int sceneTriangles = 0;
    int trianglesDrawn = 0;
    int uiItems = 0;
    // Batches handed to the backend, background and text included.
    int drawCalls = 0;
};

class Renderer {
public:
    // Draws nothing and measures text with FixedFontMetrics.
    static std::unique_ptr<Renderer> CreateHeadless(PixelSize size = {540, 960});
    // A window, with SDL's choice of renderer. When neither DISPLAY nor WAYLAND_DISPLAY is set, or when asked,
    // SDL's offscreen video driver (or its dummy driver) and the software renderer, so that frames can still
    // be read back. Text is measured and drawn with TrueTypeFonts. Throws InvalidOperationException when SDL
    // fails and FileNotFoundException when the fonts are missing.
    static std::unique_ptr<Renderer> CreateWindow(const WindowOptions& options = {});
    // True when DISPLAY or WAYLAND_DISPLAY is set.
    static bool HasDisplay();

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // "null", "software", "opengl"...: the backend and, with SDL, the name of its renderer.
    std::string backendName() const;
    PixelSize screenSize() const;
    // The metrics text is drawn with; layout must use them.
    const IFontMetrics& fontMetrics() const;

    // Draws the frame into the back buffer.
    void Draw(const Frame& frame);
    // The frame drawn since the last Present; empty headless.
    Image ReadPixels() const;
    // Shows the frame drawn.
    void Present();
    // Events since the last call; none headless.
    std::vector<WindowEvent> PollEvents();

    // About the last Draw.
    const RenderStats& stats() const { return stats_; }

private:
    Renderer(std::unique_ptr<detail::Backend> backend, std::unique_ptr<IFontMetrics> metrics);

    std::unique_ptr<detail::Backend> backend_;
    std::unique_ptr<IFontMetrics> metrics_;
    std::unique_ptr<detail::ScenePipeline> pipeline_;
    std::unique_ptr<detail::DrawList> list_;
    std::unique_ptr<detail::TextCache> text_;
    RenderStats stats_;
};

}  // namespace Platform::Render
