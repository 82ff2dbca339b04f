// Frame time of a game-like frame: 3,000 coloured triangles of ring pieces under a camera and 50 UI elements
// (30 panels and buttons, 20 labels, one of them changing every frame). The budget is 16.6 ms.

#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Platform;
using namespace Platform::Render;

// Builds the scene once, before timing. The labels are laid out with the metrics of the renderer
// that will draw them, and they must stay last in the UI list, because DrawFrames overwrites the
// final item.
Frame GameLikeFrame(const IFontMetrics& metrics) {
    Frame frame;
    frame.background = Background::Vertical({0.1f, 0.2f, 0.6f}, {0.9f, 0.5f, 0.2f});
    CameraView camera;
    camera.position = {-1.33f, 9, -15};
    camera.rotation = Quaternion::Euler(43, 6.383f, 0.083f);
    camera.fieldOfView = 66.1f;
    frame.camera = camera;
    frame.light = DirectionalLight{{0.3f, -1, 0.5f}, Color::white(), 0.9f};
    // 40 pieces of 75 triangles: 10 rings of 4, 0.3 apart down the tower.
    const auto piece = std::make_shared<const Mesh>(Meshes::AnnularSectorPrism(0.5f, 2.2f, 86, 0.2f, 9));
    // All 40 pieces share one mesh and differ only in matrix and colour. Ring 2, for example, lies
    // 0.6 down and its pieces are turned by 34, 124, 214 and 304 degrees.
    for (int ring = 0; ring < 10; ++ring) {
        for (int i = 0; i < 4; ++i) {
            frame.meshes.push_back(
                {.mesh = piece,
                 .localToWorld = Matrix4x4::TRS({0, -0.3f * ring, 0}, Quaternion::Euler(0, 90.0f * i + 17.0f * ring, 0),
                                                Vector3::one()),
                 .color = Color::HSVToRGB(0.1f * i, 0.7f, 0.9f)});
        }
    }
    const auto rounded = Texture::RoundedRect(32, 32, 12);
    for (int i = 0; i < 30; ++i) {
        UiImage image;
        // Five columns 100 apart, rows 140 apart: i = 7 lands at x = 220, y = 200. The labels use
        // the same formula, so they cover the first 20 panels.
        image.rect = {20.0f + 100 * (i % 5), 60.0f + 140 * (i / 5), 90, 60};
        image.color = Color::HSVToRGB(i / 30.0f, 0.6f, 0.8f).WithAlpha(0.9f);
        image.texture = rounded;
        image.type = ImageType::Sliced;
        // Equal to the 12 given to RoundedRect, so that slicing keeps the rounded corners out of
        // the stretched middle.
        image.border = {12, 12, 12, 12};
        frame.ui.push_back(std::move(image));
    }
    for (int i = 0; i < 20; ++i) {
        frame.ui.push_back(LayoutText(metrics, "Label " + std::to_string(i), FontSpec{22}, Color::white(),
                                      {20.0f + 100 * (i % 5), 60.0f + 140 * (i / 5), 90, 60},
                                      TextAnchor::MiddleCenter));
    }
    return frame;
}

// The loop shared by the three frame benchmarks. It times the score's layout, the drawing and the
// presenting, but not the building of the scene.
void DrawFrames(benchmark::State& state, Renderer& renderer) {
    Frame frame = GameLikeFrame(renderer.fontMetrics());
    const Rect scoreRect{140, 860, 260, 60};
    int score = 0;
    for (auto _ : state) {
        // Replaces the last label in place, so the UI list stays at 50 items however long the run;
        // appending would make each frame dearer than the one before.
        frame.ui.back() =
            LayoutText(renderer.fontMetrics(), "Score " + std::to_string(++score), FontSpec{40, FontStyle::Bold},
                       Color::white(), scoreRect, TextAnchor::MiddleCenter);
        renderer.Draw(frame);
        renderer.Present();
    }
    state.SetLabel(renderer.backendName());
    state.counters["triangles"] = renderer.stats().sceneTriangles;
    state.counters["drawn"] = renderer.stats().trianglesDrawn;
    state.counters["ui"] = renderer.stats().uiItems;
    state.counters["calls"] = renderer.stats().drawCalls;
}

// The CPU side alone: projection, culling, sorting and UI geometry.
void BM_FrameHeadless(benchmark::State& state) {
    auto renderer = Renderer::CreateHeadless();
    DrawFrames(state, *renderer);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);

void BM_FrameSoftware(benchmark::State& state) {
    WindowOptions options;
    options.offscreen = true;
    auto renderer = Renderer::CreateWindow(options);
    DrawFrames(state, *renderer);
}
BENCHMARK(BM_FrameSoftware)->Unit(benchmark::kMillisecond);

// SDL's own choice of renderer on the display (run under xvfb-run -a without one).
void BM_FrameDisplay(benchmark::State& state) {
    // Reported as an error with its cause, and returned from before a window is created.
    if (!Renderer::HasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    WindowOptions options;
    // With vsync on, Present could wait for the screen, and the result would show the refresh
    // interval (about 16.7 ms at 60 Hz) instead of the frame's cost.
    options.vsync = false;
    auto renderer = Renderer::CreateWindow(options);
    DrawFrames(state, *renderer);
}
BENCHMARK(BM_FrameDisplay)->Unit(benchmark::kMillisecond);

}  // namespace
