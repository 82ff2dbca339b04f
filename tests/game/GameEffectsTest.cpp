/*
 * Checks the moving decoration of the game: the star field, the background gradient, meteors,
 * splashes, coins and small animation components. The first fixture works on the game scene and
 * reaches its state through game() and settings(); the second puts single objects on a bare
 * engine. Tests set fields first, then step frames or call one game method directly, and compare
 * positions, colours and lifetimes. Frame counts stand for time at 60 frames a second, so 30
 * frames are half a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "GameSceneFixture.h"
#include "game/CameraControl.h"
#include "game/Coin.h"
#include "game/Effects.h"
#include "game/TowerTemplates.h"
#include "platform/base/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/engine/Time.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "support/HeadlessEngine.h"

namespace TowerGame {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Transform;
using Platform::Vector3;

// The colour keys sit at 0 and 1 and both alpha keys are 1, so a ramp from black to white gives an
// opaque mid grey at 0.5.
Platform::Gradient Ramp(Color from, Color to) { return Platform::Gradient({{from, 0}, {to, 1}}, {{1, 0}, {1, 1}}); }

// Compares the corners exactly, without a tolerance, which suits two backgrounds computed from the
// same inputs.
bool Same(const Platform::Render::Background& a, const Platform::Render::Background& b) {
    return a.bottomLeft == b.bottomLeft && a.bottomRight == b.bottomRight && a.topRight == b.topRight &&
           a.topLeft == b.topLeft;
}

class GameEffectsTest : public Testing::GameSceneTest {
protected:
    int Stars() const { return game().StarParent->transform()->childCount(); }
    // Meteors share the garbage container with broken rings. A child counts as a meteor when it
    // carries a Rigidbody itself and lacks the broken step tag, so rings on their way out do not
    // distort the count.
    std::vector<GameObject*> Meteors() const {
        std::vector<GameObject*> found;
        const Transform& garbage = *game().GarbageObjects->transform();
        for (int i = 0; i < garbage.childCount(); ++i) {
            GameObject* child = garbage.GetChild(i)->gameObject();
            if (child->GetComponent<Platform::Rigidbody>() && !child->CompareTag(GameManager::kBrokenStepTag))
                found.push_back(child);
        }
        return found;
    }
};

TEST_F(GameEffectsTest, TheStarCountIsDrawnAfreshBeforeEachStar) {
    // Equal bounds leave a single possible count, so this part does not depend on the random
    // state.
    settings().minStarCount = settings().maxStarCount = 7;
    game().ShuffleStars();
    EXPECT_EQ(Stars(), 7);
    EXPECT_EQ(game().StarParent->name(), "BackgroundStars");

    settings().minStarCount = 10;
    settings().maxStarCount = 20;
    std::set<int> counts;
    for (int seed = 0; seed < 40; ++seed) {
        // Fixed seeds repeat the same forty draws on every run, so the check for more than one
        // distinct count does not pass or fail by luck.
        Platform::Random::Shared().InitState(seed);
        game().ShuffleStars();
        counts.insert(Stars());
    }
    EXPECT_GE(*counts.begin(), 10);
    // The upper bound is exclusive: settings of 10 and 20 give counts from 10 to 19.
    EXPECT_LE(*counts.rbegin(), 19);
    EXPECT_GT(counts.size(), 1u);
    // The old field goes at the end of the frame.
    Frame();
    // The sprites alive must be exactly the stars of the last field. A field left over from one of
    // the shuffles makes the difference positive, and a shortage wraps to a huge unsigned number,
    // so both fail.
    EXPECT_EQ(GameObject::FindObjectsOfType<Platform::SpriteRenderer>().size() -
                  static_cast<std::size_t>(Stars()),
              0u);
}

TEST_F(GameEffectsTest, StarsRiseAndOneAboveTheCeilingIsReplacedJustBelowTheField) {
    Transform& parent = *game().StarParent->transform();
    const int count = parent.childCount();
    ASSERT_GT(count, 0);
    const float y0 = parent.GetChild(0)->position().y;
    game().MovingStars();
    // The speed is a distance per call, not per second: one call lifts a star by normalStarSpeed
    // whatever the frame time.
    EXPECT_FLOAT_EQ(parent.GetChild(0)->position().y, y0 + settings().normalStarSpeed);

    // Every star at once past the ceiling: each is replaced while the frame walks the field.
    std::set<float> offsets;
    for (int round = 0; round < 8; ++round) {
        for (int i = 0; i < parent.childCount(); ++i) {
            Transform& star = *parent.GetChild(i);
            star.SetPosition({star.position().x, 10.5f, star.position().z});
        }
        Frame();
        // The count must hold right after the frame, so a replaced star has to leave the field in
        // the same frame in which its successor joins it.
        ASSERT_EQ(parent.childCount(), count);
        for (int i = 0; i < parent.childCount(); ++i) {
            const float offset = parent.GetChild(i)->localPosition().y - settings().StarGenerationPoint.y;
            // A star still this high is taken as one that the frame did not replace; it says
            // nothing about where new stars start.
            if (parent.GetChild(i)->position().y > 5) continue;
            // New stars start a whole number of units, from 6 to 10, below the generation point.
            // That allows five heights, of which at least three must turn up over the eight
            // rounds.
            EXPECT_EQ(offset, std::round(offset));
            EXPECT_GE(offset, -10);
            EXPECT_LE(offset, -6);
            offsets.insert(offset);
        }
    }
    EXPECT_GT(offsets.size(), 2u);
}

TEST_F(GameEffectsTest, TheBackgroundBlendsTheLevelGradientTowardTheBonusColours) {
    auto* background = GameObject::Create("Camera")->AddComponent<CameraControl>();
    background->bottom = Ramp({0, 0, 0, 1}, {1, 1, 1, 1});
    background->top = Ramp({1, 0, 0, 1}, {0, 0, 1, 1});
    background->overrideBottom = {0, 1, 0, 1};
    background->overrideTop = {1, 1, 0, 1};
    background->overrideMultiplierControlCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);

    background->overrideMultiplier = 0;
    // Halfway along the ramps, black to white gives 0.5 in each channel and red to blue gives
    // (0.5, 0, 0.5). With the multiplier at 0 the override colours have no share.
    const Platform::Render::Background plain = background->BackgroundAt(0.5f);
    EXPECT_EQ(plain.bottomLeft, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(plain.bottomRight, plain.bottomLeft);
    EXPECT_EQ(plain.topLeft, Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(plain.topRight, plain.topLeft);

    background->overrideMultiplier = 1;
    // At a multiplier of 1 the curve also gives 1, so the override colours replace the gradient
    // completely.
    const Platform::Render::Background bonus = background->BackgroundAt(0.5f);
    EXPECT_EQ(bonus.bottomLeft, Color(0, 1, 0, 1));
    EXPECT_EQ(bonus.topLeft, Color(1, 1, 0, 1));

    // Half the multiplier through the curve w(m) = m: a quarter of the bonus colour.
    background->overrideMultiplier = 0.5f;
    // The multiplier is applied twice, directly and through the curve: 0.5 * 0.5 = 0.25. At
    // position 0 the bottom goes from black a quarter of the way to green, and the top from red a
    // quarter of the way to yellow.
    const Platform::Render::Background quarter = background->BackgroundAt(0);
    EXPECT_EQ(quarter.bottomLeft, Color(0, 0.25f, 0, 1));
    EXPECT_EQ(quarter.topLeft, Color(1, 0.25f, 0, 1));
}

TEST_F(GameEffectsTest, TheScenesBackgroundFollowsTheLevelGradientAndTheProgress) {
    Load(2);
    Frame();
    const auto* camera = Platform::Camera::main();
    ASSERT_TRUE(camera && camera->background());
    const auto* background = camera->GetComponent<CameraControl>();
    // One sample inside the ramp stands for the whole gradient; 0.3 lies off both ends, where
    // differing ramps could still agree.
    EXPECT_EQ(background->bottom.Evaluate(0.3f), game().levelColorPair.normalPlatformGradientColor.Evaluate(0.3f));
    EXPECT_EQ(background->overrideBottom, game().overrideBottom);
    // No ring is broken yet, so the progress that picks the gradient position is 0.
    EXPECT_TRUE(Same(*camera->background(), background->BackgroundAt(0)));
}

TEST_F(GameEffectsTest, AMeteorFliesTowardTheTowerFromEitherSideAndGoes) {
    Load(0);
    settings().MeteorDestroyTime = 0.5f;
    int left = 0;
    int right = 0;
    for (int i = 0; i < 60; ++i) {
        // Puts the counter past the random wait, so each call is due to create a meteor. No frame
        // runs inside the loop, and all sixty are still at their starting points when they are
        // measured.
        game().meteorTimeCounter = game().meteorRandomValue + 1;
        game().AttemptToGenerateMeteor();
        EXPECT_EQ(game().meteorTimeCounter, Platform::Time::deltaTime()) << "reset, then the frame time";
    }
    const std::vector<GameObject*> meteors = Meteors();
    ASSERT_EQ(meteors.size(), 60u);
    for (GameObject* meteor : meteors) {
        const Vector3 at = meteor->transform()->position();
        const Vector3 v = meteor->GetComponent<Platform::Rigidbody>()->velocity();
        EXPECT_EQ(at.y, 10);
        EXPECT_GE(std::fabs(at.x), 3);
        EXPECT_LE(std::fabs(at.x), 5);
        EXPECT_GE(std::fabs(at.z), 5);
        EXPECT_LE(std::fabs(at.z), 7);
        // Position and velocity along x must have opposite signs: a meteor starting at x = -4
        // needs a positive x velocity to come closer.
        EXPECT_LT(at.x * v.x, 0) << "toward the tower";
        EXPECT_LE(v.y, settings().MeteorYAxisVelocityMax);
        EXPECT_GE(v.y, settings().MeteorYAxisVelocityMin);
        (at.x < 0 ? left : right)++;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // No meteor until the wait has passed.
    game().meteorTimeCounter = 0;
    game().meteorRandomValue = 1;
    game().AttemptToGenerateMeteor();
    EXPECT_EQ(Meteors().size(), 60u);
    // 40 frames are about 0.67 seconds, past the destroy time of 0.5 but short of the wait of 1
    // second set above, so no new meteor is due to replace those that go.
    Frames(40);
    EXPECT_TRUE(Meteors().empty());
}

TEST_F(GameEffectsTest, ABounceLeavesASplashOnTheTopRingThatTurnsWithIt) {
    Load(0);
    ClearObstacles();
    GameObject* ring = TopRing();
    ASSERT_TRUE(FramesUntil([&] {
        return GameObject::Find("splash") != nullptr;
    }));
    GameObject* splash = GameObject::Find("splash");
    // The splash hangs two levels below the ring, on the first child of its first child, and not
    // on the ring object itself. That parent carries it round as the ring turns.
    Transform* mesh = ring->transform()->GetChild(0)->GetChild(0);
    EXPECT_EQ(splash->transform()->parent(), mesh);
    EXPECT_EQ(splash->transform()->GetSiblingIndex(), mesh->childCount() - 1);
    EXPECT_NE(splash->GetComponent<Platform::SpriteRenderer>()->sprite(), nullptr);
    EXPECT_NE(splash->GetComponent<SplashDestroyer>(), nullptr);
    const Vector3 at = splash->transform()->position();
    Frame();
    EXPECT_NE(splash->transform()->position(), at) << "it turns with the ring";
}

TEST_F(GameEffectsTest, ACollectedCoinHidesStopsTouchingAndGoesAfterItsBurst) {
    GameObject* coin = Platform::Object::Instantiate(Platform::Resources::Load<GameObject>(std::string(TowerTemplates::kCoin)));
    // Away from the ball.
    coin->transform()->SetPosition({0, 6, 0});
    Coin* body = coin->GetComponentInChildren<Coin>();
    ASSERT_TRUE(body);
    const float yaw = coin->transform()->eulerAngles().y;
    Frames(30);
    // 30 frames are half a second, hence half of the speed in degrees per second.
    EXPECT_NEAR(coin->transform()->eulerAngles().y, yaw + body->rotationSpeed * 0.5f, 0.5f) << "spins";
    body->Collected();
    EXPECT_TRUE(body->isCollected);
    EXPECT_FALSE(body->visibleObject->activeSelf());
    EXPECT_FALSE(body->collider->enabled());
    EXPECT_TRUE(body->particleSystem->isPlaying());
    const float stopped = coin->transform()->eulerAngles().y;
    // The handle turns false once the object is destroyed, so the lifetime can be tested without
    // touching a dead pointer.
    Platform::ObjectPtr<GameObject> held(coin);
    Frame();
    EXPECT_TRUE(held) << "the burst still plays";
    EXPECT_EQ(coin->transform()->eulerAngles().y, stopped);
    // Two more seconds give the burst time to end, after which the whole coin object must be gone,
    // not just its visible part.
    Frames(120);
    EXPECT_FALSE(held);
}

// Needs no game scene: the components under test work on objects that each test creates itself.
class EffectComponentsTest : public Platform::Testing::EngineTest {};

TEST_F(EffectComponentsTest, ASplashOnARingTurningSteadilyGoesOnItsThirdCrossing) {
    GameObject* ring = GameObject::Create("Ring");
    GameObject* splash = GameObject::Create("splash", ring->transform());
    splash->transform()->SetLocalPosition({0.01f, 0, -1.5f});
    auto* destroyer = splash->AddComponent<SplashDestroyer>();
    Platform::ObjectPtr<GameObject> held(splash);
    // 3 degrees a frame: one turn in 120 frames.
    int frames = 0;
    // The frame limit ends the loop if the splash never goes; the check after the loop then fails
    // instead of the test hanging.
    while (held && frames < 400) {
        ring->transform()->Rotate({0, 3, 0});
        Frame();
        ++frames;
        // By frame 70 the ring has turned 210 degrees, past the first half turn only. The counter
        // is read while the object is alive because the component is destroyed with it.
        if (held && frames == 70) {
            EXPECT_EQ(destroyer->_180degreeCounter, 1) << "half a turn";
        }
    }
    EXPECT_FALSE(held);
    EXPECT_NEAR(frames, 180, 2) << "one and a half turns";
}

TEST_F(EffectComponentsTest, FloatingGoesForwardOnePhaseThenTwoBackThenTwoForward) {
    auto* animation = GameObject::Create("Float")->AddComponent<AnimationScript>();
    animation->isAnimated = animation->isFloating = true;
    animation->floatSpeed = 0.1f;
    animation->floatRate = 1;
    Frame();
    std::vector<int> directions;
    float last = animation->transform()->position().z;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Frame();
        const float z = animation->transform()->position().z;
        const int direction = z > last ? 1 : -1;
        // Each entry is a signed run length: its sign is the direction and its size the number of
        // frames. When z falls after 60 rising frames, a -1 is added after the 60 and then grows
        // toward -120. A frame without movement counts as backward.
        if (directions.empty() || directions.back() / std::abs(directions.back()) != direction) {
            directions.push_back(direction);
        } else {
            directions.back() += direction;
        }
        last = z;
    }
    // Runs of frames in each direction: about 60 forward, 120 back, 120 forward, 120 back.
    ASSERT_GE(directions.size(), 4u);
    EXPECT_NEAR(directions[1], -120, 2);
    EXPECT_NEAR(directions[2], 120, 2);
    EXPECT_NEAR(directions[3], -120, 2);
    // The first run has only a lower bound, since the frame before the loop already uses up part
    // of that phase.
    EXPECT_GT(directions[0], 55);
}

TEST_F(EffectComponentsTest, SpinRotateAndScaleFollowTheFrameTime) {
    auto* spin = GameObject::Create("Spin")->AddComponent<Spin>();
    auto* animation = GameObject::Create("Animated")->AddComponent<AnimationScript>();
    animation->isAnimated = animation->isRotating = animation->isScaling = true;
    animation->rotationAngle = {0, 1, 0};
    animation->rotationSpeed = 90;
    animation->startScale = Vector3::one();
    animation->endScale = {2, 2, 2};
    animation->scaleSpeed = 1;
    animation->scaleRate = 100;
    Frame();
    Frames(30);
    // One frame runs before the thirty, and the tolerances leave room for it: at 20 degrees a
    // second it adds 0.33, at 90 it adds 1.5.
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 10, 0.4f);
    EXPECT_NEAR(animation->transform()->eulerAngles().y, 45, 1.6f);
    const float scale = animation->transform()->localScale().x;
    // Closing a sixtieth of the remaining gap each frame gives 2 - (59/60)^30, about 1.40. Growth
    // at a constant rate would reach 1.5 and miss the upper limit.
    EXPECT_GT(scale, 1.3f);
    EXPECT_LT(scale, 1.45f) << "a fraction of what is left each frame";
}

TEST_F(EffectComponentsTest, SelfRemovingEffectsGoWhenTheirParticlesStop) {
    GameObject* effect = GameObject::Create("Burst");
    auto* particles = effect->AddComponent<Platform::ParticleSystem>();
    particles->main().loop = false;
    particles->main().duration = 0.2f;
    // Emission of 0.2 seconds plus a lifetime of 0.2 ends after about 24 frames, so the effect
    // must survive 5 frames and be gone after 65.
    particles->main().startLifetime = 0.2f;
    particles->Play();
    effect->AddComponent<ParticleDestroy>()->particleSystem = particles;
    Platform::ObjectPtr<GameObject> held(effect);
    Frames(5);
    EXPECT_TRUE(held);
    Frames(60);
    EXPECT_FALSE(held);

    GameObject* painted = GameObject::Create("Painted");
    painted->AddComponent<Platform::MeshRenderer>();
    painted->AddComponent<SetColorOfMaterial>()->RandomOfColors = {Color::red(), Color::blue()};
    Frame();
    const Color chosen = painted->GetComponent<Platform::MeshRenderer>()->material().color;
    EXPECT_TRUE(chosen == Color::red() || chosen == Color::blue());
}

}  // namespace
}  // namespace TowerGame
