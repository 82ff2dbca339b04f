// A board's table of 100 rows filled from the backend's answer: the answer read into its record, and each row taken
// from the board's pool and filled (position, name, the score unpacked, the profile without an avatar address).
// The client answers inside the call, so what is measured is the board's own work.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cloud/PlayfabLeaderboard.h"
#include "platform/backend/Backend.h"
#include "support/ScriptedBackend.h"

namespace {

using namespace OrvaneFramework;
using Platform::Backend::Backend;
using Platform::Testing::ScriptedBackend;

boost::json::object Table(int rows) {
    boost::json::array board;
    for (int i = 0; i < rows; ++i) {
        const std::string id = "player-" + std::to_string(i);
        board.push_back(boost::json::object{{"Position", i},
                                            {"PlayFabId", id},
                                            {"DisplayName", "Player " + std::to_string(i)},
                                            {"StatValue", 9000 - i},
                                            {"Profile", {{"PlayerId", id}, {"DisplayName", "Player"}}}});
    }
    return {{"Leaderboard", std::move(board)}};
}

void BM_FillingATableFromAnAnswer(benchmark::State& state) {
    auto backend = std::make_shared<ScriptedBackend>();
    backend->delivery = ScriptedBackend::Delivery::Inline;
    backend->Answer("LoginWithCustomID", ScriptedBackend::LoginAnswer("P1"));
    backend->LoginWithCustomID({.CustomId = "bench"}, {}, {});
    backend->SetDefault("GetLeaderboard", Table(static_cast<int>(state.range(0))));
    Backend::SetClient(backend);

    PlayfabLeaderboardConfig config;
    config.id = "best";
    const auto board = std::make_shared<PlayfabLeaderboard>(config, [] { return BigNumber(0); });
    std::size_t rows = 0;
    for (auto _ : state) {
        board->FetchEntries(false).Done(
            [&](const std::vector<ILeaderboard::Entry>& entries) { rows += entries.size(); });
    }
    benchmark::DoNotOptimize(rows);
    state.SetItemsProcessed(static_cast<std::int64_t>(rows));
    Backend::SetClient(nullptr);
}
BENCHMARK(BM_FillingATableFromAnAnswer)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
