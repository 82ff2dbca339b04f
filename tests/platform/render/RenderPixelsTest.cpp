// Frames drawn by SDL's software renderer on its offscreen driver, read back and checked pixel by pixel.

#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace Platform::Render {
namespace {

constexpr PixelSize kScreen{540, 960};

std::unique_ptr<Renderer> Offscreen(PixelSize size = kScreen) {
    WindowOptions options;
    options.size = size;
    options.offscreen = true;
    return Renderer::CreateWindow(options);
}

::testing::AssertionResult Near(Color32 actual, Color expected, int tolerance = 4) {
    const Color32 e = expected;
    const int d[] = {actual.r - e.r, actual.g - e.g, actual.b - e.b};
    for (const int v : d) {
        if (std::abs(v) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel " << Color(actual).ToString() << " is not " << expected.ToString();
        }
    }
    return ::testing::AssertionSuccess();
}

Color32 At(const Image& image, Vector2 screenPoint) {
    return image.GetPixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
}

// Pixels inside the rectangle close to the colour.
int CountNear(const Image& image, const Rect& rect, Color color) {
    int count = 0;
    for (int y = static_cast<int>(rect.yMin()); y < static_cast<int>(rect.yMax()); ++y) {
        for (int x = static_cast<int>(rect.xMin()); x < static_cast<int>(rect.xMax()); ++x) {
            if (Near(image.GetPixel(x, y), color, 24)) ++count;
        }
    }
    return count;
}

// The game's view: a background gradient, a ring of pieces under a tilted camera and a lit top face, a
// panel with a label and a button, and a clipped strip like a scroll view's content.
struct FixtureScene {
    const Color bottom{0.10f, 0.20f, 0.60f};
    const Color top{0.90f, 0.50f, 0.20f};
    const Color pieceColors[4] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}, {0.95f, 0.85f, 0.1f}, {0.3f, 0.4f, 0.9f}};
    const Vector3 nearPieceCentre{0, 0, -1.35f};
    const Rect panel{40, 40, 460, 220};
    const Rect label{60, 180, 420, 60};
    const Rect button{170, 60, 200, 80};
    const Rect scrollView{300, 700, 100, 100};
    const Color strip{1, 0, 0};
    Frame frame;

    explicit FixtureScene(const IFontMetrics& metrics) {
        frame.clearColor = Color::black();
        frame.background = Background::Vertical(bottom, top);
        CameraView camera;
        camera.position = {0, 4, -9};
        camera.rotation = Quaternion::Euler(25, 0, 0);
        frame.camera = camera;
        frame.light = DirectionalLight{{0.2f, -1, 0.4f}, Color::white(), 0.8f};
        frame.ambientLight = {0.3f, 0.3f, 0.3f, 1};
        const auto piece = std::make_shared<const Mesh>(Meshes::AnnularSectorPrism(0.5f, 2.2f, 86, 0.2f));
        for (int i = 0; i < 4; ++i) {
            // Piece 2 points at the camera (yaw 180).
            frame.meshes.push_back({.mesh = piece,
                                    .localToWorld = Matrix4x4::Rotate(Quaternion::Euler(0, 90.0f * i, 0)),
                                    .color = pieceColors[i]});
        }

        const auto rounded = Texture::RoundedRect(32, 32, 12);
        UiImage panelImage;
        panelImage.rect = panel;
        panelImage.color = {0.15f, 0.15f, 0.15f, 1};
        panelImage.texture = rounded;
        panelImage.type = ImageType::Sliced;
        panelImage.border = {12, 12, 12, 12};
        frame.ui.push_back(panelImage);
        frame.ui.push_back(LayoutText(metrics, "Score 42", FontSpec{36, FontStyle::Bold}, Color::white(), label,
                                      TextAnchor::MiddleCenter));
        UiImage buttonImage = panelImage;
        buttonImage.rect = button;
        buttonImage.color = {0.1f, 0.6f, 0.2f, 1};
        frame.ui.push_back(buttonImage);
        frame.ui.push_back(LayoutText(metrics, "Play", FontSpec{28}, Color::white(), button, TextAnchor::MiddleCenter));

        UiImage content;
        content.rect = {300, 720, 400, 60};
        content.color = strip;
        content.clip = scrollView;
        frame.ui.push_back(content);
        UiText clippedText = LayoutText(metrics, "WWWWWWWWWWWWWWWWWW", FontSpec{30}, Color::white(),
                                        Rect{300, 800, 400, 40}, TextAnchor::MiddleLeft, false);
        clippedText.clip = Rect{300, 800, 100, 40};
        frame.ui.push_back(clippedText);
    }

    // The ring colour lit from above: ambient plus the light's share on an upward face.
    Color LitTop(Color base) const {
        const float lambert = Vector3::Dot(Vector3::up(), -frame.light->direction.normalized());
        const float light = frame.ambientLight.r + frame.light->intensity * lambert;
        return {base.r * light, base.g * light, base.b * light, 1};
    }
};

TEST(RenderPixelsTest, FixtureSceneToPng) {
    auto renderer = Offscreen();
    EXPECT_EQ(renderer->backendName(), "software");
    ASSERT_EQ(renderer->screenSize(), kScreen);
    const FixtureScene scene(renderer->fontMetrics());
    renderer->Draw(scene.frame);
    const std::string path = std::string(TOWER_TEST_BINARY_DIR) + "/render-fixture.png";
    WritePng(renderer->ReadPixels(), path);
    renderer->Present();
    const Image image = ReadPng(path);
    ASSERT_EQ(image.size(), kScreen);

    EXPECT_TRUE(Near(image.GetPixel(2, kScreen.height - 1), scene.top));
    EXPECT_TRUE(Near(image.GetPixel(2, 0), scene.bottom));
    EXPECT_TRUE(
        Near(image.GetPixel(kScreen.width - 3, kScreen.height / 2), Color::Lerp(scene.bottom, scene.top, 0.5f)));

    const Vector3 centre = scene.frame.camera->WorldToScreenPoint(scene.nearPieceCentre, kScreen);
    EXPECT_TRUE(Near(At(image, Vector2(centre)), scene.LitTop(scene.pieceColors[2])));
    // Near the gap to the next piece, whose end face shows through the gap behind it, the near piece's top
    // face still covers what lies behind it.
    int covered = 0;
    int points = 0;
    for (float radius = 0.6f; radius < 2.1f; radius += 0.05f) {
        for (float degrees = 140; degrees <= 220; degrees += 1) {
            const float yaw = degrees * Mathf::Deg2Rad;
            const Vector3 onTop{radius * std::sin(yaw), 0, radius * std::cos(yaw)};
            const Vector3 p = scene.frame.camera->WorldToScreenPoint(onTop, kScreen);
            covered += Near(At(image, Vector2(p)), scene.LitTop(scene.pieceColors[2]), 8) ? 1 : 0;
            ++points;
        }
    }
    EXPECT_EQ(covered, points);

    // The label's glyphs are white on the dark panel; the panel's rounded corner shows the background.
    EXPECT_GT(CountNear(image, scene.label, Color::white()), 300);
    EXPECT_TRUE(Near(image.GetPixel(41, 41), scene.bottom, 12));
    EXPECT_TRUE(Near(image.GetPixel(60, 150), {0.15f, 0.15f, 0.15f}));
    EXPECT_GT(CountNear(image, scene.button, Color::white()), 100);

    // Inside the clipped view its content shows; to its right nothing of it does.
    EXPECT_EQ(CountNear(image, {300, 720, 100, 60}, scene.strip), 100 * 60);
    EXPECT_EQ(CountNear(image, {400, 700, 140, 140}, scene.strip), 0);
    EXPECT_GT(CountNear(image, {300, 800, 100, 40}, Color::white()), 200);
    EXPECT_EQ(CountNear(image, {400, 800, 140, 40}, Color::white()), 0);
}

TEST(RenderPixelsTest, NearerTrianglesCoverFartherOnes) {
    auto renderer = Offscreen({100, 100});
    Frame frame;
    frame.camera = CameraView{.position = {0, 0, -5}};
    const auto box = std::make_shared<const Mesh>(Meshes::Box());
    // Handed in nearest first: drawing in that order would hide the near box.
    frame.meshes.push_back({.mesh = box, .color = Color::red(), .lit = false});
    frame.meshes.push_back(
        {.mesh = box, .localToWorld = Matrix4x4::TRS({0, 0, 3}, {}, {4, 4, 1}), .color = Color::blue(), .lit = false});
    renderer->Draw(frame);
    const Image image = renderer->ReadPixels();
    EXPECT_TRUE(Near(image.GetPixel(50, 50), Color::red()));
    EXPECT_TRUE(Near(image.GetPixel(50, 68), Color::blue()));
}

TEST(RenderPixelsTest, UiImagesFillRotateSliceAndGrey) {
    struct Case {
        const char* name;
        UiImage image;
        Vector2 drawn;
        Vector2 empty;
        Color color;
    };
    auto make = [](auto&& edit) {
        UiImage image;
        image.rect = {20, 20, 60, 60};
        image.color = Color::red();
        edit(image);
        return image;
    };
    const auto rounded = Texture::RoundedRect(32, 32, 12);
    const Case cases[] = {
        {"plain", make([](UiImage&) {}), {50, 50}, {10, 50}, Color::red()},
        {"horizontal fill from the right",
         make([](UiImage& i) {
             i.type = ImageType::Filled;
             i.fillOrigin = 1;
             i.fillAmount = 0.5f;
         }),
         {70, 50},
         {30, 50},
         Color::red()},
        {"vertical fill from the bottom",
         make([](UiImage& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Vertical;
             i.fillAmount = 0.25f;
         }),
         {50, 25},
         {50, 50},
         Color::red()},
        // A quarter clockwise from the top covers the top-right quarter.
        {"radial fill",
         make([](UiImage& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Radial360;
             i.fillOrigin = 2;
             i.fillAmount = 0.25f;
         }),
         {65, 65},
         {35, 65},
         Color::red()},
        {"radial fill anticlockwise",
         make([](UiImage& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Radial360;
             i.fillOrigin = 2;
             i.fillAmount = 0.25f;
             i.fillClockwise = false;
         }),
         {35, 65},
         {65, 65},
         Color::red()},
        // A wide bar turned a quarter turn stands upright.
        {"rotated",
         make([](UiImage& i) {
             i.rect = {20, 45, 60, 10};
             i.rotation = 90;
         }),
         {50, 75},
         {25, 50},
         Color::red()},
        {"scaled about its pivot",
         make([](UiImage& i) {
             i.scale = {0.5f, 0.5f};
         }),
         {50, 50},
         {25, 25},
         Color::red()},
        {"grey", make([](UiImage& i) { i.grayscale = true; }), {50, 50}, {10, 50}, {0.299f, 0.299f, 0.299f}},
        // Sliced, the rounded corners keep their size; stretched, they would cover this point.
        {"sliced",
         make([&](UiImage& i) {
             i.rect = {0, 20, 100, 60};
             i.texture = rounded;
             i.type = ImageType::Sliced;
             i.border = {12, 12, 12, 12};
         }),
         {14, 22},
         {1, 21},
         Color::red()},
        {"clipped",
         make([](UiImage& i) {
             i.clip = Rect{0, 0, 50, 100};
         }),
         {40, 50},
         {60, 50},
         Color::red()},
        // Edges far beyond the screen (a scroll view's content) clip at the screen's edges.
        {"clipped far beyond the screen",
         make([](UiImage& i) {
             i.clip = Rect{0, -1e10f, 50, 2e10f};
         }),
         {40, 50},
         {60, 50},
         Color::red()},
    };
    auto renderer = Offscreen({100, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame;
        frame.ui.push_back(c.image);
        renderer->Draw(frame);
        const Image image = renderer->ReadPixels();
        renderer->Present();
        EXPECT_TRUE(Near(At(image, c.drawn), c.color));
        EXPECT_TRUE(Near(At(image, c.empty), Color::black()));
    }
}

// A canvas scales its images about their pivots: slices whose edges then fall inside pixels still meet, without a
// column or row of the background between them.
TEST(RenderPixelsTest, SlicesOfAScaledImageMeetWithoutGaps) {
    UiImage image;
    image.rect = {5, 10, 90, 80};
    image.scale = {0.6667f, 0.6667f};
    image.color = Color::red();
    image.texture = Texture::RoundedRect(64, 64, 24);
    image.type = ImageType::Sliced;
    image.border = {24, 24, 24, 24};
    image.borderScale = 0.583f;
    auto renderer = Offscreen({100, 100});
    Frame frame;
    frame.ui.push_back(image);
    renderer->Draw(frame);
    const Image drawn = renderer->ReadPixels();
    // On the screen it spans x 20..80 and y 23..77, the slices meeting at x 29.3 and 70.7, y 32.7 and 67.3.
    for (int i = 24; i < 76; ++i) {
        const float at = static_cast<float>(i) + 0.5f;
        EXPECT_TRUE(Near(At(drawn, {at, 50}), Color::red())) << "x " << at;
        EXPECT_TRUE(Near(At(drawn, {50, at}), Color::red())) << "y " << at;
    }
}

}  // namespace
}  // namespace Platform::Render
