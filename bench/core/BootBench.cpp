// The start-up of an application whose manifest names 50 trivial modules, each depending on up to three modules
// listed after it (a random graph without cycles), from Create to ModulesInitialized.

#include "core/AllocationCounter.h"
#include "core/BenchApp.h"
#include "core/app/App.h"
#include "core/app/ModuleRegistry.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace OrvaneFramework;

constexpr int kModules = 50;

// For each module, the indices of the modules it depends on.
std::array<std::vector<int>, kModules>& Graph() {
    // Built on the first call and kept for the whole run. The generator's seed is fixed, so
    // repeated runs of one build boot the same graph.
    static std::array<std::vector<int>, kModules> graph = [] {
        std::array<std::vector<int>, kModules> made;
        std::mt19937 random(7);
        // The last module is left out because nothing comes after it: for i = 49 the range would
        // run from 50 to 49. Repeated draws are kept, so module 48, which can draw nothing but 49,
        // may list it up to three times.
        for (int i = 0; i < kModules - 1; ++i) {
            const int count = std::uniform_int_distribution<int>(0, 3)(random);
            for (int k = 0; k < count; ++k)
                made[i].push_back(std::uniform_int_distribution<int>(i + 1, kModules - 1)(random));
        }
        return made;
    }();
    return graph;
}

template <int N>
class ITrivial : public virtual IModule {};

// Declared ahead because Trivial's GetDependencies needs it, while its definition goes through
// RegisterAll, which instantiates Trivial.
const ModuleInterfaceType* InterfaceAt(int index);

template <int N>
class Trivial : public Module, public virtual ITrivial<N> {
public:
    std::vector<const ModuleLink*> GetDependencies() override {
        std::vector<const ModuleLink*> links;
        for (const int index : Graph()[N]) links.push_back(app()->GetModuleLink(*InterfaceAt(index)));
        return links;
    }
};

// Both pack expansions go from 0 upwards, so position i of the result holds the interface of
// module i, which is what the indices in Graph() refer to.
template <int... N>
std::array<const ModuleInterfaceType*, kModules> RegisterAll(std::integer_sequence<int, N...>) {
    (ModuleRegistry::Register<Trivial<N>, ITrivial<N>>(), ...);
    return {&ModuleRegistry::Interface<ITrivial<N>>()...};
}

const std::array<const ModuleInterfaceType*, kModules>& Interfaces() {
    static const auto interfaces = RegisterAll(std::make_integer_sequence<int, kModules>());
    return interfaces;
}

const ModuleInterfaceType* InterfaceAt(int index) { return Interfaces()[static_cast<std::size_t>(index)]; }

// One link per module, each naming the class that serves its interface.
void AddLinks(Bench::LinkFactory& manifest) {
    for (int i = 0; i < kModules; ++i) {
        const ModuleInterfaceType& interface = *InterfaceAt(i);
        const ModuleClassType* serving = nullptr;
        for (const ModuleClassType* type : ModuleRegistry::Classes()) {
            if (type->Implements(interface)) {
                serving = type;
                break;
            }
        }
        manifest.Add(ModuleLink(serving, interface));
    }
}

void BM_BootFiftyModules(benchmark::State& state) {
    Platform::Engine::Reset();
    // The first call registers the classes. It has to come before AddLinks searches them, and here
    // its cost stays out of the measured loop.
    Interfaces();
    Bench::LinkFactory manifest;
    AddLinks(manifest);
    Bench::SilentLogger logger;
    {
        // Opened after the manifest and logger are set up and closed before the shutdown below, so
        // the counter covers the loop alone.
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            // This runs inside the timed loop, so its cost counts towards each boot's time and
            // allocations.
            App<>::ResetStatics();
            const auto ready = Bench::BenchApp::Create(nullptr, logger, manifest, false);
            if (App<>::State() != AppState::ModulesInitialized ||
                Bench::BenchApp::Main().Modules().size() != kModules) {
                state.SkipWithError("the application did not become ready");
                break;
            }
            benchmark::DoNotOptimize(ready);
        }
    }
    App<>::ResetStatics();
    Platform::Engine::Shutdown();
}
BENCHMARK(BM_BootFiftyModules)->Unit(benchmark::kMicrosecond);

}  // namespace
