// The engine's UI drawn by the scene renderer: a window of controls drawn offscreen and checked pixel by pixel, and
// the rectangles and text of turned and scaled controls placed where the engine's transforms put them.

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/Renderer.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/SceneRenderer.h"
#include "support/Screenshot.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace Platform::Testing {
namespace {

class CanvasDrawingTest : public UiTest {
protected:
    static Image* MakeImage(std::string name, Transform* parent, Vector2 size, Vector2 position, Color color) {
        auto* image = MakeRect(std::move(name), parent, size, position)->gameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    static RectTransform* Stretch(RectTransform* rect) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return rect;
    }

    static Texture2D* MakeTexture(Render::Image pixels) {
        auto* texture = Texture2D::Create(pixels.width(), pixels.height());
        texture->texture()->SetImage(std::move(pixels));
        return texture;
    }
};

bool Near(Color32 actual, Color expected, int tolerance = 6) {
    const Color32 e = expected;
    return std::abs(actual.r - e.r) <= tolerance && std::abs(actual.g - e.g) <= tolerance &&
           std::abs(actual.b - e.b) <= tolerance;
}

::testing::AssertionResult PixelIs(const Render::Image& image, int x, int y, Color expected) {
    const Color32 actual = image.GetPixel(x, y);
    if (Near(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Color(actual).ToString()
                                         << ", not " << expected.ToString();
}

// Pixels of the screen rectangle close to the colour.
int CountNear(const Render::Image& image, const Rect& rect, Color color) {
    int count = 0;
    for (int y = static_cast<int>(rect.yMin()); y < static_cast<int>(rect.yMax()); ++y) {
        for (int x = static_cast<int>(rect.xMin()); x < static_cast<int>(rect.xMax()); ++x) {
            if (Near(image.GetPixel(x, y), color, 24)) ++count;
        }
    }
    return count;
}

// 540 x 960 pixels under canvases scaled from 1080 x 1920: a canvas point (x, y) from the centre is the pixel
// (270 + x / 2, 480 + y / 2).
TEST_F(CanvasDrawingTest, WindowOfControlsToPng) {
    const Color sky{0.2f, 0.4f, 0.8f};
    const Color dimmed{0.1f, 0.2f, 0.4f};
    const Color panelColor{0.95f, 0.95f, 0.9f}, badgeColor{0.6f, 0.1f, 0.7f}, buttonColor{0.1f, 0.6f, 0.2f};
    const Color rowColors[2] = {{0.95f, 0.6f, 0.1f}, {0.1f, 0.7f, 0.6f}};
    const Color timerColor{0.9f, 0.5f, 0.1f}, bold{0.063f, 0.188f, 0.878f}, red{0.878f, 0.063f, 0.063f};
    const Color yellow{1, 1, 0};

    GameObject::Create("Camera")->AddComponent<Camera>()->SetBackgroundColor(sky);

    // Enabled before the main canvas, drawn over it by its sorting order.
    auto* overlay = MakeCanvas("Overlay", 1);
    overlay->gameObject()->AddComponent<CanvasScaler>();
    MakeImage("Badge", overlay->transform(), {300, 300}, {400, 300}, badgeColor);
    auto* hidden = MakeCanvas("Hidden", 2);
    Stretch(MakeImage("Cover", hidden->transform(), {}, {}, yellow)->rectTransform());
    hidden->SetEnabled(false);

    auto* canvas = MakeCanvas("Main", 0);
    canvas->gameObject()->AddComponent<CanvasScaler>();
    Transform* root = canvas->transform();
    Stretch(MakeImage("Dim", root, {}, {}, {0, 0, 0, 0.5f})->rectTransform());

    // Radius 12 texels, kept at 12 canvas units (6 pixels) by the slicing; stretched it would round off a third of
    // the panel's height.
    auto* rounded = MakeTexture(Render::Texture::RoundedRect(32, 32, 12)->image());
    auto* roundedSprite = Sprite::Create(rounded, {0, 0, 32, 32});
    roundedSprite->SetBorder({12, 12, 12, 12});
    auto* panel = MakeImage("Panel", root, {900, 600}, {0, 500}, panelColor);
    panel->SetSprite(roundedSprite);
    panel->SetType(Image::Type::Sliced);
    auto* label = MakeRect("Label", panel->transform(), {800, 150}, {0, 150})->gameObject()->AddComponent<RichText>();
    label->SetText("<b><color=#1030E0>mmmm</color></b> <color=#E01010>mmmm</color>");
    label->SetFontSize(48);
    label->SetAlignment(TextAnchor::MiddleLeft);
    auto* button = MakeImage("Button", panel->transform(), {400, 160}, {0, -150}, buttonColor);
    button->gameObject()->AddComponent<Button>();
    auto* caption = Stretch(MakeRect("Caption", button->transform()))->gameObject()->AddComponent<Text>();
    caption->SetText("Play");
    caption->SetFontSize(60);
    caption->SetAlignment(TextAnchor::MiddleCenter);

    // Six rows of 150 under a viewport 400 high: the third row crosses its bottom edge, the rest lie below it.
    auto* scroll = MakeRect("Scroll", root, {400, 400}, {-250, -100})->gameObject()->AddComponent<ScrollRect>();
    auto* viewport = Stretch(MakeRect("Viewport", scroll->transform()));
    scroll->SetViewport(viewport);
    auto* content = MakeRect("Content", viewport, {0, 900});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    for (int i = 0; i < 6; ++i) {
        auto* row = MakeImage("Row", content, {0, 150}, {0, -75.0f - 150.0f * static_cast<float>(i)}, rowColors[i % 2]);
        row->rectTransform()->SetAnchors({0, 1}, {1, 1});
        auto* text = Stretch(MakeRect("Text", row->transform()))->gameObject()->AddComponent<Text>();
        text->SetText("mmmm");
        text->SetFontSize(48);
        text->SetAlignment(TextAnchor::MiddleCenter);
    }

    auto* timer = MakeImage("Timer", root, {300, 300}, {250, -100}, timerColor);
    timer->SetType(Image::Type::Filled);
    timer->SetFillMethod(Image::FillMethod::Radial360);
    timer->SetFillOrigin(2);
    timer->SetFillAmount(0.5f);

    auto* faded = MakeRect("Faded", root, {400, 200}, {250, -500});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Stretch(MakeImage("Sheet", faded, {}, {}, Color::white())->rectTransform());

    Render::Image redBlue(2, 1);
    redBlue.SetPixel(0, 0, Color32(255, 0, 0, 255));
    redBlue.SetPixel(1, 0, Color32(0, 0, 255, 255));
    auto* avatar = MakeRect("Avatar", root, {300, 150}, {-250, -800})->gameObject()->AddComponent<RawImage>();
    avatar->SetTexture(MakeTexture(std::move(redBlue)));
    auto grey = std::make_shared<Material>();
    grey->shader = Graphic::grayscaleShader;
    avatar->SetMaterial(grey);

    const Render::Image image = ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/ui-window.png", 540, 960);
    ASSERT_EQ(image.size(), (Render::PixelSize{540, 960}));

    EXPECT_TRUE(PixelIs(image, 20, 150, dimmed));
    EXPECT_EQ(CountNear(image, {0, 0, 540, 960}, yellow), 0);

    // The panel spans pixels 45..495 x 580..880; the badge 395..545 x 555..705 covers its right end.
    EXPECT_TRUE(PixelIs(image, 60, 600, panelColor));
    EXPECT_TRUE(PixelIs(image, 45, 580, dimmed));
    EXPECT_TRUE(PixelIs(image, 49, 584, panelColor));
    EXPECT_TRUE(PixelIs(image, 450, 650, badgeColor));
    EXPECT_TRUE(PixelIs(image, 450, 560, badgeColor));

    // The label (70..470 x 767..842): a bold blue run, and the same word red in the regular face, with less ink.
    const Rect labelRect{70, 767, 400, 75};
    const int boldInk = CountNear(image, labelRect, bold), redInk = CountNear(image, labelRect, red);
    EXPECT_GT(redInk, 150);
    EXPECT_GT(boldInk, 2 * redInk);
    EXPECT_EQ(CountNear(image, {0, 842, 540, 38}, bold) + CountNear(image, {0, 842, 540, 38}, red), 0);

    // The button (170..370 x 610..690) and its white caption.
    EXPECT_TRUE(PixelIs(image, 180, 650, buttonColor));
    EXPECT_GT(CountNear(image, {170, 610, 200, 80}, Color::white()), 100);

    // The viewport (45..245 x 330..530) shows rows and their text; below it nothing of them.
    EXPECT_TRUE(PixelIs(image, 60, 500, rowColors[0]));
    EXPECT_TRUE(PixelIs(image, 60, 400, rowColors[1]));
    EXPECT_GT(CountNear(image, {45, 330, 200, 200}, Color::white()), 300);
    const Rect below{45, 150, 200, 180};
    EXPECT_EQ(CountNear(image, below, rowColors[0]) + CountNear(image, below, rowColors[1]), 0);
    EXPECT_EQ(CountNear(image, below, Color::white()), 0);

    // Half of the timer, clockwise from the top: its right half. Its centre is at (395, 430).
    EXPECT_TRUE(PixelIs(image, 435, 430, timerColor));
    EXPECT_TRUE(PixelIs(image, 400, 480, timerColor));
    EXPECT_TRUE(PixelIs(image, 355, 430, dimmed));
    EXPECT_TRUE(PixelIs(image, 390, 380, dimmed));

    // White at half alpha over the dimmed sky.
    EXPECT_TRUE(PixelIs(image, 395, 230, Color::Lerp(dimmed, Color::white(), 0.5f)));

    // The texture's texels in grey.
    EXPECT_TRUE(PixelIs(image, 107, 80, {0.299f, 0.299f, 0.299f}));
    EXPECT_TRUE(PixelIs(image, 182, 80, {0.114f, 0.114f, 0.114f}));
}

TEST_F(CanvasDrawingTest, TurnedAndScaledControlsLandOnTheirWorldCorners) {
    struct Case {
        const char* name;
        float degrees;
        Vector3 scale;
        // The text's size on the screen per unit of font size.
        float fontScale;
    };
    const Case cases[] = {
        {"upright", 0, {1, 1, 1}, 1},
        {"turned", 30, {1, 1, 1}, 1},
        {"turned and halved", 90, {0.5f, 0.5f, 1}, 0.5f},
        {"stretched", 0, {2, 0.5f, 1}, 0.5f},
        {"mirrored and turned", -45, {-1, 1.5f, 1}, 1.5f},
    };
    auto* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = MakeRect("Parent", canvas->transform(), {400, 400}, {100, -50});
        parent->SetLocalRotation(Quaternion::Euler(0, 0, c.degrees));
        parent->SetLocalScale(c.scale);
        auto* image = MakeImage("Image", parent, {200, 100}, {30, 40}, Color::white());
        image->rectTransform()->SetPivot({0.2f, 0.7f});
        auto* label = MakeRect("Label", parent, {300, 60}, {-20, -100})->gameObject()->AddComponent<Text>();
        label->SetText("Hi");
        label->SetFontSize(40);

        const Render::Frame frame = Render::CaptureScene({1080, 1920}, Render::CurrentFontMetrics());
        ASSERT_EQ(frame.ui.size(), 2u);
        const Render::UiImage& drawn = frame.ui[0].image;
        const Vector2 pivot = drawn.rect.min() + Vector2::Scale(drawn.pivot, drawn.rect.size());
        // Where the renderer puts a point of the 2D layer: scaled, then turned, about the pivot.
        auto place = [](Vector2 p, Vector2 about, float degrees, Vector2 scale) {
            const float a = degrees * Mathf::Deg2Rad;
            const Vector2 d = Vector2::Scale(p - about, scale);
            return about + Vector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
        };
        const auto corners = image->rectTransform()->GetWorldCorners();
        const Rect& r = drawn.rect;
        const Vector2 drawnCorners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        for (int i = 0; i < 4; ++i) {
            const Vector2 at = place(drawnCorners[i], pivot, drawn.rotation, drawn.scale);
            EXPECT_NEAR(at.x, corners[i].x, 0.01f) << "corner " << i;
            EXPECT_NEAR(at.y, corners[i].y, 0.01f) << "corner " << i;
        }

        ASSERT_EQ(frame.ui[1].kind, Render::UiItem::Kind::Text);
        const Render::UiText& text = frame.ui[1].text;
        ASSERT_EQ(text.runs.size(), 1u);
        const Rect box = label->runs()[0].box;
        const Vector3 topLeft = label->transform()->TransformPoint(Vector3(box.xMin(), box.yMax(), 0));
        const Vector2 at = place(text.runs[0].position, text.pivot, text.rotation, text.scale);
        EXPECT_NEAR(at.x, topLeft.x, 0.01f);
        EXPECT_NEAR(at.y, topLeft.y, 0.01f);
        EXPECT_EQ(text.runs[0].font.size, std::lround(40 * c.fontScale));
        // The glyphs, drawn at that size, take the rest of the scale.
        EXPECT_NEAR(std::fabs(text.scale.x) * c.fontScale, std::fabs(c.scale.x), 1e-4f);
        EXPECT_NEAR(std::fabs(text.scale.y) * c.fontScale, std::fabs(c.scale.y), 1e-4f);
        parent->gameObject()->SetActive(false);
    }
}

// At a canvas scale that rounds its font sizes, glyphs drawn at the screen's size are not as wide as the layout
// measured them; a run that follows another starts where the drawn one ends, so punctuation after a bold link
// keeps to it.
TEST_F(CanvasDrawingTest, RunsOfALineMeetWhereTheDrawnGlyphsEnd) {
    auto renderer = Render::Renderer::CreateWindow({.size = {720, 1280}, .offscreen = true});
    const Render::SceneRenderer view(Engine::Instance(), *renderer);
    Screen::SetSize(720, 1280);
    auto* canvas = MakeCanvas();
    canvas->gameObject()->AddComponent<CanvasScaler>();
    auto* label = MakeRect("Label", canvas->transform(), {900, 200}, {0, 0})->gameObject()->AddComponent<RichText>();
    label->SetFontSize(40);
    label->SetText("<b>bold terms of use</b>, then <size=52>big</size> words");

    const Render::Frame frame = Render::CaptureScene(renderer->screenSize(), renderer->fontMetrics());
    ASSERT_EQ(frame.ui.size(), 1u);
    const auto& runs = frame.ui[0].text.runs;
    ASSERT_EQ(runs.size(), 4u);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].text);
        const float drawnEnd =
            runs[i - 1].position.x + renderer->fontMetrics().MeasureWidth(runs[i - 1].text, runs[i - 1].font);
        EXPECT_NEAR(runs[i].position.x, drawnEnd, 0.01f);
    }
}

}  // namespace
}  // namespace Platform::Testing
