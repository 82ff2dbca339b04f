// One frame of a promotion video decoded on the desktop: a 480 x 270 MPEG-4 clip (written by the benchmark itself)
// read frame after frame, each decoded with libavcodec and turned into RGBA pixels.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/render/Image.h"
#include "platform/video/VideoBackend.h"
#include "support/TestVideo.h"

namespace {

using namespace Platform;

constexpr int kFps = 30;
constexpr int kFrames = 300;

Color32 Moving(int frame, int x, int y) {
    return Color32(static_cast<std::uint8_t>(x + frame * 3), static_cast<std::uint8_t>(y * 2),
                   static_cast<std::uint8_t>((x ^ y) + frame), 255);
}

void BM_DecodeOneFrame(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / ("tower-bench-" + std::to_string(::getpid()) + ".mp4");
    Testing::WriteTestVideo(path.string(), 480, 270, kFrames, kFps, Moving);
    auto clip = Video::MakeFfmpegBackend()->Open(path.string());
    Render::Image frame;
    int index = 0;
    for (auto _ : state) {
        // Starting over costs a seek once per 300 frames.
        clip->FrameAt(static_cast<double>(index) / kFps, frame);
        index = (index + 1) % kFrames;
        benchmark::DoNotOptimize(frame.pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove(path);
}
BENCHMARK(BM_DecodeOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
