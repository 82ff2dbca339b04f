#pragma once

// The tower game's scene component. This part of it generates the levels: every level is made from its index. The
// engine's generator is seeded from the index, one text line is written per ring (rotation speed, angle offset,
// pattern, two colours, two scales, obstacle layout), the lines are read back into a queue of ring descriptions, and
// the first rings are built; GenerateStep builds one more ring each time one breaks, and the ending platform once the
// queue runs dry. The same index, seed and number of levels passed give the same rings, but for the colour scheme and
// the scale curve, which are picked by a clock-seeded generator. The engine's generator is left as it was found.
//
// The editor values live in a GameSettings asset (GameSettings.h), loaded from Resources "Game/GameSettings" when
// none is set before Awake. Settings without patterns, colour pairs or scale curves, or with a pattern of fewer than
// one piece, are reported at Awake with one error line, and no level is generated.
//
// Scene form of a built tower: under "GeneratedObjects" one object "Step" per ring at (0, y, 0), turned (0, angle, 0)
// and scaled (scaleX, 1, scaleZ); under it one piece per slot j, "Platform_1" (obstacle) or "Platform_0", turned
// (0, 360 / count * j, 0); the piece's first child carries its mesh, material and collider. The ending platform
// stands 0.8 below the last ring; coins stand under "CoinContainer".

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Link.h"
#include "game/CreatorScript.h"
#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Platform {
class Text;
}

namespace TowerGame {

class GameSettings;

// One ring waiting in the queue.
struct StepGeneration {
    // Degrees per frame, signed.
    float rotationSpeed = 0;
    // The pattern (GameManager::Step) by its index.
    int stepIndex = 0;
    // Degrees: the ring's turn relative to the ring above it.
    float stepAngle = 0;
    float scaleX = 1;
    float scaleZ = 1;
    Platform::Color stepColor;
    Platform::Color obstacleColor;
    // One per piece.
    std::vector<bool> isObstacleArray;

    StepGeneration() = default;
    StepGeneration(float rotationSpeed, int stepIndex, float stepAngle, Platform::Color stepColor,
                   Platform::Color obstacleColor, float scaleX, float scaleZ, std::vector<bool> isObstacleArray);
};

// A ring that stands in the tower.
struct StepReferenceToGame {
    float rotationSpeed = 0;
    // The pattern index; -1 for the ending platform.
    int index = 0;
    Platform::ObjectPtr<Platform::GameObject> step;

    StepReferenceToGame(float rotationSpeed, int index, Platform::GameObject* step);
};

class GameManager : public Platform::Behaviour {
public:
    // One ring pattern.
    struct Step {
        // Pieces per ring, spaced 360 / count degrees apart.
        int count = 0;
        // Vertical distance between consecutive rings of this pattern.
        float height = 0;
        OrvaneFramework::PrefabLink normalPlatformSample;
        OrvaneFramework::PrefabLink obstaclePlatformSample;
    };

    static constexpr std::string_view kGeneratedObjectsName = "GeneratedObjects";
    static constexpr std::string_view kCoinContainerName = "CoinContainer";
    // How far the ending platform stands below the last ring.
    static constexpr float kEndingPlatformDrop = 0.8f;

    GameManager() = default;
    GameManager(const GameManager& other);

    // The editor values (a new GameManager loads them from the resources).
    Platform::ObjectPtr<GameSettings> settings;
    // The level numbers at both ends of the progress bar.
    Platform::ObjectPtr<Platform::Text> levelIndicatorSource;
    Platform::ObjectPtr<Platform::Text> levelIndicatorTarget;

    // The level index, from 0.
    int currentLevel = 0;
    float trapOccurenceDecreaser = 0;
    // The sum of the heights of all the level's rings.
    float levelEnding = 0;
    std::deque<StepGeneration> stepGenerationQueue;
    // The rings that stand in the tower, top first, the ending platform last once built.
    std::vector<StepReferenceToGame> generatedLevelSteps;
    bool isEndingPlatformGenerated = false;
    // The colour of the normal pieces.
    Platform::Color CurrentStepColor = Platform::Color::white();
    // The coin line, kept across levels.
    int currentCoinInRow = 0;
    float lastCoinAngle = 0;
    Platform::ObjectPtr<Platform::GameObject> GeneratedObjects;
    Platform::ObjectPtr<Platform::GameObject> CoinContainer;
    // What the last generation wrote: the ring lines, and the colour scheme it picked (the camera's background
    // takes its normal gradient).
    std::string levelDescription;
    CreatorScript::AutoGeneratorColorPair levelColorPair;

    // Generates level currentLevel into the (new, empty) containers: fills the queue, adds to levelEnding, sets the
    // level labels and builds the first rings.
    void TriggerLiveAutoGenerator();
    // Builds up to `count` rings from the queue, from the top down.
    void GenerateStepsAsBulk(int count);
    // Builds the next ring of the queue under the lowest one; nothing when the queue is empty.
    void GenerateStep();
    // One coin at that height, on the coin line.
    void GenerateCoin(float stepYOffset);
    // 20 / levels passed: infinite while none is passed (no traps then).
    float GetDifficult() const;
    // The ring count of level currentLevel: a draw between the length curves, at least 1.
    int LevelLength();
    bool isTrapOccured(float levelIndex);
    bool isTrapOccuredForSpeed(float levelIndex);
    // Levels 1 on that are a multiple of bonusLevelNumber (none while it is below 1).
    bool IsBonusLevel() const;
    int GetPatternID() const;
    // The level that already stands in the scene (more than one scene loaded): its rings are read from the scene's
    // "GeneratedObjects"; the queue stays empty and isEndingPlatformGenerated stays false.
    void LoadPrebuiltLevel();

    // A trap's angle offset brought back: 360 or more becomes 360 - offset (400 gives -40), a negative one gets 360
    // added (-30 gives 330).
    static float WrapTrapOffset(float offset);
    // The first child of each piece of the ring gets a rigid body with gravity off and all motion frozen, and its
    // collider enabled: only the top ring can be touched.
    static void MakeSolid(Platform::GameObject& ring);

protected:
    void Awake() override;

private:
    // The settings, when they can generate; otherwise null.
    const GameSettings* Usable() const;
    float Hardness(float levelIndex) const;
    float NewSpeed(float hardness);
    void FillFlags(std::vector<int>& flags);
    bool TrapDraw(float decreaser, float levelIndex);
    Platform::GameObject* BuildRing(const StepGeneration& ring, float y, bool solid);
    void BuildEndingPlatform();
};

BOOST_DESCRIBE_STRUCT(GameManager::Step, (), (count, height, normalPlatformSample, obstaclePlatformSample))

}  // namespace TowerGame
