/*
 * Checks how a canvas turns screen pixels into canvas units and how group alpha passes down the
 * tree. Tests set the screen size and the scaler's settings, then read the scale factor,
 * rectangles and world corners that follow from them. The tables reuse one canvas for their rows,
 * so they also check that a later change replaces what an earlier one gave. Screen is static state
 * shared by the canvases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Screen.h"
#include "support/UiTest.h"

namespace Platform {
namespace {

using Testing::UiTest;

class CanvasTest : public UiTest {};

// canvasSize is the screen size divided by scale, in canvas units.
struct ScreenCase {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;
};

// With the 1080 x 1920 reference, match 0 takes the width ratio and match 1 the height ratio: 2340
// / 1920 = 1.21875, and 1080 / 1.21875 = 886.154. Between them the ratios blend by powers, so
// ratios 2 and 1 at match 0.5 give the square root of 2, not 1.5. A zero width would give scale 0,
// so scale 1 is expected there.
const ScreenCase kScreens[] = {
    {1080, 1920, 0, 1, {1080, 1920}},
    {540, 960, 0, 0.5f, {1080, 1920}},
    {1080, 2340, 0, 1, {1080, 2340}},
    {1080, 2340, 1, 1.21875f, {886.154f, 1920}},
    {2160, 1920, 0.5f, 1.41421f, {1527.35f, 1357.65f}},
    {0, 0, 0, 1, {0, 0}},
    {0, 1920, 0, 1, {0, 1920}},
};

TEST_F(CanvasTest, RootCanvasFollowsTheScreen) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    auto* rect = static_cast<RectTransform*>(canvas->transform());
    for (const auto& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", match " << c.match);
        scaler->SetMatchWidthOrHeight(c.match);
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(rect->rect().width, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(rect->rect().height, c.canvasSize.y, 0.01f);
        // Corner 0 is the lower left and corner 2 the upper right. World units are pixels, so they
        // span the screen at whatever scale.
        const auto corners = rect->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 0.01f);
        EXPECT_NEAR(corners[0].y, 0, 0.01f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 0.01f);
        EXPECT_EQ(canvas->pixelRect(), Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    }
}

// Expand takes the smaller of the two ratios and Shrink the larger. For 960 x 540 these are 540 /
// 1920 = 0.28125 and 960 / 1080 = 0.88889.
TEST_F(CanvasTest, ExpandFitsTheReferenceAreaAndShrinkFillsTheScreen) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    const struct {
        CanvasScaler::ScreenMatchMode mode;
        int width, height;
        float scale;
    } cases[] = {
        {CanvasScaler::ScreenMatchMode::Expand, 960, 540, 0.28125f},
        {CanvasScaler::ScreenMatchMode::Expand, 540, 960, 0.5f},
        {CanvasScaler::ScreenMatchMode::Expand, 1080, 2340, 1},
        {CanvasScaler::ScreenMatchMode::Shrink, 960, 540, 0.88889f},
        {CanvasScaler::ScreenMatchMode::Shrink, 1080, 2340, 1.21875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        scaler->SetScreenMatchMode(c.mode);
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    }
}

TEST_F(CanvasTest, StretchedChildrenFillTheScreenAtAnyScale) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform());
    panel->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is added to the parent's size, so zero means an exact
    // fit.
    panel->SetSizeDelta({});
    RectTransform* corner = MakeRect("Corner", panel, {100, 100});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});

    // There is no scaler here, so the factor is set by hand: 800 pixels become 400 canvas units.
    canvas->SetScaleFactor(2);
    Screen::SetSize(800, 600);

    EXPECT_NEAR(panel->rect().width, 400, 1e-3f);
    EXPECT_EQ(panel->GetWorldBounds(), Rect(0, 0, 800, 600));
    // 100 canvas units are 200 pixels.
    EXPECT_EQ(corner->GetWorldBounds(), Rect(600, 400, 200, 200));
}

TEST_F(CanvasTest, ANestedCanvasIsNotARoot) {
    Canvas* root = MakeCanvas();
    RectTransform* window = MakeRect("Window", root->transform(), {300, 300}, {10, 10});
    auto* nested = window->gameObject()->AddComponent<Canvas>();
    Screen::SetSize(400, 400);
    EXPECT_TRUE(root->isRootCanvas());
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root);
    // A root canvas takes its rectangle from the screen. A nested one must leave the rectangle it
    // was given alone.
    EXPECT_EQ(window->anchoredPosition(), Vector2(10, 10));
    // The window's centre is at 200 + 10 = 210, and half its size is 150, which leaves 60.
    EXPECT_EQ(nested->pixelRect(), Rect(60, 60, 300, 300));
}

TEST_F(CanvasTest, SafeAreaIsTheWholeScreenUntilSet) {
    Screen::SetSize(1000, 2000);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1000, 2000));
    // Once set, the area is kept as given, even with a height that is not a number, and a later
    // change of the screen size does not reset it.
    Screen::SetSafeArea({0, 50, 1000, NAN});
    Screen::SetSize(500, 800);
    EXPECT_EQ(Screen::width(), 500);
    EXPECT_FLOAT_EQ(Screen::safeArea().y, 50);
    EXPECT_TRUE(std::isnan(Screen::safeArea().height));
}

TEST_F(CanvasTest, TheScreenStartsAtTheReferenceResolution) {
    Canvas* canvas = MakeCanvas();
    canvas->gameObject()->AddComponent<CanvasScaler>();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    // A scale of 1 shows that the scaler's default reference is the same size as the starting
    // screen.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

struct GroupCase {
    const char* name;
    float outer, inner;
    bool innerEnabled;
    float alpha;
};

// A disabled group counts as 1, so 0.5 and a disabled 0.2 give 0.5 and not 0.1. Values are limited
// to 0 to 1 before use: 2 and -1 act as 1 and 0.
const GroupCase kGroups[] = {
    {"both opaque", 1, 1, true, 1},
    {"outer half", 0.5f, 1, true, 0.5f},
    {"multiplied", 0.5f, 0.5f, true, 0.25f},
    {"disabled inner group", 0.5f, 0.2f, false, 0.5f},
    {"clamped", 2, -1, true, 0},
};

TEST_F(CanvasTest, GroupAlphaMultipliesThroughNesting) {
    Canvas* canvas = MakeCanvas();
    RectTransform* outer = MakeRect("Outer", canvas->transform());
    RectTransform* inner = MakeRect("Inner", outer);
    // The leaf has no group of its own, so its alpha comes entirely from its ancestors.
    RectTransform* leaf = MakeRect("Leaf", inner);
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    for (const auto& c : kGroups) {
        SCOPED_TRACE(c.name);
        outerGroup->SetAlpha(c.outer);
        innerGroup->SetAlpha(c.inner);
        // The groups are shared by the rows, so this is set each time. Otherwise the disabled row
        // would carry over to the next.
        innerGroup->SetEnabled(c.innerEnabled);
        EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*leaf->gameObject()), c.alpha);
    }
}

}  // namespace
}  // namespace Platform
