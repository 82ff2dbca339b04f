/*
 * Times composite formatting of text, integers and floats, the conversion of a single float, and
 * appending to a buffer that outlives the iteration. The integer and float cases change their
 * value on each pass, while the others format the same arguments again.
 */
#include "platform/base/Format.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_FormatText(benchmark::State& state) {
    const std::string name = "fortune_wheel";
    for (auto _ : state)
        benchmark::DoNotOptimize(Platform::Format("Cannot resolve dependency {0} for module {1}", name, "Timer"));
}
BENCHMARK(BM_FormatText);

void BM_FormatIntegers(benchmark::State& state) {
    int used = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::Format("{0}/{1}", used, 10));
        // The first number passes 9, 99 and so on as the run goes on, so the text grows by a digit
        // now and then.
        ++used;
    }
}
BENCHMARK(BM_FormatIntegers);

void BM_FormatTimer(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Platform::Format("{0:00}:{1:00}:{2:00}", 1, 2, 3));
}
BENCHMARK(BM_FormatTimer);

void BM_FormatFloatPatterns(benchmark::State& state) {
    float value = 1234.567f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::Format("{0:N2} {1,8:0.0} {2}", value, 2.5f * value, value));
        value += 0.25f;
    }
}
BENCHMARK(BM_FormatFloatPatterns);

void BM_AppendFormatReusedBuffer(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        // Emptied, not recreated: the string normally keeps its capacity, so later passes measure
        // formatting without a fresh allocation.
        out.clear();
        Platform::AppendFormat(out, "x{0} {1:F0}", 3, 1234.5);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AppendFormatReusedBuffer);

void BM_FloatToString(benchmark::State& state) {
    float value = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::ToString(value));
        value += 0.37f;
    }
}
BENCHMARK(BM_FloatToString);

}  // namespace
