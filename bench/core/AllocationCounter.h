#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Bench {

// Heap allocations made through operator new since the program started (this binary replaces it).
std::uint64_t Allocations() noexcept;

// Reports the allocations made while the benchmark's loop ran, per iteration, as the counter "allocs".
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& state) : state_(state), start_(Allocations()) {}
    ~AllocationScope() {
        state_.counters["allocs"] =
            benchmark::Counter(static_cast<double>(Allocations() - start_), benchmark::Counter::kAvgIterations);
    }
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

}  // namespace Bench
