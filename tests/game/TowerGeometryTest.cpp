#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/SaveController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "support/HeadlessEngine.h"

namespace TowerGame {
namespace {

using Platform::Collider;
using Platform::GameObject;
using Platform::Vector3;

// Notes the pieces and coins the ball touches in a step, as "<ring index>/<piece index>" or "coin".
class Contacts : public Platform::Behaviour, public Platform::ITriggerListener {
public:
    const GameManager* manager = nullptr;
    std::set<std::string> touched;

    void OnTriggerEnter(Collider& other) override { Note(other); }
    void OnTriggerStay(Collider& other) override { Note(other); }

private:
    void Note(Collider& other) {
        Platform::Transform* piece = other.transform()->parent();
        if (!piece || !piece->parent()) {
            touched.insert("?");
            return;
        }
        if (piece->name().starts_with("Coin")) {
            touched.insert("coin");
            return;
        }
        const Platform::Transform* ring = piece->parent();
        for (std::size_t i = 0; i < manager->generatedLevelSteps.size(); ++i) {
            if (manager->generatedLevelSteps[i].step.get() == ring->gameObject()) {
                touched.insert(std::to_string(i) + "/" + std::to_string(piece->GetSiblingIndex()));
                return;
            }
        }
        touched.insert("?");
    }
};

// The ball as the game's constants make it: at x = 0 and the settings' z, its bottom at its pivot, which comes
// down to 0.2 above the top ring, and a trigger round its centre reaching a little further.
class TowerGeometryTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings = GameSettings::Load();
        const TowerTemplateSettings& t = settings->templates;
        ball = GameObject::Create("Ball");
        auto* trigger = ball->AddComponent<Platform::SphereCollider>();
        trigger->SetCenter({0, t.ballRadius, 0});
        trigger->SetRadius(t.ballRadius + t.ballTriggerReach);
        trigger->SetIsTrigger(true);
        contacts = ball->AddComponent<Contacts>();
    }

    GameManager* Level(int level, int passed) {
        SaveController::SetPassedLevels(passed);
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Generation only: the manager's play stays off.
        manager->SetEnabled(false);
        manager->currentLevel = level;
        manager->trapOccurenceDecreaser = manager->GetDifficult();
        manager->GeneratedObjects = GameObject::Create("GeneratedObjects");
        manager->CoinContainer = GameObject::Create("CoinContainer");
        manager->TriggerLiveAutoGenerator();
        contacts->manager = manager;
        return manager;
    }
    // The ball at this height above its bounce reference; what it touches in the next fixed step.
    std::set<std::string> TouchedAt(float height) {
        ball->transform()->SetPosition({0, 0.2f + height, settings->playerPositionOnZAxis});
        contacts->touched.clear();
        const float before = Platform::Time::fixedTime();
        while (Platform::Time::fixedTime() == before) Frame();
        return contacts->touched;
    }
    // The piece of the ring whose span holds the ball's direction (yaw 180, towards -z).
    static int PieceUnderTheBall(float ringYaw, int count) {
        const float slot = 360.0f / static_cast<float>(count);
        const float local = std::fmod(180 - ringYaw + 720 + slot / 2, 360);
        return static_cast<int>(local / slot) % count;
    }

    GameSettings* settings = nullptr;
    GameObject* ball = nullptr;
    Contacts* contacts = nullptr;
};

TEST_F(TowerGeometryTest, TheBallComingDownTouchesThePieceUnderItOnTheTopRingOnly) {
    GameManager* manager = Level(1, 1);
    GameObject* top = manager->generatedLevelSteps[0].step.get();
    const int count = top->transform()->childCount();
    const float slot = 360.0f / static_cast<float>(count);
    // The ball's half-width as an angle at its distance from the axis.
    const float halfWidth = std::asin((settings->templates.ballRadius + settings->templates.ballTriggerReach) /
                                      std::fabs(settings->playerPositionOnZAxis)) *
                            Platform::Mathf::Rad2Deg;
    int seams = 0;
    for (float yaw = 0; yaw < 360; yaw += 7.3f) {
        SCOPED_TRACE(yaw);
        top->transform()->SetLocalEulerAngles({0, yaw, 0});
        const std::set<std::string> touched = TouchedAt(0);
        const int under = PieceUnderTheBall(yaw, count);
        EXPECT_TRUE(touched.count("0/" + std::to_string(under))) << "the piece under the ball";
        // Its neighbours only when the ball overhangs the seam; never a ring below.
        const float intoPiece = std::fmod(180 - yaw + 720 + slot / 2, slot);
        const bool nearSeam = intoPiece < halfWidth + 0.5f || slot - intoPiece < halfWidth + 0.5f;
        EXPECT_LE(touched.size(), nearSeam ? 2u : 1u);
        seams += touched.size() == 2;
        for (const std::string& what : touched) EXPECT_EQ(what.substr(0, 2), "0/") << what;
        EXPECT_TRUE(TouchedAt(settings->PlayerJumpCurve.Evaluate(0.5f)).empty()) << "at the top of the bounce";
        EXPECT_TRUE(TouchedAt(0.15f).empty()) << "a little above the ring";
    }
    EXPECT_GT(seams, 0);
}

TEST_F(TowerGeometryTest, RingBreaksRaiseTheNextRingIntoTheBallWithoutDrifting) {
    GameManager* manager = Level(50, 50);
    ASSERT_GT(manager->generatedLevelSteps.size() + manager->stepGenerationQueue.size(), 60u);
    GameObject* garbage = GameObject::Create("GarbageObjects");
    // Holding down through a long run: each broken ring goes, the tower rises 0.198, the next ring is solid.
    for (int breaks = 0; breaks < 60; ++breaks) {
        SCOPED_TRACE(breaks);
        const std::set<std::string> touched = TouchedAt(0);
        ASSERT_FALSE(touched.empty()) << "the pressed ball reaches the top ring";
        GameObject* broken = manager->generatedLevelSteps.front().step.get();
        broken->transform()->SetParent(garbage->transform());
        Platform::Object::Destroy(broken);
        manager->generatedLevelSteps.erase(manager->generatedLevelSteps.begin());
        manager->GenerateStep();
        Platform::Transform& tower = *manager->GeneratedObjects->transform();
        tower.SetPosition(tower.position() + Vector3(0, 0.198f, 0));
        GameManager::MakeSolid(*manager->generatedLevelSteps.front().step);
    }
    const float topHeight = manager->generatedLevelSteps.front().step->transform()->position().y;
    EXPECT_NEAR(topHeight, 0, 1e-3f) << "the top ring stays level with the first";
}

TEST_F(TowerGeometryTest, TheCoinOfTheTopRingMeetsTheBall) {
    GameManager* manager = Level(4, 4);
    ASSERT_TRUE(manager->IsBonusLevel());
    // The coin line starts at yaw 0, where the ball bounces.
    EXPECT_TRUE(TouchedAt(0).count("coin"));
    manager->CoinContainer->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(TouchedAt(0).count("coin")) << "turned away";
}

}  // namespace
}  // namespace TowerGame
