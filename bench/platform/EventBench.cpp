/*
 * Times raising an event with 0, 1 and 8 handlers that all add to one shared sum, and adding then
 * removing a single handler through the token that Add returned.
 */
#include "platform/base/Event.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EventRaise(benchmark::State& state) {
    Platform::Event<void(int)> e;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) e.Add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        e(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventRaise)->Arg(0)->Arg(1)->Arg(8);

void BM_EventAddRemove(benchmark::State& state) {
    Platform::Event<void()> e;
    for (auto _ : state) {
        auto t = e.Add([] {});
        e.Remove(t);
    }
}
BENCHMARK(BM_EventAddRemove);

}  // namespace
