// Binding the progress window's lists: 100 offers into the offers tab (emptied first, as each opening of the tab
// does) and 100 quests into the quests tab, with the game's window and row templates, the real offer wall, server
// clock and localization, and a scripted tracker. Counter: microseconds per row.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include "core/BenchApp.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/NetworkManager.h"
#include "core/services/ResourcesManager.h"
#include "core/services/ServerTimeManager.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "rewards/offerwall/KlemborOfferWall.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/progress/QuestView.h"
#include "support/ScriptedCloudScript.h"
#include "support/ScriptedProgressTracker.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

TOWER_MODULE(TestSupport::ScriptedCloudScript, OrvaneFramework::ICloudScriptManager)
TOWER_MODULE(TestSupport::ScriptedProgressTracker, OrvaneFramework::IProgressTracker)

namespace {

using namespace OrvaneFramework;
using KlemborSDK::ProgressTrackerWindow;

constexpr int kRows = 100;
// In seconds. The offers' start times and the quests' unlock times are offsets from it, and
// Options() multiplies it by 1000 for the fake device clock, so the data and the clock agree on
// every run.
constexpr std::int64_t kNow = 1'704'067'200;

// 100 offers in each of the states a row shows: available, in progress with a countdown, expired, to claim, rewarded.
std::string OffersAnswer() {
    boost::json::array offers;
    for (int i = 0; i < kRows; ++i) {
        const std::string id = "offer_" + std::to_string(i);
        // Twenty rows fall to each state, numbered 0 to 4 in the order given above.
        const int state = i % 5;
        OfferData offer;
        offer.config = {"Game " + std::to_string(i), id, "T" + std::to_string(i), 24, 10 + i, "",
                        "https://example.com/" + id, "Install and play"};
        // Values go in by position. State 0 has no start time; states 1, 3 and 4 started 600 s
        // ago; state 2 started 90,000 s ago, which is 25 hours and so past the 24 in its config.
        // The first flag is set for states 3 and 4, the second for state 4 alone.
        offer.data = {id, offer.config.titleId, state >= 3, state == 4, state == 0 ? 0 : kNow - (state == 2 ? 90'000 : 600),
                      false};
        offers.push_back(Platform::Json::ToValue(offer));
    }
    return Platform::Json::ToJson(boost::json::value{{"offers", std::move(offers)}});
}

// 100 quests: under way, completed and cooling down in turn.
std::vector<QuestItem> Quests() {
    std::vector<QuestItem> quests;
    for (int i = 0; i < kRows; ++i) {
        QuestConfig config;
        config.id = "quest_" + std::to_string(i);
        config.titleKey = "generic_error";
        config.descriptionKey = "generic_error";
        config.targetAmount = 10;
        config.reward = 5 + i;
        QuestData data;
        data.id = config.id;
        // Runs from 0 to 10 against a target of 10, so i = 10 and i = 21 are complete. i = 32 is
        // complete and, as 32 % 3 is 2, also has an unlock time an hour ahead.
        data.progress = i % 11;
        if (i % 3 == 2) data.unlockTimestamp = kNow + 3600;
        // The callback returns a promise that is already resolved, so nothing has to be answered
        // later.
        quests.push_back({config, data, [] { return Promise<>::Resolved(); }});
    }
    return quests;
}

// Brings up an engine and an app with the progress window open and filled, ready for a benchmark
// to bind its rows again. The engine is held by reference and ended by the destructor. The logger
// and factory are members, so they still exist while the destructor's body takes the app down.
struct Window {
    Platform::Engine& engine;
    Bench::SilentLogger logger;
    Bench::LinkFactory factory;
    ProgressTrackerWindow* window = nullptr;
    TestSupport::ScriptedProgressTracker* tracker = nullptr;

    // Static because it runs in the constructor's initializer list, before any member has been set
    // up.
    static Platform::EngineOptions Options() {
        Platform::EngineOptions options;
        options.dataFolder = std::filesystem::temp_directory_path() / "tower-progress-rows-bench";
        options.deviceClock = std::make_shared<Platform::FakeDeviceClock>(kNow * 1000);
        return options;
    }

    Window() : engine(Platform::Engine::Reset(Options())) {
        engine.Boot();
        App<>::ResetStatics();
        // Most modules need only a class and its interface. Localization and the windows manager
        // go in as explicit links, since they also carry a config path and a template path.
        factory.Add<CoroutineTimer, ITimer>()
            .Add<JsonSerializator, ISerializator>()
            .Add<ServerTimeManager, IServerTime>()
            .Add<TestSupport::ScriptedCloudScript, ICloudScriptManager>()
            .Add<NetworkManager, INetworkManager>()
            .Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                          ModuleConfigLink("Configs/LocalizationConfig")))
            .Add<ResourcesManager, IResourcesManager>()
            .Add<TestSupport::ScriptedProgressTracker, IProgressTracker>()
            .Add<KlemborSDK::KlemborOfferWall, ICustomOfferWall>()
            .Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                     BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
        Bench::BenchApp::Create(nullptr, logger, factory, false);
        // Four frames of 0.25 give the modules one simulated second before they are used.
        for (int frame = 0; frame < 4; ++frame) engine.Frame(0.25f);
        auto& app = Bench::BenchApp::Main();
        // Looked up by interface, then cast to the scripted class to reach Answer. The answer and
        // the tracker's quests are put in place before the fetch and the Show that follow.
        dynamic_cast<TestSupport::ScriptedCloudScript*>(app.GetModule<ICloudScriptManager>())->Answer(OffersAnswer());
        tracker = app.GetModule<TestSupport::ScriptedProgressTracker>();
        tracker->quests = Quests();
        app.GetModule<ICustomOfferWall>()->FetchOffersData();
        app.WindowsManager()->Show<ProgressTrackerWindow, IProgressTracker*>(tracker);
        // Two more simulated seconds for the fetch and the window to settle; only then is the
        // window looked up.
        for (int frame = 0; frame < 8; ++frame) engine.Frame(0.25f);
        window = app.WindowsManager()->GetWindow<ProgressTrackerWindow>();
    }
    ~Window() {
        // The app goes first, while the engine its objects live in is still there.
        App<>::ResetStatics();
        Platform::Engine::Shutdown();
    }
};

void PerRow(benchmark::State& state, double seconds) {
    // For example, 0.05 s over 250 iterations is 50,000 us for 25,000 rows, or 2 us per row.
    state.counters["us/row"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kRows);
}

void BM_BindOfferRows(benchmark::State& state) {
    Window bench;
    ICustomOfferWall* wall = Bench::BenchApp::Main().GetModule<ICustomOfferWall>();
    ElementSet* list = bench.window->offerWallPanel->ElementSet();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Inside the timed part, so every pass pays for emptying the list and binding into an
        // empty one.
        list->Clear();
        list->SetUp<KlemborSDK::OfferView>(wall->GetOffers());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The counter divides by kRows whatever was bound, so a short list would look fast; here it
    // fails the run instead.
    if (list->GetActiveElements<KlemborSDK::OfferView>().size() != kRows) state.SkipWithError("rows missing");
    PerRow(state, seconds);
}
BENCHMARK(BM_BindOfferRows)->Unit(benchmark::kMicrosecond);

void BM_BindQuestRows(benchmark::State& state) {
    Window bench;
    ElementSet* list = bench.window->questsPanel->ElementSet();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // No Clear here: from the second pass on, the list still holds the rows of the pass
        // before, so this figure and the offers' one measure different work.
        list->SetUp<KlemborSDK::QuestView>(bench.tracker->quests);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (list->GetActiveElements<KlemborSDK::QuestView>().size() != kRows) state.SkipWithError("rows missing");
    PerRow(state, seconds);
}
BENCHMARK(BM_BindQuestRows)->Unit(benchmark::kMicrosecond);

}  // namespace
