// The cost of the frame loop per component: 10,000 behaviours with an empty Update, one frame per iteration.

#include <benchmark/benchmark.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using namespace Platform;

struct Idle : Behaviour {
    void Update() override {}
};

void BM_FrameLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine& engine = Engine::Reset();
    engine.Boot();
    for (int i = 0; i < count; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per component per frame ("2.5n" reads 2.5 ns).
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
