#include "core/data/BigNumber.h"
#include "core/data/BigNumberExtentions.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using OrvaneFramework::BigNumber;
using OrvaneFramework::BigNumberExtentions;
using Platform::BigInteger;

// BigNumber + BigNumber for operands of the given number of digits.
void BM_BigNumberAdd(benchmark::State& state) {
    const std::string digits(static_cast<std::size_t>(state.range(0)), '7');
    const BigNumber a(digits);
    BigNumber sum(1);
    for (auto _ : state) {
        sum = sum + a;
        benchmark::DoNotOptimize(sum.Value());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigNumberAdd)->Arg(9)->Arg(40)->Arg(400);

// Parsing a stored text on its first use, as a number loaded from a record is.
void BM_BigNumberParse(benchmark::State& state) {
    const std::string digits(static_cast<std::size_t>(state.range(0)), '7');
    for (auto _ : state) {
        BigNumber n(digits);
        benchmark::DoNotOptimize(n.Value());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigNumberParse)->Arg(9)->Arg(40);

// A value shown before: the cached text.
void BM_ToPrettyStringCached(benchmark::State& state) {
    const BigInteger value = BigInteger::Parse("1234567890123456789012345678901234567890");
    benchmark::DoNotOptimize(BigNumberExtentions::ToPrettyString(value));
    for (auto _ : state) benchmark::DoNotOptimize(BigNumberExtentions::ToPrettyString(value));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToPrettyStringCached);

// Values never shown before: formatting and filling the cache. The cache keeps every value for the run, so the
// iterations are fixed to bound its size.
void BM_ToPrettyStringFresh(benchmark::State& state) {
    BigInteger value = BigInteger::Parse("1234567890123456789012345678901234567890");
    for (auto _ : state) {
        value += 1;
        benchmark::DoNotOptimize(BigNumberExtentions::ToPrettyString(value));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToPrettyStringFresh)->Iterations(200000);

void BM_GetStringModifier(benchmark::State& state) {
    int groups = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BigNumberExtentions::GetStringModifier(groups));
        groups = groups == 40 ? 2 : groups + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringModifier);

}  // namespace
