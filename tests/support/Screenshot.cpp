/*
 * Draws the current UI once through a temporary offscreen renderer, saves the pixels as a PNG and
 * returns them.
 */
#include "Screenshot.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/scene/SceneRenderer.h"

namespace Platform::Testing {

Render::Image ScreenshotUi(const std::string& path) { return ScreenshotUi(path, Screen::width(), Screen::height()); }

Render::Image ScreenshotUi(const std::string& path, int width, int height) {
    auto renderer = Render::Renderer::CreateWindow({.size = {width, height}, .offscreen = true});
    // While it exists, labels measure with the renderer's fonts.
    const Render::SceneRenderer view(Engine::Instance(), *renderer);
    // The size is set before the capture, so the scene is captured for the same dimensions as the
    // offscreen window.
    Screen::SetSize(width, height);
    renderer->Draw(Render::CaptureScene(renderer->screenSize(), renderer->fontMetrics()));
    Render::Image image = renderer->ReadPixels();
    Render::WritePng(image, path);
    return image;
}

}  // namespace Platform::Testing
