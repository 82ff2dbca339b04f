/*
 * Builds quest and achievement items from a few numbers and boots the application with the modules
 * the progress windows need. SetUp writes the texts and links the modules; StartWindows then
 * starts the run and hands the fixture's achievements and quests to the tracker; Open shows the
 * window over that tracker. The accessors look their module or window up in the running
 * application on each call, so they can be used only after the start.
 */
#include "ProgressWindowTestSupport.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/app/ModuleRegistry.h"
#include "core/services/LocalizationManager.h"
#include "core/services/NetworkManager.h"
#include "core/services/ResourcesManager.h"
#include "platform/engine/Time.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

namespace ProgressWindowTesting {

QuestItem Quest(const std::string& id, std::int32_t target, std::int32_t progress, std::int32_t reward) {
    QuestConfig config;
    config.id = id;
    config.titleKey = id + "_title";
    config.descriptionKey = id + "_desc";
    config.targetAmount = target;
    config.reward = reward;
    QuestData data;
    data.id = id;
    data.progress = progress;
    return {config, data, [] { return Promise<>::Resolved(); }};
}

AchievementItem Achievement(const std::string& id, std::vector<std::pair<std::int32_t, std::int32_t>> steps,
                            std::int32_t currentStep, std::int32_t progress) {
    AchievementConfig config;
    config.id = id;
    config.titleKey = id + "_title";
    config.descriptionKey = id + "_desc";
    // Drops whatever a default config may hold, as the rewards below are worked out from the size
    // of this list.
    config.steps.clear();
    // The reward is taken before the step is added: 10 for the first step, 20 for the second, 30
    // for the third.
    for (const auto& [start, target] : steps)
        config.steps.push_back({10 * static_cast<int>(config.steps.size() + 1), start, target});
    AchievementData data;
    data.id = id;
    data.currentStep = currentStep;
    // Steps before the current one are done at their full target, and the current one holds the
    // progress. With steps (0, 5) and (5, 10), current step 1 and progress 7, this gives {true, 5}
    // and {false, 7}. A current step equal to the number of steps marks all of them done and
    // leaves the progress unused.
    for (std::int32_t i = 0; i <= currentStep && i < static_cast<std::int32_t>(steps.size()); ++i) {
        data.steps.push_back({i < currentStep, i < currentStep ? steps[static_cast<std::size_t>(i)].second : progress});
    }
    return {config, data, [] { return Promise<>::Resolved(); }};
}

namespace {

// What the items of the tests are called, as the cached table of the localization module holds them.
constexpr std::string_view kTexts =
    "Key\tEnglish\n"
    "levels_title\tWin {0} levels\nlevels_desc\tBeat the tower level after level\n"
    "rings_title\tSmash {0} rings\nrings_desc\tHold to smash through the tower\n"
    "streak_title\tWin {0} in a row\nstreak_desc\tKeep your winning streak\n"
    "coins_title\tCollect {0} coins\ncoins_desc\tGrab the coins on the way down\n"
    "videos_title\tWatch {0} videos\nvideos_desc\tEarn Zindels for every video\n"
    "daily_title\tPlay {0} games today\ndaily_desc\tCome back every day\n"
    "perfect_title\tPerfect {0} levels\nperfect_desc\tNo hits, no second chances\n";

}  // namespace

void ProgressWindowTest::SetUp() {
    OfferWallTest::SetUp();
    // The temporary stream closes at the end of the statement, so the table is complete on disk
    // before a run starts.
    std::ofstream(folder / "localization.csv") << kTexts;
    links.Add<NetworkManager, INetworkManager>()
        .Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                      ModuleConfigLink("Configs/LocalizationConfig")))
        .Add<ResourcesManager, IResourcesManager>()
        .Add<TestSupport::ScriptedProgressTracker, IProgressTracker>()
        .Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                 BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
}

void ProgressWindowTest::StartWindows(const std::vector<std::pair<Offer, State>>& offers, std::function<void()> scene) {
    modules.wall = withWall;
    // Set up ahead of StartRun, because the wall fetches its offers during the start. Without the
    // wall there is no such fetch to answer.
    if (withWall) AnswerNext(Offers(offers));
    StartRun(std::move(scene));
    // The tracker exists only once the run has started. Later changes to the fixture's fields do
    // not reach it.
    Tracker().achievements = achievements;
    Tracker().quests = quests;
    Settle();
}

void ProgressWindowTest::Open() {
    windows().Show<ProgressTrackerWindow, IProgressTracker*>(&Tracker());
    Settle();
}

void ProgressWindowTest::AdvanceTo(float seconds) {
    while (Platform::Time::realtimeSinceStartup() < seconds) {
        // The last frame is cut short to land on the target: from 1.0 to 1.6 the frames are 0.25,
        // 0.25 and 0.1. A time already reached runs no frame.
        headless().Frame(std::min(0.25f, seconds - Platform::Time::realtimeSinceStartup()));
    }
}

IWindowsManager& ProgressWindowTest::windows() { return *App<>::Core()->WindowsManager(); }

ProgressTrackerWindow& ProgressWindowTest::Window() { return *windows().GetWindow<ProgressTrackerWindow>(); }

NotificationWindow& ProgressWindowTest::Toast() { return *windows().GetWindow<NotificationWindow>(); }

TestSupport::ScriptedProgressTracker& ProgressWindowTest::Tracker() {
    // Asked for by its concrete type, not by IProgressTracker, because the tests write its
    // scripted lists.
    auto* tracker = App<>::Core()->GetModule<TestSupport::ScriptedProgressTracker>();
    if (!tracker) throw std::logic_error("the application has no tracker");
    return *tracker;
}

Strings ProgressWindowTest::Stack() {
    Strings names;
    for (IWindow* window : windows().GetWindowStack())
        names.push_back(dynamic_cast<OrvaneFramework::Window*>(window)->ClassName());
    return names;
}

}  // namespace ProgressWindowTesting
