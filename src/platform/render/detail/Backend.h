#pragma once

// What a renderer needs of the machine that shows its frames. The null backend is the headless mode.

#include "platform/render/Image.h"
#include "platform/render/WindowEvent.h"
#include "platform/render/detail/DrawList.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Render {
struct WindowOptions;
}

namespace Platform::Render::detail {

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string name() const = 0;
    virtual PixelSize outputSize() const = 0;
    // True when it produces pixels, so that text is worth rasterising.
    virtual bool drawsPixels() const = 0;
    // True when it rasterises on the CPU, where upright rectangles of one colour are much cheaper than blends.
    virtual bool software() const = 0;

    virtual void Clear(Color32 color) = 0;
    virtual void Submit(const DrawList& list) = 0;
    // The frame drawn since the last Present, top row first; empty when nothing is drawn.
    virtual Image ReadPixels() = 0;
    virtual void Present() = 0;
    virtual std::vector<WindowEvent> PollEvents() = 0;
};

std::unique_ptr<Backend> CreateNullBackend(PixelSize size);
// Throws InvalidOperationException when SDL cannot open a window and a renderer for it.
std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options);

}  // namespace Platform::Render::detail
