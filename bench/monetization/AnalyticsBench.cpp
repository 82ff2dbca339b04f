// One advert event (a rewarded advert that paid out, after the first) through the analytics hub and its four
// adapters into the events file: the frame's share, which hands the two SDK events to the writer, and the whole
// way, waiting until they are in the file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/app/App.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IAnalyticsManager.h"
#include "monetization/analytics/AnalyticsHub.h"
#include "monetization/analytics/AnalyticsHubTemplate.h"
#include "platform/analytics/Events.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/ScriptedAdsManager.h"

TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)

namespace {

using namespace OrvaneFramework;

class BenchApp : public App<BenchApp> {};

struct Fixture {
    Fixture() {
        Platform::Debug::SetStderrEnabled(false);
        folder = std::filesystem::temp_directory_path() / ("tower-analytics-bench-" + std::to_string(::getpid()));
        Platform::EngineOptions options;
        options.dataFolder = folder;
        Platform::Engine::Reset(std::move(options)).Boot();
        events = std::make_shared<Platform::Analytics::EventsFile>(
            Platform::Analytics::EventsFileOptions{.path = folder / Platform::Analytics::EventsFile::kFileName});
        Platform::Analytics::Events::SetSink(events);
        factory.Add<TestSupport::ScriptedAdsManager, IAdsManager>();
        factory.Add(ModuleLink::Create<IAnalyticsManager>(ModuleRegistry::Class<AnalyticsHub>(),
                                                          BehaviourModuleLink(std::string(AnalyticsHubTemplatePath))));
        BenchApp::Create(nullptr, logger, factory, false);
        // The dispatcher learns the main thread, so that advert events are handled where they are raised.
        Platform::Engine::Instance().Frame(1.0f / 60);
        Platform::PlayerPrefs::SetInt(AnalyticsHub::WATCHED_AD, 1);
        ads = dynamic_cast<TestSupport::ScriptedAdsManager*>(BenchApp::Main().GetModule<IAdsManager>());
    }
    ~Fixture() {
        App<>::ResetStatics();
        Platform::Engine::Shutdown();
        Platform::Analytics::Events::SetSink(nullptr);
        events.reset();
        std::filesystem::remove_all(folder);
        Platform::Debug::SetStderrEnabled(true);
    }

    std::filesystem::path folder;
    std::shared_ptr<Platform::Analytics::EventsFile> events;
    TestSupport::SilentLogger logger;
    TestSupport::ListModuleFactory factory;
    TestSupport::ScriptedAdsManager* ads = nullptr;
};

void BM_RewardedSuccessThroughTheHub(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) fixture.ads->rewardedSuccessfully.Invoke("fortune_wheel");
    fixture.events->Flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewardedSuccessThroughTheHub)->Unit(benchmark::kMicrosecond);

void BM_RewardedSuccessThroughTheHubIntoTheFile(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.ads->rewardedSuccessfully.Invoke("fortune_wheel");
        fixture.events->Flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewardedSuccessThroughTheHubIntoTheFile)->Unit(benchmark::kMicrosecond);

}  // namespace
