/*
 * Ties a backend, font metrics, the scene pipeline and one reusable draw list together to produce
 * frames. Draw fills the list in paint order (background, scene, then UI), closes it and submits
 * it; Present then shows the result. The two factories differ only in the backend and metrics they
 * pair up.
 */
#include "platform/render/Renderer.h"

#include "platform/render/TrueTypeFonts.h"
#include "platform/render/detail/Backend.h"
#include "platform/render/detail/Geometry.h"

#include <cstdlib>

namespace Platform::Render {

Renderer::Renderer(std::unique_ptr<detail::Backend> backend, std::unique_ptr<IFontMetrics> metrics)
    : backend_(std::move(backend)),
      metrics_(std::move(metrics)),
      pipeline_(std::make_unique<detail::ScenePipeline>()),
      list_(std::make_unique<detail::DrawList>()) {
    // Without TrueType metrics and a backend that makes pixels, text_ stays null. The cache refers
    // to the object metrics_ owns, which outlives it because text_ is declared later and so
    // destroyed first.
    if (auto* fonts = dynamic_cast<TrueTypeFonts*>(metrics_.get()); fonts && backend_->drawsPixels()) {
        text_ = std::make_unique<detail::TextCache>(*fonts);
    }
}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateHeadless(PixelSize size) {
    return std::unique_ptr<Renderer>(
        new Renderer(detail::CreateNullBackend(size), std::make_unique<FixedFontMetrics>()));
}

std::unique_ptr<Renderer> Renderer::CreateWindow(const WindowOptions& options) {
    // Built before the backend, so missing fonts throw before a window opens.
    auto fonts = std::make_unique<TrueTypeFonts>();
    return std::unique_ptr<Renderer>(new Renderer(detail::CreateSdlBackend(options), std::move(fonts)));
}

bool Renderer::HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::string Renderer::backendName() const { return backend_->name(); }

PixelSize Renderer::screenSize() const { return backend_->outputSize(); }

const IFontMetrics& Renderer::fontMetrics() const { return *metrics_; }

void Renderer::Draw(const Frame& frame) {
    // The scene pipeline adds to these counts, so they must start from zero.
    stats_ = {};
    const PixelSize screen = backend_->outputSize();
    detail::DrawList& list = *list_;
    list.Clear();
    if (frame.background) detail::AppendBackground(*frame.background, screen, backend_->software(), list);
    pipeline_->Append(frame, screen, list, stats_);
    for (const UiItem& item : frame.ui) {
        const bool drawn = item.kind == UiItem::Kind::Image
                               ? detail::AppendUiImage(item.image, screen, list)
                               : detail::AppendUiText(item.text, screen, text_.get(), list);
        stats_.uiItems += drawn ? 1 : 0;
    }
    // Fixes the last batch's size, or drops it when empty, so it must come before the batches are
    // counted and submitted.
    list.Close();
    stats_.drawCalls = static_cast<int>(list.batches().size());
    backend_->Clear(frame.clearColor);
    backend_->Submit(list);
    if (text_) text_->EndFrame();
}

Image Renderer::ReadPixels() const { return backend_->ReadPixels(); }

void Renderer::Present() { backend_->Present(); }

std::vector<WindowEvent> Renderer::PollEvents() { return backend_->PollEvents(); }

}  // namespace Platform::Render
