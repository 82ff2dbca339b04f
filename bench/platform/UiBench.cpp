// The UI's per-frame costs on a window-sized tree: 50 panels with an image and a label each, in a stretched root.
// BM_UiFrame is one engine frame (canvas update and layout); BM_UiHitTest one hit test at the screen's centre;
// BM_UiTextLayout the layout of a wrapped rich-text paragraph after a change.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace Platform;

void BuildWindow(int panels) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* list = GameObject::Create("List", canvas->transform())->AddComponent<RectTransform>();
    list->SetAnchors({0, 0}, {1, 1});
    list->SetSizeDelta({});
    list->gameObject()->AddComponent<VerticalLayoutGroup>()->SetChildControlWidth(true);
    for (int i = 0; i < panels; ++i) {
        auto* panel = GameObject::Create("Panel", list)->AddComponent<RectTransform>();
        panel->SetSizeDelta({0, 30});
        panel->gameObject()->AddComponent<Image>();
        auto* label = GameObject::Create("Label", panel)->AddComponent<Text>();
        label->SetText("Row " + std::to_string(i));
    }
}

void BM_UiFrame(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    engine.Boot();
    BuildWindow(50);
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    Engine::Shutdown();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    engine.Boot();
    BuildWindow(50);
    engine.Frame(1.0f / 60);
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastAll({540, 960}));
    Engine::Shutdown();
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiTextLayout(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    engine.Boot();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* label = GameObject::Create("Label", canvas->transform())->AddComponent<RichText>();
    label->rectTransform()->SetSizeDelta({600, 400});
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "Read the <b>terms</b> and the <link=\"p\"><color=#3366FF>policy</color></link>. ";
    int n = 0;
    for (auto _ : state) {
        label->SetText(text + std::to_string(n++));
        benchmark::DoNotOptimize(label->runs().size());
    }
    Engine::Shutdown();
}
BENCHMARK(BM_UiTextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
