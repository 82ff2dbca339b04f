/*
 * Checks the arithmetic that ties a rectangle's anchors, pivot, size delta and anchored position
 * to its local rect, local position and world corners. The size is the span between the anchors
 * plus the size delta, and the anchored position runs from a point between the anchors, chosen by
 * the pivot, to the pivot itself. Two tables drive the placement and reparenting tests; the other
 * tests follow one scenario each. World corners are indexed from the bottom-left: 1 is top-left
 * and 2 top-right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/ui/RectTransform.h"
#include "support/UiTest.h"

namespace Platform {
namespace {

using Testing::UiTest;

class RectTransformTest : public UiTest {};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The inputs come first, then the two expected results. Take the last row: the anchors span half
// of 400 and all of 300, and adding (0, -100) gives 200 x 200. Pivot (0, 0) picks the lower-left
// anchor at (-100, -150), and adding (5, 5) gives the local position (-95, -145).
struct PlacementCase {
    const char* name;
    Vector2 parentPivot;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Measured from the child's own pivot, so a pivot of (0, 0) makes it start at 0, 0.
    Rect rect;
    // The child's pivot as seen from the parent's pivot; moving the parent's pivot to its corner
    // therefore turns a centred child's 0, 0 into 200, 150.
    Vector2 localPosition;
};

// The parent is 400 x 300 at the origin.
const PlacementCase kPlacements[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {100, 50},
     {-50, -25, 100, 50},
     {10, 20}},
    {"lower-left corner", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -130}},
    {"upper-right corner",
     {0.5f, 0.5f},
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {100, 50},
     {-100, -50, 100, 50},
     {190, 130}},
    {"stretched less a margin",
     {0.5f, 0.5f},
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {-190, -130, 380, 260},
     {0, 0}},
    {"top strip", {0.5f, 0.5f}, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {-200, -80, 400, 80}, {0, 140}},
    {"parent pivot at its corner",
     {0, 0},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {-50, -50, 100, 100},
     {200, 150}},
    {"stretched with the pivot off centre",
     {0.5f, 0.5f},
     {0.25f, 0},
     {0.75f, 1},
     {0, 0},
     {5, 5},
     {0, -100},
     {0, 0, 200, 200},
     {-95, -145}},
};

TEST_F(RectTransformTest, PlacesByAnchorsAndPivot) {
    for (const auto& c : kPlacements) {
        SCOPED_TRACE(c.name);
        RectTransform* parent = MakeRect("Parent", nullptr, {400, 300});
        parent->SetPivot(c.parentPivot);
        RectTransform* child = MakeRect("Child", parent);
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);

        ExpectRect(child->rect(), c.rect);
        ExpectNear(Vector2(child->localPosition()), c.localPosition, "local position");
        ExpectNear(child->anchoredPosition(), c.anchoredPosition, "anchored position");
        const auto corners = child->GetWorldCorners();
        // Taking the parent's position off leaves the corners relative to its pivot. With no scale
        // or rotation in play they are then the local position plus the rect's own corner.
        const Vector2 origin(parent->position());
        ExpectNear(Vector2(corners[0]) - origin, c.localPosition + c.rect.min(), "bottom-left corner");
        ExpectNear(Vector2(corners[2]) - origin, c.localPosition + c.rect.max(), "top-right corner");
        // Removes this case's objects before the next one builds its own under the same names.
        Object::Destroy(parent->gameObject());
        Frame();
    }
}

TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
    RectTransform* parent = MakeRect("Parent", nullptr, {400, 300});
    RectTransform* child = MakeRect("Child", parent);
    child->SetAnchors({0, 0}, {1, 1});
    // The corners land at (-200, -150) + (10, 20) = (-190, -130) and (200, 150) + (-30, -40) =
    // (170, 110), which gives 360 x 240. The rect alone would not show a misplaced rectangle, as
    // it is relative to the pivot; hence the check of a world corner.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    ExpectRect(child->rect(), {-180, -120, 360, 240});
    ExpectNear(child->offsetMin(), {10, 20}, "offsetMin");
    ExpectNear(child->offsetMax(), {-30, -40}, "offsetMax");
    ExpectNear(Vector2(child->GetWorldCorners()[0]), {-190, -130}, "bottom-left corner");
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    RectTransform* parent = MakeRect("Parent", nullptr, {400, 300});
    RectTransform* corner = MakeRect("Corner", parent, {20, 20});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = MakeRect("Fill", parent);
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    RectTransform* grandchild = MakeRect("Grandchild", fill, {10, 10});
    grandchild->SetAnchors({0, 0}, {0, 0});
    grandchild->SetAnchoredPosition({5, 5});

    // The parent now reaches 300 by 250 from its centre. Corner keeps its distance of 10 from the
    // upper-right, giving (290, 240), and Grandchild follows through Fill, giving (-300, -250) +
    // (5, 5).
    parent->SetSizeDelta({600, 500});

    ExpectNear(corner->anchoredPosition(), {-10, -10}, "corner's anchored position");
    ExpectNear(Vector2(corner->position()), {290, 240}, "corner's place");
    ExpectRect(fill->rect(), {-300, -250, 600, 500});
    ExpectNear(Vector2(grandchild->position()), {-295, -245}, "grandchild's place");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* parent = MakeRect("Parent", nullptr, {400, 300});
    RectTransform* child = MakeRect("Child", parent);
    child->SetAnchors({0, 0}, {0, 0});
    // The anchor lies at (-200, -150), so this local position is (50, 50) away from it.
    child->SetLocalPosition({-150, -100, 7});
    ExpectNear(child->anchoredPosition(), {50, 50}, "after SetLocalPosition");
    child->SetPosition({0, 0, 0});
    ExpectNear(child->anchoredPosition(), {200, 150}, "after SetPosition");
    // The anchored position (200, 150) is what survives the resize: the anchor moves to (-100,
    // -50), so the local position becomes (100, 100).
    parent->SetSizeDelta({200, 100});
    ExpectNear(Vector2(child->localPosition()), {100, 100}, "after the parent resized");
    // Depth is no part of the layout: the 0 from SetPosition, which replaced the 7, has to outlast
    // the resize.
    EXPECT_FLOAT_EQ(child->localPosition().z, 0);
}

TEST_F(RectTransformTest, ReplacingAPlainTransformKeepsThePlace) {
    RectTransform* parent = MakeRect("Parent", nullptr, {400, 300});
    GameObject* object = GameObject::Create("Plain", parent);
    object->transform()->SetLocalPosition({30, 40, 0});
    // This swaps the object's transform for a new one, so the test reads transform() again. With
    // centred anchors under a centred pivot, the anchored and local positions are the same.
    auto* rect = object->AddComponent<RectTransform>();
    EXPECT_EQ(object->transform(), rect);
    ExpectNear(Vector2(rect->localPosition()), {30, 40}, "local position");
    ExpectNear(rect->anchoredPosition(), {30, 40}, "anchored position");
}

TEST_F(RectTransformTest, NonFiniteAnchorsDoNotLoseTheAnchoredPosition) {
    RectTransform* parent = MakeRect("Parent", nullptr, {400, 300});
    RectTransform* child = MakeRect("Child", parent, {10, 10}, {5, 6});
    child->SetAnchors({NAN, 0}, {INFINITY, 1});
    EXPECT_TRUE(std::isnan(child->rect().width));
    // The result is dropped on purpose. Reading while the layout is not finite must not write a
    // NaN over the stored (5, 6), which the next lines expect to find again.
    child->anchoredPosition();
    child->SetAnchors({0, 0}, {1, 1});
    ExpectNear(child->anchoredPosition(), {5, 6}, "anchored position");
    EXPECT_TRUE(std::isfinite(child->rect().width));
}

// Scale and angle belong to the container the window moves into; the anchors and size delta
// describe the window while it is still under Area.
struct ReparentCase {
    const char* name;
    Vector3 parentScale;
    float parentAngle;
    Vector2 childAnchorMin, childAnchorMax, childSizeDelta;
};

const ReparentCase kReparents[] = {
    {"plain", {1, 1, 1}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}},
    {"into a scaled parent", {2, 2, 1}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}},
    {"stretched into a small container", {1, 1, 1}, 0, {0, 0}, {1, 1}, {-100, -200}},
    {"stretched into a scaled container", {0.5f, 0.5f, 1}, 0, {0, 0}, {1, 1}, {-100, -200}},
    {"into a rotated parent", {1, 1, 1}, 90, {0, 1}, {1, 1}, {0, 300}},
};

TEST_F(RectTransformTest, ReparentingKeepsTheWorldRectangle) {
    for (const auto& c : kReparents) {
        SCOPED_TRACE(c.name);
        RectTransform* area = MakeRect("Area", nullptr, {1080, 1920}, {540, 960});
        RectTransform* window = MakeRect("Window", area);
        window->SetAnchors(c.childAnchorMin, c.childAnchorMax);
        window->SetSizeDelta(c.childSizeDelta);
        window->SetAnchoredPosition({15, -25});
        RectTransform* container = MakeRect("Container", area, {100, 100}, {30, 40});
        container->SetLocalScale(c.parentScale);
        container->SetLocalEulerAngles({0, 0, c.parentAngle});
        const auto before = window->GetWorldCorners();

        // Keeping the world rectangle with the same anchors means the size delta has to make up
        // the difference. The stretched window is 980 x 1720 under Area; in a container of 100 x
        // 100 the delta must become 880 x 1620, and at scale 0.5 it must be 1860 x 3340.
        window->SetParent(container, true);

        EXPECT_EQ(window->parent(), container);
        EXPECT_EQ(window->anchorMin(), c.childAnchorMin);
        const auto after = window->GetWorldCorners();
        // Corners are compared index by index, so a window that had turned along with its
        // container would fail although it covered a similar place.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 0.05f) << "corner " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 0.05f) << "corner " << i;
        }
        // Back under Area the same anchors apply as at the start, so the original anchored
        // position has to come out again.
        window->SetParent(area, true);
        const auto back = window->GetWorldCorners();
        EXPECT_NEAR(back[2].x, before[2].x, 0.05f);
        EXPECT_NEAR(back[2].y, before[2].y, 0.05f);
        ExpectNear(window->anchoredPosition(), {15, -25}, "anchored position back home");
        Object::Destroy(area->gameObject());
        Frame();
    }
}

TEST_F(RectTransformTest, ReparentingInPlaceKeepsTheLocalLayout) {
    RectTransform* small = MakeRect("Small", nullptr, {100, 100});
    RectTransform* big = MakeRect("Big", nullptr, {800, 600}, {1000, 0});
    RectTransform* child = MakeRect("Child", small, {-10, -10}, {3, 4});
    child->SetAnchors({0, 0}, {1, 1});
    // With false the layout values are carried over and the world rectangle changes: 800 x 600
    // less 10 each way gives 790 x 590, centred (3, 4) from Big's place at (1000, 0).
    child->SetParent(big, false);
    ExpectNear(child->anchoredPosition(), {3, 4}, "anchored position");
    ExpectNear(child->sizeDelta(), {-10, -10}, "sizeDelta");
    ExpectRect(child->rect(), {-395, -295, 790, 590});
    ExpectNear(Vector2(child->position()), {1003, 4}, "place");
}

TEST_F(RectTransformTest, ACopyUnderAnotherParentKeepsItsAnchoredPosition) {
    RectTransform* small = MakeRect("Small", nullptr, {100, 100});
    RectTransform* row = MakeRect("Row", small, {0, 40}, {0, -20});
    // Row is a strip along the top edge, hung from its upper middle. Under Big it stretches to 400
    // wide, and its top lies 20 below Big's upper edge at 400, hence 380.
    row->SetAnchors({0, 1}, {1, 1});
    row->SetPivot({0.5f, 1});
    RectTransform* big = MakeRect("Big", nullptr, {400, 800});

    GameObject* copy = Object::Instantiate(row->gameObject(), big);
    auto* rect = dynamic_cast<RectTransform*>(copy->transform());
    // A plain transform on the copy would make the cast null, so the test stops here before using
    // it.
    ASSERT_NE(rect, nullptr);
    ExpectNear(rect->anchoredPosition(), {0, -20}, "anchored position");
    ExpectRect(rect->rect(), {-200, -40, 400, 40});
    ExpectNear(Vector2(rect->GetWorldCorners()[1]), {-200, 380}, "top-left corner");
}

}  // namespace
}  // namespace Platform
