/*
 * Follows a scene from its components to pixels. CaptureScene gathers what cameras, lights, mesh
 * and sprite renderers, particle systems and overlay drawers show into a plain Render::Frame,
 * which most checks read without drawing anything. The last test puts a SceneRenderer between the
 * engine and an offscreen window, lets the engine's frames drive the drawing, and reads the
 * screenshot back from disk. Materials and particle systems are also copied with their objects, to
 * see what a copy shares with its source.
 */
#include "platform/render/scene/SceneRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/TextLayout.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Platform::Testing {
namespace {

using Render::PixelSize;

class SceneRendererTest : public EngineTest {};

// A 2D layer of one panel, asking to be drawn after others of a lower order.
class Panel : public Behaviour, public Render::IOverlayDrawer {
public:
    // Declaring the copy constructor takes away the implicit default one, which AddComponent needs
    // here, so both are spelled out.
    Panel() = default;
    Panel(const Panel&) = default;

    int order = 0;
    Color color = Color::white();
    int overlayOrder() const override { return order; }
    void DrawOverlay(Render::OverlayContext& context) override {
        // The panel itself leaves out its item when it is inactive or disabled.
        if (!isActiveAndEnabled()) return;
        Render::UiImage image;
        // A strip along the bottom edge, as wide as the screen and 20 pixels high.
        image.rect = {0, 0, static_cast<float>(context.screen.width), 20};
        image.color = color;
        context.items.emplace_back(image);
    }
};

GameObject* MakeCamera(const char* name, Vector3 position) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<Camera>();
    return object;
}

// Built on the first call and then shared by pointer. The mesh is const, so no test can change it
// for another.
std::shared_ptr<const Render::Mesh> Box() {
    static const auto box = std::make_shared<const Render::Mesh>(Render::Meshes::Box());
    return box;
}

TEST_F(SceneRendererTest, CapturesWhatActiveComponentsShow) {
    // The untagged camera is made first, so taking simply the first one found would give the wrong
    // position below. The MainCamera tag decides.
    MakeCamera("other", {0, 0, -20});
    GameObject* main = MakeCamera("main", {0, 1, -10});
    main->SetTag("MainCamera");
    auto* camera = main->GetComponent<Camera>();
    camera->SetFieldOfView(40);
    // The alpha of 0 is deliberate input: the captured clear colour has to come out opaque.
    camera->SetBackgroundColor({0.5f, 0, 0, 0});
    // The bottom colour comes first and the top colour second, which is why the top left corner is
    // expected to be red.
    camera->SetBackground(Render::Background::Vertical(Color::blue(), Color::red()));

    GameObject* sun = GameObject::Create("sun");
    // A quarter turn about x tips the forward axis straight down, the direction expected of the
    // captured light.
    sun->transform()->SetEulerAngles({90, 0, 0});
    sun->AddComponent<Light>()->SetIntensity(0.7f);

    auto* shown = GameObject::Create("shown")->AddComponent<MeshRenderer>();
    shown->SetMesh(Box());
    shown->material().color = Color::green();
    shown->transform()->SetPosition({1, 2, 3});
    // From here on come the renderers that must not be captured: one on an inactive object, one
    // disabled and one without a mesh. Only "shown" is left, hence the single mesh below.
    GameObject::Create("hidden")->AddComponent<MeshRenderer>()->SetMesh(Box());
    GameObject::Find("hidden")->SetActive(false);
    auto* disabled = GameObject::Create("disabled")->AddComponent<MeshRenderer>();
    disabled->SetMesh(Box());
    disabled->SetEnabled(false);
    GameObject::Create("no mesh")->AddComponent<MeshRenderer>();

    auto* sprite = GameObject::Create("star")->AddComponent<SpriteRenderer>();
    Texture2D* disc = Texture2D::Create(64, 32);
    // The rectangle is in pixels of a 64 by 32 texture. As texture coordinates it starts at 32/64
    // = 0.5 and spans 32/64 by 16/32, so 0.5 by 0.5. Its size in the world is 0.32 by 0.16, a
    // hundred pixels to the unit.
    sprite->SetSprite(Sprite::Create(disc, {32, 0, 32, 16}, {0, 0}));
    sprite->SetColor(Color::white().WithAlpha(0.5f));
    GameObject::Create("empty sprite")->AddComponent<SpriteRenderer>();

    // Created before "early" but with the higher order, so the items come out right only if they
    // are sorted by order and not by creation.
    auto* late = GameObject::Create("late")->AddComponent<Panel>();
    late->order = 1;
    late->color = Color::red();
    GameObject::Create("early")->AddComponent<Panel>()->color = Color::blue();

    const Render::Frame frame = Render::CaptureScene({100, 200}, Render::CurrentFontMetrics());
    ASSERT_TRUE(frame.camera);
    EXPECT_EQ(frame.camera->position, Vector3(0, 1, -10));
    EXPECT_EQ(frame.camera->fieldOfView, 40);
    EXPECT_EQ(frame.clearColor, Color(0.5f, 0, 0, 1));
    ASSERT_TRUE(frame.background);
    EXPECT_EQ(frame.background->topLeft, Color::red());
    ASSERT_TRUE(frame.light);
    EXPECT_EQ(frame.light->direction, Vector3::down());
    EXPECT_FLOAT_EQ(frame.light->intensity, 0.7f);

    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].color, Color::green());
    // The last column of the matrix holds the translation.
    EXPECT_EQ(frame.meshes[0].localToWorld.GetColumn3(3), Vector3(1, 2, 3));

    ASSERT_EQ(frame.sprites.size(), 1u);
    EXPECT_EQ(frame.sprites[0].size, Vector2(0.32f, 0.16f));
    EXPECT_EQ(frame.sprites[0].uv, Rect(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(frame.sprites[0].pivot, Vector2(0, 0));
    EXPECT_FLOAT_EQ(frame.sprites[0].color.a, 0.5f);

    ASSERT_EQ(frame.ui.size(), 2u);
    EXPECT_EQ(frame.ui[0].image.color, Color::blue());
    EXPECT_EQ(frame.ui[1].image.color, Color::red());

    // Without a camera the 2D layer still shows.
    main->SetActive(false);
    GameObject::Find("other")->SetActive(false);
    const Render::Frame bare = Render::CaptureScene({100, 200}, Render::CurrentFontMetrics());
    EXPECT_FALSE(bare.camera);
    EXPECT_TRUE(bare.meshes.empty());
    EXPECT_EQ(bare.ui.size(), 2u);
}

TEST_F(SceneRendererTest, OwnMaterialsAreCopiedOnFirstUse) {
    auto shared = std::make_shared<Material>();
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Changed after both renderers took it, and seen through b: setting a shared material keeps
    // the pointer and makes no copy.
    shared->color = Color::yellow();
    EXPECT_EQ(b->sharedMaterial()->color, Color::yellow());
    // Asking for material() gives the renderer a copy of its own, which sharedMaterial() returns
    // from then on. Writing to it therefore leaves b yellow.
    a->material().color = Color::red();
    EXPECT_EQ(a->sharedMaterial()->color, Color::red());
    EXPECT_EQ(b->sharedMaterial()->color, Color::yellow());

    GameObject* copy = Object::Instantiate(a->gameObject());
    auto* c = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial()->color, Color::red());
    // The instantiated object starts with a's colour, but its first material() call must part it
    // from a as well, or this would turn a blue.
    c->material().color = Color::blue();
    EXPECT_EQ(a->sharedMaterial()->color, Color::red());
}

TEST_F(SceneRendererTest, ParticleSystemsRunInGameTime) {
    GameObject* effect = GameObject::Create("effect");
    // The function runs before the system decides whether to play on awake. That is why the child,
    // which switches this off, is found stopped right after it was added.
    auto* particles = effect->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.main().duration = 0.5f;
        p.main().loop = false;
        p.main().startLifetime = 0.25f;
        // No steady emission, so the count of 12 can come from the burst alone.
        p.main().rateOverTime = 0;
        p.main().bursts = {{0, 12}};
    });
    auto* child =
        GameObject::Create("confetti", effect->transform())->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.SetPlayOnAwake(false);
        });
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_TRUE(child->isStopped());
    Frames(2);
    EXPECT_EQ(particles->particleCount(), 12);
    // Particles are captured as sprites, one each, and like the rest of the world they need a
    // camera.
    EXPECT_EQ(Render::CaptureScene({100, 100}, Render::CurrentFontMetrics()).sprites.size(), 0u);
    MakeCamera("camera", {0, 0, -10});
    EXPECT_EQ(Render::CaptureScene({100, 100}, Render::CurrentFontMetrics()).sprites.size(), 12u);
    // The burst dies at 0.25 s, the cycle ends at 0.5 s.
    Frames(20);
    // 22 frames have passed by now and 34 by the next check. With steps of a 60th of a second that
    // is about 0.37 s and 0.57 s, on either side of the cycle's end.
    EXPECT_TRUE(particles->isPlaying());
    Frames(12);
    EXPECT_TRUE(particles->isStopped());

    particles->Play();
    EXPECT_TRUE(child->isPlaying());
    // Play reached the child too; passing false keeps the stop to this system alone.
    particles->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(particles->isPlaying());

    GameObject* copy = Object::Instantiate(effect);
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->main().bursts.size(), 1u);
    // A copy takes over the settings, bursts included, but starts with no particles.
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->particleCount(), 0);
}

TEST_F(SceneRendererTest, DrawsEachFrameAndWritesTheScreenshot) {
    GameObject* camera = MakeCamera("camera", {0, 0, -5});
    camera->GetComponent<Camera>()->SetBackground(Render::Background::Vertical(Color::blue(), Color::green()));
    auto* box = GameObject::Create("box")->AddComponent<MeshRenderer>();
    box->SetMesh(Box());
    box->material().color = Color::red();
    // Unlit, so the pixel read later is exactly the material's red and not shaded by any light.
    box->material().lit = false;
    GameObject::Create("panel")->AddComponent<Panel>()->color = Color::white();

    Render::WindowOptions options;
    options.size = {120, 160};
    options.offscreen = true;
    auto renderer = Render::Renderer::CreateWindow(options);
    const std::string path = std::string(TOWER_TEST_BINARY_DIR) + "/scene-renderer.png";
    // A picture left by an earlier run would otherwise let the test pass without anything being
    // written.
    std::filesystem::remove(path);
    {
        // While it lives, the view makes the window's size the current screen size. The block ends
        // its life before the size is read again, which is then back at 540 by 960.
        Render::SceneRenderer view(engine(), *renderer);
        EXPECT_EQ(Render::CurrentScreenSize(), (PixelSize{120, 160}));
        view.ScreenshotAt(3, path);
        Frames(2);
        EXPECT_FALSE(view.screenshotWritten());
        Frame();
        EXPECT_TRUE(view.screenshotWritten());
        // Seen from straight ahead, the box turns one face to the camera, and that is two
        // triangles. The other faces point away and aren't drawn.
        EXPECT_EQ(renderer->stats().trianglesDrawn, 2);
        EXPECT_EQ(renderer->stats().uiItems, 1);
    }
    EXPECT_EQ(Render::CurrentScreenSize(), (PixelSize{540, 960}));
    const Render::Image image = Render::ReadPng(path);
    ASSERT_EQ(image.size(), (PixelSize{120, 160}));
    EXPECT_EQ(image.GetPixel(60, 80), Color32(255, 0, 0, 255));
    // Inside the panel's strip, as y counts from the bottom edge and 10 is below its height of 20.
    EXPECT_EQ(image.GetPixel(60, 10), Color32(255, 255, 255, 255));
    // The background's top row, blended all but fully to its top colour.
    EXPECT_NEAR(image.GetPixel(2, 159).g, 255, 2);
    EXPECT_NEAR(image.GetPixel(2, 159).b, 0, 2);
    EXPECT_TRUE(log().Contains(LogType::Log, "Screenshot written to " + path));
}

}  // namespace
}  // namespace Platform::Testing
