/*
 * Checks the camera's projection and the renderer's culling, clipping and counting without a
 * window. Most tests build a frame, draw it with a headless renderer and read the stats that Draw
 * leaves behind, since there are no pixels to inspect. The projection test needs no renderer and
 * compares screen points directly. Scene triangles are counted before culling and drawn triangles
 * after it, so the pair shows what was dropped.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Platform::Render {
namespace {

// The default position puts the world origin 5 units ahead of the camera, which looks along +Z
// when unrotated.
Frame LookingForward(Vector3 position = {0, 0, -5}) {
    Frame frame;
    CameraView camera;
    camera.position = position;
    camera.fieldOfView = 60;
    frame.camera = camera;
    return frame;
}

std::shared_ptr<const Mesh> Share(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

TEST(CameraViewTest, WorldToScreenPointFollowsTheEngineConventions) {
    CameraView camera;
    // At 90 degrees, half the view's height equals the distance. At depth 10, 10 units therefore
    // span 50 pixels, half of the screen's 100, and x = 10 lands at 100 + 50 = 150. The z of a
    // result is the depth along the view, negative behind the camera.
    camera.fieldOfView = 90;
    const PixelSize screen{200, 100};
    struct Case {
        Vector3 position;
        Vector3 rotation;
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {100, 50, 10}},
        {{0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {150, 50, 10}},
        {{0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {100, 100, 10}},
        {{0, 0, -5}, {0, 0, 0}, {0, 0, -10}, {100, 50, -5}},
        // Turned right by 90 degrees it looks along +X; tilted by +90 it looks down.
        {{0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {100, 50, 10}},
        {{0, 0, 0}, {90, 0, 0}, {0, -10, 0}, {100, 50, 10}},
        {{0, 0, 0}, {90, 0, 0}, {0, -10, 10}, {100, 100, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world.ToString() + " " + c.rotation.ToString());
        camera.position = c.position;
        camera.rotation = Quaternion::Euler(c.rotation);
        const Vector3 p = camera.WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(p.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(p.z, c.screen.z, 1e-3f);
    }
}

TEST(ScenePipelineTest, CullsBackFacesAndWhatTheCameraCannotSee) {
    struct Case {
        const char* name;
        Vector3 position;
        int drawn;
    };
    // Seen straight on, a box shows one face of two triangles; its sides are edge-on.
    const Case cases[] = {
        {"in front", {0, 0, 0}, 2},
        {"behind the camera", {0, 0, -10}, 0},
        {"far off to the side", {100, 0, 0}, 0},
        {"below the view", {0, -100, 0}, 0},
        {"beyond the far plane", {0, 0, 2000}, 0},
    };
    auto renderer = Renderer::CreateHeadless();
    const auto box = Share(Meshes::Box());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame = LookingForward();
        frame.meshes.push_back({.mesh = box, .localToWorld = Matrix4x4::Translate(c.position)});
        renderer->Draw(frame);
        // The box's 12 triangles count as submitted even when none of them is drawn.
        EXPECT_EQ(renderer->stats().sceneTriangles, 12);
        EXPECT_EQ(renderer->stats().trianglesDrawn, c.drawn);
    }
}

TEST(ScenePipelineTest, ClipsTrianglesAtTheNearPlane) {
    struct Case {
        const char* name;
        float nearZ;
        int inFront;
        int drawn;
    };
    // The camera is at the origin with its near plane at 0.3: a corner at z 0.1 is behind it.
    const Case cases[] = {
        {"one corner in front", 0.1f, 1, 1},
        {"two corners in front", 0.1f, 2, 2},
        {"all in front", 1.0f, 3, 1},
    };
    auto renderer = Renderer::CreateHeadless();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        // The corners at 5 are in front: the first for one, the first and third for two, and all
        // three in the last case, where nearZ goes unused. Cutting off two corners leaves a
        // triangle; cutting off one leaves a four-sided shape, drawn as two triangles.
        const float z[3] = {c.inFront >= 1 ? 5.0f : c.nearZ, c.inFront >= 3 ? 5.0f : c.nearZ,
                            c.inFront >= 2 ? 5.0f : c.nearZ};
        mesh.vertices = {{-1, -1, z[0]}, {0, 1, z[1]}, {1, -1, z[2]}};
        mesh.triangles = {0, 1, 2};
        Frame frame = LookingForward({0, 0, 0});
        // Double-sided, so that back-face culling can't change the count and only clipping decides
        // it.
        frame.meshes.push_back({.mesh = Share(mesh), .doubleSided = true});
        renderer->Draw(frame);
        EXPECT_EQ(renderer->stats().trianglesDrawn, c.drawn);
    }
}

TEST(ScenePipelineTest, SpritesAndClippedUiItems) {
    auto renderer = Renderer::CreateHeadless({100, 100});
    Frame frame = LookingForward();
    frame.sprites.push_back({.localToWorld = Matrix4x4::identity()});
    // At z = -20 this sprite is behind the camera at -5: its two triangles count towards the
    // scene's 4 but not the 2 drawn.
    frame.sprites.push_back({.localToWorld = Matrix4x4::Translate({0, 0, -20})});
    UiImage visible;
    visible.rect = {10, 10, 20, 20};
    UiImage clippedAway = visible;
    // The clip begins at 200 while the image ends at 30, so nothing is left to draw and the item
    // is not counted.
    clippedAway.clip = Rect{200, 200, 10, 10};
    UiText text;
    text.runs.push_back({.text = "hi", .position = {10, 90}});
    frame.ui = {visible, clippedAway, text};
    renderer->Draw(frame);
    EXPECT_EQ(renderer->stats().sceneTriangles, 4);
    EXPECT_EQ(renderer->stats().trianglesDrawn, 2);
    EXPECT_EQ(renderer->stats().uiItems, 2);
    // A headless renderer has no picture to return, but it still measures text: two characters at
    // size 10 come to 10 units.
    EXPECT_TRUE(renderer->ReadPixels().empty());
    EXPECT_EQ(renderer->backendName(), "null");
    EXPECT_EQ(renderer->fontMetrics().MeasureWidth("hi", FontSpec{10}), 10);
}

}  // namespace
}  // namespace Platform::Render
