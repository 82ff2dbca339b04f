/*
 * Builds a tower level by hand, without the game scene, and saves a picture of it for each of
 * three levels. Shoot makes the manager, the tower, camera, light and ball in turn, then renders
 * them to a file in the test's build folder. Only the first test examines pixels; the other two
 * leave their pictures to be looked at and would fail only if building or rendering did.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/SaveController.h"
#include "game/TowerTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Mesh.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/MeshRenderer.h"
#include "support/HeadlessEngine.h"
#include "support/Screenshot.h"

namespace TowerGame {
namespace {

using Platform::GameObject;
using Platform::Vector3;

class TowerScreenshotTest : public Platform::Testing::EngineTest {
protected:
    // A generated level as the game's camera sees it before play begins, with a ball on the top ring.
    Platform::Render::Image Shoot(int level, const std::string& file) {
        const GameSettings& settings = *GameSettings::Load();
        SaveController::SetPassedLevels(level);
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Generation only: the manager's play stays off.
        manager->SetEnabled(false);
        manager->currentLevel = level;
        // The difficulty is asked for after the passed and current levels are set, and the two
        // containers below exist before the generator runs.
        manager->trapOccurenceDecreaser = manager->GetDifficult();
        manager->CurrentStepColor = settings.StepColor[1];
        manager->GeneratedObjects = GameObject::Create("GeneratedObjects");
        manager->CoinContainer = GameObject::Create("CoinContainer");
        manager->TriggerLiveAutoGenerator();
        // The centre column is added separately from the generated rings.
        Platform::Object::Instantiate(settings.CenterCylinderSample.Value());

        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        // From 9 up and 15 back, the tower's top lies about 31 degrees below the horizontal. The
        // camera looks down 43 degrees, so the top appears above the middle of the picture.
        eye->transform()->SetPosition({-1.33f, 9, -15});
        eye->transform()->SetEulerAngles({43, 6.383f, 0.083f});
        auto* camera = eye->AddComponent<Platform::Camera>();
        camera->SetFieldOfView(66.1f);
        const Platform::Color sky = manager->levelColorPair.normalPlatformGradientColor.Evaluate(0);
        // Both ends of the gradient get the same colour, so a single pixel can stand for the whole
        // sky.
        camera->SetBackground(Platform::Render::Background::Vertical(sky, sky));
        GameObject* sun = GameObject::Create("Light");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Platform::Light>()->SetIntensity(settings.sceneLightCurve.Evaluate(0));

        const float radius = settings.templates.ballRadius;
        GameObject* ball = GameObject::Create("Ball");
        // The ball's pivot is at its bottom: it hangs at 0.2 plus the bounce height at 0.3 on the
        // curve, and the body is raised by one radius to rest on it.
        ball->transform()->SetPosition(
            {0, 0.2f + settings.PlayerJumpCurve.Evaluate(0.3f), settings.playerPositionOnZAxis});
        GameObject* body = GameObject::Create("Body", ball->transform());
        body->transform()->SetLocalPosition({0, radius, 0});
        auto* renderer = body->AddComponent<Platform::MeshRenderer>();
        renderer->SetMesh(std::make_shared<const Platform::Render::Mesh>(Platform::Render::Meshes::UvSphere(radius)));
        renderer->material().color = {1, 1, 1, 1};

        // The folder must exist before the picture is saved into it.
        std::filesystem::create_directories(std::string(TOWER_TEST_BINARY_DIR) + "/game");
        return Platform::Testing::ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/game/" + file, 540, 960);
    }
};

TEST_F(TowerScreenshotTest, AGeneratedLevelStandsInTheMiddleOfTheView) {
    const Platform::Render::Image image = Shoot(0, "tower-level-0.png");
    // The tower's top ring, a little above the middle of the picture, is not the background.
    const Platform::Color32 sky = image.GetPixel(20, 940);
    // Half of the 540 width is 270, and y counts from the bottom, so 620 lies above the middle at
    // 480. The sky sample comes from near a top corner, clear of the tower.
    EXPECT_NE(image.GetPixel(270, 620), sky);
}

TEST_F(TowerScreenshotTest, ABonusLevelShowsItsCoins) { Shoot(4, "tower-level-4.png"); }

TEST_F(TowerScreenshotTest, AHardLevelHasTrapsAndTurns) { Shoot(30, "tower-level-30.png"); }

}  // namespace
}  // namespace TowerGame
