/*
 * Times two UI text formatters on fixed inputs and reports their throughput in items per second.
 */
#include "ui/widgets/UIExtentions.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using OrvaneFramework::UIExtentions;

// A cooldown label rewritten every frame: each of the three forms.
void BM_ToTimerString(benchmark::State& state) {
    const std::int64_t seconds = state.range(0);
    for (auto _ : state) benchmark::DoNotOptimize(UIExtentions::ToTimerString(seconds));
    state.SetItemsProcessed(state.iterations());
}
// 5 min 9 s, then 1 h 2 min 3 s, then 3 days 4 h.
BENCHMARK(BM_ToTimerString)->Arg(309)->Arg(3723)->Arg(273'600);

void BM_ToMultiplierString(benchmark::State& state) {
    // Arguments are integers, so 0 selects the fractional 1.5 and 1 the whole 3.0.
    const float multiplier = state.range(0) == 0 ? 1.5f : 3.0f;
    for (auto _ : state) benchmark::DoNotOptimize(UIExtentions::ToMultiplierString(multiplier));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToMultiplierString)->Arg(0)->Arg(1);

}  // namespace
