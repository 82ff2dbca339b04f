// GameManager's effects around the play: the star field, the meteors of meteor mode and the paint splashes.

#include <string>
#include <vector>

#include "game/Effects.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/render/scene/SpriteRenderer.h"

namespace TowerGame {

using Platform::GameObject;
using Platform::ObjectPtr;
using Platform::Random;
using Platform::Transform;
using Platform::Vector3;

namespace {

// A star that rises above this height makes way for a new one below the field.
constexpr float kStarCeiling = 10;
// A replacement star's height offset, int[-10, -5): -10 to -6.
constexpr int kNewStarLowest = -10;
constexpr int kNewStarBelow = -5;

}  // namespace

// Replaces the whole star field: the old parent is destroyed and a new one is filled with stars
// spread through the generation box.
void GameManager::ShuffleStars() {
    if (!settings) return;
    const GameSettings& s = *settings;
    Destroy(StarParent.get());
    StarParent = GameObject::Create("BackgroundStars");
    StarParent->transform()->SetPosition(s.StarGenerationPoint);
    Random& random = Random::Shared();
    // The limit is drawn again before each star, so the loop ends at the first draw that does not
    // exceed the count. With limits 10 and 20 that gives at least 10 stars and at most 19, and the
    // number of draws taken from the shared sequence varies.
    for (int added = 0; added < random.Range(s.minStarCount, s.maxStarCount); ++added) GenerateAStar(true);
}

// Makes one star, or nothing when the settings, the parent or the sample is missing. The draws run
// in the order size, alpha, x, y, z; reordering them changes what a given random state produces.
void GameManager::GenerateAStar(bool isFirstTime) {
    if (!settings || !StarParent) return;
    const GameSettings& s = *settings;
    const GameObject* sample = s.StarSample.Value();
    if (!sample) return;
    Random& random = Random::Shared();
    GameObject* star = Instantiate(sample, StarParent->transform());
    const float size = random.Range(s.starSizeMin, s.starSizeMax);
    star->transform()->SetLocalScale({size, size, size});
    // Drawn before the sprite is looked up, so a sample without a sprite uses up the same number
    // of draws.
    const float alpha = random.Range(s.starAlphaTransparentMin, s.starAlphaTransparentMax);
    if (auto* sprite = star->GetComponent<Platform::SpriteRenderer>()) {
        Platform::Color color = sprite->color();
        color.a = alpha;
        sprite->SetColor(color);
    }
    const Vector3 box = s.StarGenerationSize;
    const float x = random.Range(-box.x / 2, box.x / 2);
    // A first star may stand at any height in the box. A replacement uses the integer range, so
    // its offset is a whole number.
    const float y = isFirstTime ? random.Range(-box.y / 2, box.y / 2)
                                : static_cast<float>(random.Range(kNewStarLowest, kNewStarBelow));
    const float z = random.Range(-box.z / 2, box.z / 2);
    star->transform()->SetLocalPosition(s.StarGenerationPoint + Vector3{x, y, z});
}

void GameManager::MovingStars() {
    if (!StarParent) return;
    // The speed is used as the distance covered by one call; the frame time does not enter.
    const float rise = isBreakingBonusConsuming ? settings->whenPlayerMeteorStarSpeed : settings->normalStarSpeed;
    // Replacing a star adds a child: the walk covers the stars that stood when it began.
    Transform& parent = *StarParent->transform();
    // Object pointers rather than raw ones, so the loop can skip a star that is gone by the time
    // its turn comes.
    std::vector<ObjectPtr<Transform>> stars;
    stars.reserve(static_cast<std::size_t>(parent.childCount()));
    for (int i = 0; i < parent.childCount(); ++i) stars.emplace_back(parent.GetChild(i));
    for (const ObjectPtr<Transform>& star : stars) {
        if (!star) continue;
        // World space is needed because LookAt below turns the stars, so their own up axis no
        // longer points upwards.
        star->Translate({0, rise, 0}, Platform::Space::World);
        if (star->position().y > kStarCeiling) {
            Destroy(star->gameObject());
            // The new star is not in the list, so it is first moved and turned towards the camera
            // on the next call.
            GenerateAStar(false);
            continue;
        }
        if (CameraTransform) star->LookAt(*CameraTransform);
    }
}

void GameManager::AttemptToGenerateMeteor() {
    if (!settings) return;
    const GameSettings& s = *settings;
    // The counter is compared before this call's time is added, so a meteor appears on a call
    // after the wait has passed. The next wait is drawn anew, from 0 to the configured maximum.
    if (meteorTimeCounter > meteorRandomValue) {
        Random& random = Random::Shared();
        meteorRandomValue = random.Range(0.0f, s.MeteorGenerateTimeCounterRandomMax);
        meteorTimeCounter = 0;
        // Keeps meteors off the middle: x lies 3 to 5 to either side with even chances, z lies 5
        // to 7 away and is positive in about 40 percent of cases.
        const float x = random.Range(3.0f, 5.0f) * (random.value() > 0.5f ? 1.0f : -1.0f);
        const float z = random.Range(5.0f, 7.0f) * (random.value() > 0.6f ? 1.0f : -1.0f);
        const GameObject* sample = s.MeteorSample.Value();
        // The counter has already been reset, so a missing sample or parent skips this meteor
        // instead of trying again on the next call.
        if (sample && GarbageObjects) {
            GameObject* meteor = Instantiate(sample, GarbageObjects->transform());
            meteor->transform()->SetPosition({x, 10, z});
            if (auto* body = meteor->GetComponent<Platform::Rigidbody>()) {
                const float vx = random.Range(s.MeteorXAxisVelocityMin, s.MeteorXAxisVelocityMax);
                const float vy = random.Range(s.MeteorYAxisVelocityMin, s.MeteorYAxisVelocityMax);
                // Positive drawn speeds send the meteor across the middle: one at x = -4 flies
                // towards positive x, one at x = 4 towards negative x.
                body->SetVelocity({vx * (x < 0 ? 1.0f : -1.0f), vy, 0});
            }
            Destroy(meteor, s.MeteorDestroyTime);
        }
    }
    meteorTimeCounter += Platform::Time::deltaTime();
}

void GameManager::AddSplash(const Vector3& position) {
    if (!settings || generatedLevelSteps.empty() || !generatedLevelSteps.front().step) return;
    const GameSettings& s = *settings;
    // The ending platform when it is all that is left, else the top ring's first piece.
    Transform* holder = generatedLevelSteps.front().step->transform();
    const bool ending = generatedLevelSteps.size() == 1;
    if (!ending) {
        if (holder->childCount() == 0) return;
        holder = holder->GetChild(0);
    }
    Transform* origin = holder->Find("splashOrigin");
    // For a ring, the splash hangs on the first child of its first piece, which is the mesh, while
    // the origin is looked up on the piece. The ending platform serves as both.
    Transform* attachTo = ending ? holder : (holder->childCount() > 0 ? holder->GetChild(0) : nullptr);
    if (!origin || !attachTo) return;

    GameObject* splash = GameObject::Create("splash");
    Transform& place = *splash->transform();
    place.SetEulerAngles({90, 0, 0});
    place.SetLocalScale({s.splashSpriteScale, s.splashSpriteScale, s.splashSpriteScale});
    // The origin's own height: the top ring stands at height 0 when the ball bounces on it.
    place.SetPosition({position.x, origin->localPosition().y, position.z});
    // Attached after placing, with the world pose kept, so the parent's scale and rotation do not
    // distort the values set above; from then on the splash turns with the ring.
    place.SetParent(attachTo, true);
    place.SetAsLastSibling();
    auto* sprite = splash->AddComponent<Platform::SpriteRenderer>();
    if (!s.splashSpriteSamples.empty()) {
        // The upper bound is exclusive, so the pick is a valid index.
        const int pick = Random::Shared().Range(0, static_cast<int>(s.splashSpriteSamples.size()));
        sprite->SetSprite(s.splashSpriteSamples[static_cast<std::size_t>(pick)].Value());
    }
    splash->AddComponent<SplashDestroyer>();
}

}  // namespace TowerGame
