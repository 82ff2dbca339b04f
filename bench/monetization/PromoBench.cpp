// The recommended-games block's cache scan at its start, on the main thread: the SHA-1 of every file of the data
// folder, here 20 files of 2.5 MB (50 MB).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "monetization/promo/FilesUtility.h"

namespace {

namespace fs = std::filesystem;
using Plugins::RecommendedGamesBlock::Scripts::FilesUtility;

void BM_CacheScan(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("tower-bench-cache-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::mt19937 random(7);
    std::string bytes(2'500'000, '\0');
    for (int i = 0; i < 20; ++i) {
        for (char& c : bytes) c = static_cast<char>(random());
        std::ofstream(folder / ("video-" + std::to_string(i) + ".mp4"), std::ios::binary) << bytes;
    }
    for (auto _ : state) {
        auto files = FilesUtility::ReadCachedVideoFiles(folder.string());
        benchmark::DoNotOptimize(files.data());
    }
    state.SetBytesProcessed(state.iterations() * 20 * static_cast<std::int64_t>(bytes.size()));
    fs::remove_all(folder);
}
BENCHMARK(BM_CacheScan)->Unit(benchmark::kMillisecond);

}  // namespace
