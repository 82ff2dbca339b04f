// Promises beside std::promise/std::future and beside a plain shared_ptr + std::function state. Every benchmark
// reports its heap allocations per iteration ("allocs").

#include "core/AllocationCounter.h"
#include "promises/Promise.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace {

using namespace OrvaneFramework;

// The plain alternative: a shared state with a std::function list, chained by a new state per link.
struct SharedState {
    bool resolved = false;
    int value = 0;
    std::vector<std::function<void(int)>> done;

    static std::shared_ptr<SharedState> Create() { return std::make_shared<SharedState>(); }

    // A callback added after the state is resolved runs at once, inside this call. One added
    // earlier waits in the list for Resolve.
    void Done(std::function<void(int)> f) {
        if (resolved) {
            f(value);
        } else {
            done.push_back(std::move(f));
        }
    }
    // The value and the flag are set before the callbacks run. A callback that calls Done on this
    // same state is then run directly, rather than appended to the vector being iterated, which
    // could invalidate the loop.
    void Resolve(int v) {
        value = v;
        resolved = true;
        for (auto& f : done) f(v);
        // Dropping the callbacks also releases what they captured, including the reference to the
        // next state that Then stores in one.
        done.clear();
    }
    // The stored callback owns the next state, so a chain stays alive from its source even if the
    // caller drops the returned pointer. The value skips onSuccess, which takes no argument, and
    // is handed on unchanged.
    std::shared_ptr<SharedState> Then(std::function<void()> onSuccess) {
        auto next = Create();
        Done([next, onSuccess = std::move(onSuccess)](int v) {
            onSuccess();
            next->Resolve(v);
        });
        return next;
    }
};

// create + resolve + one callback

void BM_Promise_CreateResolveDone(benchmark::State& state) {
    int sum = 0;
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        auto p = Promise<int>::Create();
        p.Done([&sum](int v) { sum += v; });
        p.Resolve(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Promise_CreateResolveDone);

void BM_StdFuture_CreateResolveGet(benchmark::State& state) {
    int sum = 0;
    auto callback = [&sum](int v) { sum += v; };
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        std::promise<int> p;
        auto f = p.get_future();
        // Set before get on the same thread, so get returns without blocking. The callback is then
        // called by hand, as the future has no way to register one.
        p.set_value(1);
        callback(f.get());
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StdFuture_CreateResolveGet);

void BM_SharedState_CreateResolveDone(benchmark::State& state) {
    int sum = 0;
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        auto p = SharedState::Create();
        p->Done([&sum](int v) { sum += v; });
        p->Resolve(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SharedState_CreateResolveDone);

// The capture's size in bytes: up to 40 stay inside the callback, larger ones are boxed.
template <std::size_t Bytes>
void BM_Promise_CreateResolveDoneCapture(benchmark::State& state) {
    // The reference to sum is expected to take one pointer in the closure, so the payload fills
    // the rest: with 8-byte pointers, Bytes = 40 leaves 32 for the array. Its bytes are zero, so
    // each callback adds just v.
    std::array<char, Bytes - sizeof(int*)> payload{};
    int sum = 0;
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        auto p = Promise<int>::Create();
        p.Done([&sum, payload](int v) { sum += v + payload[0]; });
        p.Resolve(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Promise_CreateResolveDoneCapture<32>);
BENCHMARK(BM_Promise_CreateResolveDoneCapture<40>);
BENCHMARK(BM_Promise_CreateResolveDoneCapture<48>);

// a chain of 64 Then, built on a pending source and resolved from it

constexpr int kChain = 64;

void BM_Promise_Chain64(benchmark::State& state) {
    int links = 0;
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        auto source = Promise<>::Create();
        IPromise<> last = source;
        // Each pass hangs a link on the result of the one before, while source keeps the head, the
        // one promise resolved by hand. One iteration adds 64 to links.
        for (int i = 0; i < kChain; ++i) last = last.Then([&links] { ++links; });
        source.Resolve();
    }
    benchmark::DoNotOptimize(links);
}
BENCHMARK(BM_Promise_Chain64);

// std::future has no continuation: each link waits for the previous one and sets the next.
void BM_StdFuture_Chain64(benchmark::State& state) {
    int links = 0;
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        // One pair more than there are links: promise 0 is the source, and promise i + 1 is the
        // result of link i.
        std::array<std::promise<void>, kChain + 1> promises;
        std::array<std::future<void>, kChain + 1> futures;
        for (int i = 0; i <= kChain; ++i)
            futures[static_cast<std::size_t>(i)] = promises[static_cast<std::size_t>(i)].get_future();
        // With the source set first, each get in the loop finds its value ready, so this single
        // thread does not block.
        promises[0].set_value();
        for (std::size_t i = 0; i < kChain; ++i) {
            futures[i].get();
            ++links;
            promises[i + 1].set_value();
        }
        futures[kChain].get();
    }
    benchmark::DoNotOptimize(links);
}
BENCHMARK(BM_StdFuture_Chain64);

void BM_SharedState_Chain64(benchmark::State& state) {
    int links = 0;
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        auto source = SharedState::Create();
        auto last = source;
        for (int i = 0; i < kChain; ++i) last = last->Then([&links] { ++links; });
        // Each continuation resolves the next state from inside its own call, so the calls nest:
        // the 64th link runs within the 63 before it.
        source->Resolve(1);
    }
    benchmark::DoNotOptimize(links);
}
BENCHMARK(BM_SharedState_Chain64);

// All over 100 pending inputs, resolved one by one

constexpr int kAll = 100;

void BM_Promise_All100(benchmark::State& state) {
    // Created before the scope, so the vector's storage is not counted. Assigning new promises in
    // the loop replaces those of the previous iteration.
    std::vector<Promise<>> inputs(kAll);
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        for (auto& p : inputs) p = Promise<>::Create();
        auto all = Promise<>::All(inputs);
        for (const auto& p : inputs) p.Resolve();
        benchmark::DoNotOptimize(all.CurrentState());
    }
}
BENCHMARK(BM_Promise_All100);

void BM_StdFuture_All100(benchmark::State& state) {
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        // A std::promise can be set only once, so new ones are made per iteration. Both vectors
        // live inside the loop, and their storage counts in "allocs", unlike the input vectors of
        // the other two All benchmarks.
        std::vector<std::promise<void>> promises(kAll);
        std::vector<std::future<void>> futures;
        futures.reserve(kAll);
        for (auto& p : promises) futures.push_back(p.get_future());
        for (auto& p : promises) p.set_value();
        for (auto& f : futures) f.get();
    }
}
BENCHMARK(BM_StdFuture_All100);

void BM_SharedState_All100(benchmark::State& state) {
    std::vector<std::shared_ptr<SharedState>> inputs(kAll);
    Bench::AllocationScope allocations(state);
    for (auto _ : state) {
        for (auto& p : inputs) p = SharedState::Create();
        auto all = SharedState::Create();
        // One counter shared by the 100 callbacks. It falls from 100 to 0 as the inputs resolve,
        // and the callback that reaches 0 resolves the combined state, once. A plain int is enough
        // because everything runs on one thread.
        auto remaining = std::make_shared<int>(kAll);
        for (const auto& p : inputs) {
            p->Done([all, remaining](int) {
                if (--*remaining == 0) all->Resolve(0);
            });
        }
        for (const auto& p : inputs) p->Resolve(1);
        benchmark::DoNotOptimize(all->resolved);
    }
}
BENCHMARK(BM_SharedState_All100);

}  // namespace
