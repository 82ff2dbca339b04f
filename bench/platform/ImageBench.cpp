// Downloaded pictures, decoded on the HTTP worker: one of the largest size accepted (2048 x 2048, a compressed
// gradient), and one that declares 8192 x 8192 pixels, which is refused before any pixel memory is taken.

#include "platform/net/Image.h"
#include "platform/net/TestImages.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Platform::Net;

std::vector<std::uint8_t> Gradient(int side) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>((i / 3) % side * 255 / side + i % 3);
    return TestImages::Png(side, side, 3, rgb);
}

void BM_DecodePictureOfTheLargestSize(benchmark::State& state) {
    const auto png = Gradient(2048);
    for (auto _ : state) {
        auto image = DecodeImage(png);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2048 * 2048);
}
BENCHMARK(BM_DecodePictureOfTheLargestSize)->Unit(benchmark::kMillisecond);

void BM_RefuseAnOversizedPicture(benchmark::State& state) {
    const auto png = TestImages::StoredPng(8192, 8192);
    for (auto _ : state) {
        auto image = DecodeImage(png);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RefuseAnOversizedPicture);

}  // namespace
