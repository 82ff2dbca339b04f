// The windows manager's queue under load: 1,000 requests (a show and then a hide of each of five pop-ups, in
// turn) queued at once and run at 60 frames a second until the manager is idle, with the default half-second
// animation and with none. Counters: frames per request, and microseconds per frame (the whole engine frame: the
// manager's update, its animation steps and the canvases of its windows).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/app/Module.h"
#include "core/app/ModuleFactory.h"
#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/IResourcesManager.h"
#include "core/services/ResourcesManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Image.h"
#include "support/Loggers.h"
#include "ui/windows/WindowTemplate.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

namespace {

using namespace OrvaneFramework;

constexpr int kRequests = 1000;
constexpr int kPopUps = 5;
constexpr float kFrame = 1.0f / 60;

// Each N gives a distinct type, so GetWindow and the template registration can tell the five
// pop-ups apart.
template <int N>
class BenchPopUp : public Window {};

using QuietLogger = TestSupport::SilentLogger;

class BenchApp : public App<BenchApp> {};

class BenchFactory : public IModuleFactory {
public:
    BenchFactory()
        : links_{ModuleLink::Create<IResourcesManager>(ModuleRegistry::Class<ResourcesManager>()),
                 ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                     BehaviourModuleLink("BenchModules/WindowsManager"))} {}
    MadeModule CreateModule(const ModuleLink& link) override { return link.CreateModule(); }
    // The pointers lead into this factory's own array, so they are valid only while the factory
    // lives.
    std::vector<const ModuleLink*> GetModuleLinks() override { return {&links_[0], &links_[1]}; }

private:
    ModuleLink links_[2];
};

template <int N>
void RegisterPopUp() {
    // A static in a function template exists once per N, so each pop-up is registered a single
    // time even though the benchmark function runs again for every argument.
    static const auto registered =
        RegisterWindowTemplate<BenchPopUp<N>>("BenchWindows/PopUp" + std::to_string(N), [](BenchPopUp<N>& window) {
            window.RectTransform()->SetSizeDelta({600, 400});
            window.gameObject()->template AddComponent<Platform::Image>();
        });
    (void)registered;
}

void RegisterTemplates(float duration) {
    RegisterPopUp<0>();
    RegisterPopUp<1>();
    RegisterPopUp<2>();
    RegisterPopUp<3>();
    RegisterPopUp<4>();
    // The manager's template is registered only on the first call, but its builder reads this
    // static each time it runs. The second run therefore gets its own duration; a value captured
    // at registration would stay at the first run's.
    static float animationDuration = 0;
    animationDuration = duration;
    static const auto manager =
        Platform::Resources::RegisterTemplate("BenchModules/WindowsManager", [](Platform::GameObject& root) {
            WindowsManager& made = BuildWindowsManager(root);
            made.windowsResourcesFolder = "BenchWindows";
            made.animationDuration = animationDuration;
        });
    (void)manager;
}

void BM_WindowsQueue(benchmark::State& state) {
    // The argument is in milliseconds and the manager's duration in seconds: 500 becomes 0.5.
    RegisterTemplates(static_cast<float>(state.range(0)) / 1000);
    Platform::Engine& engine = Platform::Engine::Reset();
    engine.Boot();
    App<>::ResetStatics();
    QuietLogger logger;
    BenchFactory factory;
    BenchApp::Create(nullptr, logger, factory, false);
    auto* manager = dynamic_cast<WindowsManager*>(BenchApp::Main().WindowsManager());
    std::vector<IWindow*> popUps = {manager->GetWindow<BenchPopUp<0>>(), manager->GetWindow<BenchPopUp<1>>(),
                                    manager->GetWindow<BenchPopUp<2>>(), manager->GetWindow<BenchPopUp<3>>(),
                                    manager->GetWindow<BenchPopUp<4>>()};
    // One frame runs before the timed loop, so its cost enters neither counter.
    engine.Frame(kFrame);

    long frames = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            // Dividing by 2 first gives a show and its hide the same window: requests 0 and 1 go
            // to pop-up 0, 8 and 9 to pop-up 4, 10 and 11 back to pop-up 0. The 1,000 requests
            // make 100 rounds.
            IWindow* window = popUps[static_cast<std::size_t>(i / 2 % kPopUps)];
            if (i % 2 == 0) {
                window->Show();
            } else {
                window->Hide();
            }
        }
        // Queued behind them all: its sequence is read once every request before it has run.
        bool done = false;
        // The callback holds a reference to a local of this iteration, which is sound because the
        // loop below cannot end before the callback has set it.
        manager->SetStack([&done] {
            done = true;
            return std::vector<IWindow*>{};
        });
        // Both conditions are needed: the flag alone could end the loop during an animation, and
        // an idle moment alone would not prove that the queue had been read to its end.
        while (!done || manager->IsShowingAnimation()) {
            // Only the engine's frame is measured here, so the time spent queueing requests counts
            // in the benchmark's own result but not in us/frame.
            const auto start = std::chrono::steady_clock::now();
            engine.Frame(kFrame);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
    }
    // Frames add up over all iterations, so the requests must too: 3 iterations divide by 3,000.
    const double requests = static_cast<double>(kRequests) * static_cast<double>(state.iterations());
    state.counters["frames/request"] = static_cast<double>(frames) / requests;
    state.counters["us/frame"] = frameSeconds * 1e6 / static_cast<double>(frames);

    // The app's statics are reset while the engine and the local logger and factory it was created
    // with still exist.
    App<>::ResetStatics();
    Platform::Engine::Shutdown();
}
// The animation's duration in milliseconds.
BENCHMARK(BM_WindowsQueue)->Arg(500)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
