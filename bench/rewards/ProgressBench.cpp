// What every progress sync computes over the local progress: the checksum (compact JSON, MD5, Base64), the total,
// and the decision against the backend's summary, for 100 quests and 100 achievements of three steps.

#include <benchmark/benchmark.h>

#include <string>

#include "rewards/progress/ProgressTracker.h"

namespace {

using KlemborSDK::ProgressTracker;

struct Progress {
    ProgressTracker::ProgressData data;
    ProgressTracker::QuestTable quests;

    Progress() {
        std::vector<OrvaneFramework::QuestConfig> configs;
        for (int i = 0; i < 100; ++i) {
            OrvaneFramework::QuestConfig config;
            config.id = "quest_" + std::to_string(i);
            config.targetAmount = 10 + i;
            configs.push_back(config);
            OrvaneFramework::QuestData quest = config.CreateQuest();
            quest.progress = i % 10;
            quest.completedTimesAmount = i % 3;
            quest.unlockTimestamp = i % 2 ? 1'704'067'200 + i : 0;
            data.quests.push_back(quest);

            OrvaneFramework::AchievementData achievement;
            achievement.id = "achievement_" + std::to_string(i);
            achievement.steps = {{true, 5}, {i % 2 == 0, 12}, {false, i}};
            achievement.currentStep = 2;
            data.achievements.push_back(achievement);
        }
        quests.Assign(configs);
    }
};

void BM_ProgressChecksum(benchmark::State& state) {
    const Progress progress;
    for (auto _ : state) benchmark::DoNotOptimize(progress.data.CalculateChecksum());
}
BENCHMARK(BM_ProgressChecksum)->Unit(benchmark::kMicrosecond);

void BM_ProgressTotal(benchmark::State& state) {
    const Progress progress;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgressTracker::CalculateTotalProgress(progress.data, progress.quests));
    }
}
BENCHMARK(BM_ProgressTotal)->Unit(benchmark::kMicrosecond);

// A summary's answer taken as a sync takes it: the local checksum and total, then the decision.
void BM_ProgressSyncDecision(benchmark::State& state) {
    const Progress progress;
    const ProgressTracker::GetSummaryResponse cloud{1234, "another checksum========"};
    for (auto _ : state) {
        const std::string checksum = progress.data.CalculateChecksum();
        const std::int32_t total = ProgressTracker::CalculateTotalProgress(progress.data, progress.quests);
        benchmark::DoNotOptimize(ProgressTracker::DecideSync(checksum, total, cloud));
    }
}
BENCHMARK(BM_ProgressSyncDecision)->Unit(benchmark::kMicrosecond);

}  // namespace
