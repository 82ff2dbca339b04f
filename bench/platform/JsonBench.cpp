/*
 * Times turning nested progress objects into JSON text, reading that text back, and building a
 * JSON value from them. The input is made before each timed loop, so its cost stays out of the
 * figures.
 */
#include "platform/json/Json.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Step {
    bool rewardClaimed = false;
    int progress = 0;
};
// Boost.Describe reflects only the members named here, so a field added to the struct must be
// added to this list too, or code that relies on the description will not see it.
BOOST_DESCRIBE_STRUCT(Step, (), (rewardClaimed, progress))

struct Achievement {
    std::vector<Step> steps;
    int currentStep = 0;
    std::string id;
    float weight = 0;
};
BOOST_DESCRIBE_STRUCT(Achievement, (), (steps, currentStep, id, weight))

struct Progress {
    std::vector<Achievement> achievements;
};
BOOST_DESCRIBE_STRUCT(Progress, (), (achievements))

Progress MakeProgress(int count) {
    Progress progress;
    for (int i = 0; i < count; ++i) {
        Achievement a;
        // Three steps per achievement, the middle one varying: i = 7 gives it progress 21.
        a.steps = {{true, 10}, {false, 3 * i}, {false, 0}};
        a.currentStep = 1;
        a.id = "achievement_" + std::to_string(i);
        a.weight = 0.1f * static_cast<float>(i);
        progress.achievements.push_back(std::move(a));
    }
    return progress;
}

void BM_JsonWrite(benchmark::State& state) {
    const auto progress = MakeProgress(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = Platform::Json::ToJson(progress);
        // Summed over all iterations, so it is already the total that SetBytesProcessed takes; the
        // read benchmark multiplies one text's size by the iteration count instead.
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_JsonWrite)->Arg(10)->Arg(100);

void BM_JsonRead(benchmark::State& state) {
    const auto text = Platform::Json::ToJson(MakeProgress(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto progress = Platform::Json::FromJson<Progress>(text);
        benchmark::DoNotOptimize(progress);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonRead)->Arg(10)->Arg(100);

void BM_JsonToValue(benchmark::State& state) {
    const auto progress = MakeProgress(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto value = Platform::Json::ToValue(progress);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_JsonToValue)->Arg(100);

}  // namespace
