// Drawing the UI: a window-sized tree under a scaled root canvas (1080 x 1920 on a 540 x 960 screen), 50 rows with a
// sliced sprite and a label each, one label changing every frame. BM_UiCapture turns the tree into the frame's 2D
// items; BM_UiDrawSoftware is a whole engine frame drawn by the software renderer offscreen. The budget is 16.6 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/Renderer.h"
#include "platform/render/scene/SceneRenderer.h"

namespace {

using namespace Platform;

Text* BuildRows(int rows) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->gameObject()->AddComponent<CanvasScaler>();
    auto* texture = Texture2D::Create(32, 32);
    texture->texture()->SetImage(Render::Texture::RoundedRect(32, 32, 12)->image());
    auto* sprite = Sprite::Create(texture, {0, 0, 32, 32});
    sprite->SetBorder({12, 12, 12, 12});
    Text* last = nullptr;
    for (int i = 0; i < rows; ++i) {
        auto* row = GameObject::Create("Row", canvas->transform())->AddComponent<Image>();
        row->rectTransform()->SetSizeDelta({500, 70});
        row->rectTransform()->SetAnchoredPosition({(i % 2) * 520.0f - 260, 900 - (i / 2) * 75.0f});
        row->SetSprite(sprite);
        row->SetType(Image::Type::Sliced);
        row->SetColor(Color::HSVToRGB(i / 50.0f, 0.6f, 0.8f));
        last = GameObject::Create("Label", row->transform())->AddComponent<Text>();
        last->rectTransform()->SetSizeDelta({480, 60});
        last->SetText("Row " + std::to_string(i));
        last->SetFontSize(40);
    }
    return last;
}

void BM_UiCapture(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    engine.Boot();
    Screen::SetSize(540, 960);
    Text* changing = BuildRows(50);
    const Render::FixedFontMetrics metrics;
    int n = 0;
    for (auto _ : state) {
        changing->SetText("Score " + std::to_string(++n));
        benchmark::DoNotOptimize(Render::CaptureScene({540, 960}, metrics).ui.size());
    }
    Engine::Shutdown();
}
BENCHMARK(BM_UiCapture)->Unit(benchmark::kMicrosecond);

void BM_UiDrawSoftware(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    engine.Boot();
    auto renderer = Render::Renderer::CreateWindow({.size = {540, 960}, .offscreen = true});
    auto view = std::make_unique<Render::SceneRenderer>(engine, *renderer);
    Screen::SetSize(540, 960);
    Text* changing = BuildRows(50);
    engine.Frame(1.0f / 60);
    int n = 0;
    for (auto _ : state) {
        changing->SetText("Score " + std::to_string(++n));
        engine.Frame(1.0f / 60);
    }
    state.counters["ui"] = renderer->stats().uiItems;
    state.counters["calls"] = renderer->stats().drawCalls;
    view.reset();
    Engine::Shutdown();
}
BENCHMARK(BM_UiDrawSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
