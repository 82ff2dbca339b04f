/*
 * Stands in for a screen of fixed size: it accepts draw calls without acting on them and hands
 * back empty images and event lists.
 */
#include "platform/render/detail/Backend.h"

namespace Platform::Render::detail {

namespace {

class NullBackend final : public Backend {
public:
    explicit NullBackend(PixelSize size) : size_(size) {}

    std::string name() const override { return "null"; }
    PixelSize outputSize() const override { return size_; }
    // Keeps Renderer from making a TextCache, so no text is rasterised for this backend.
    bool drawsPixels() const override { return false; }
    bool software() const override { return false; }
    void Clear(Color32) override {}
    void Submit(const DrawList&) override {}
    Image ReadPixels() override { return {}; }
    void Present() override {}
    std::vector<WindowEvent> PollEvents() override { return {}; }

private:
    PixelSize size_;
};

}  // namespace

std::unique_ptr<Backend> CreateNullBackend(PixelSize size) { return std::make_unique<NullBackend>(size); }

}  // namespace Platform::Render::detail
