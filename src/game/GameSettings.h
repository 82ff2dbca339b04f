#pragma once

// The tower game's editor values: everything GameManager's play, level generation and effects are tuned by, and the
// sizes and colours of the object templates the game builds (TowerTemplates.h). One asset,
// assets/Resources/Game/GameSettings.json ("$type": "GameSettings"); its keys are the fields' names.
//
// Units: lengths in world units (a ring piece is a few units across), angles in degrees, "per frame" quantities at the
// game's 60 frames per second, times in seconds. Scene objects (labels, bars, buttons, the camera) are not here:
// the scene that holds the GameManager gives them to it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Link.h"
#include "game/CreatorScript.h"
#include "game/GameManager.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Gradient.h"
#include "platform/base/Math.h"
#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace TowerGame {

// One background scheme of the breaking bonus.
struct GBGradient {
    Platform::Gradient BGTop;
    Platform::Gradient BGBottom;
};
BOOST_DESCRIBE_STRUCT(GBGradient, (), (BGTop, BGBottom))

// The ball, the rings in play, the breaking bonus and its meteor mode, the tolerance, the super boom and the second
// chance.
struct GamePlaySettings {
    // The ball's height above its bounce reference over one bounce, time 0 to 1.
    Platform::AnimationCurve PlayerJumpCurve;
    // Bounces per second.
    float PlayerAnimationSpeed = 0;
    // The ball's fixed z (it stays at x = 0).
    float playerPositionOnZAxis = 0;
    // The ball's scale while it presses down.
    Platform::Vector3 playerScaleWhenItIsBreakingPlatforms;
    // Seconds until a broken ring's object is destroyed.
    float stepDestroyTime = 0;
    // Factors of the push given to broken pieces.
    float stepYAxisForceMultiplier = 0;
    float stepXAxisForceMultiplier = 0;
    float stepXAxisForceBreakingTimeMultiplier = 0;
    OrvaneFramework::PrefabLink CrackedPlayerSample;
    OrvaneFramework::PrefabLink CenterCylinderSample;
    OrvaneFramework::PrefabLink endingPlatformSample;
    float CameraShakeMultiplier = 0;
    // Light intensity over the bonus value.
    Platform::AnimationCurve sceneLightCurve;
    std::vector<GBGradient> BackgroundColorsList;
    // Bonus time at which meteor mode starts.
    float breakingBonusMax = 0;
    Platform::Gradient breakBonusColor;
    // Bonus time gained or lost per second: while pressing, while bouncing, in meteor mode.
    float breakingBonusIncreasingSpeed = 0;
    float breakingBonusDecreasingSpeed = 0;
    float breakingBonusDecreasingSpeedWhenMeteor = 0;
    Platform::Gradient scoreTextColorGradient;
    float scoreScaleWhenMeteorModeActive = 0;
    bool isSecondChanceActive = false;
    // The countdown's start number.
    int secondChanceTimeCounterMax = 0;
    // Second chances per level.
    int secondChanceLimit = 0;
    OrvaneFramework::PrefabLink SuperBoomEffect;
    // The text id of the word before the best score.
    int bestScoreLocalizedTextId = 0;
    OrvaneFramework::PrefabLink PlayerHitPlatformPaintEffectPrefab;
    bool isToleranceEnabled = false;
    // The height below which a ring's obstacle is forgiven.
    float hittingToleranceAmount = 0;
    // Growth and decay per frame of the hold value, and the bound of its growth.
    float speedClickInRow = 0.1f;
    float speedIdleInRow = 0.1f;
    float clickInRowLimit = 1;
    // Period, in levels, of the bonus-skin offer.
    int levelBonusSkin = 3;
    OrvaneFramework::PrefabLink brokeRockEffect;
    // Candidates for the normal pieces' colour; one is chosen per scene.
    std::vector<Platform::Color> StepColor;
    Platform::Color ObstacleColor;
};
BOOST_DESCRIBE_STRUCT(GamePlaySettings, (),
                      (PlayerJumpCurve, PlayerAnimationSpeed, playerPositionOnZAxis,
                       playerScaleWhenItIsBreakingPlatforms, stepDestroyTime, stepYAxisForceMultiplier,
                       stepXAxisForceMultiplier, stepXAxisForceBreakingTimeMultiplier, CrackedPlayerSample,
                       CenterCylinderSample, endingPlatformSample, CameraShakeMultiplier, sceneLightCurve,
                       BackgroundColorsList, breakingBonusMax, breakBonusColor, breakingBonusIncreasingSpeed,
                       breakingBonusDecreasingSpeed, breakingBonusDecreasingSpeedWhenMeteor, scoreTextColorGradient,
                       scoreScaleWhenMeteorModeActive, isSecondChanceActive, secondChanceTimeCounterMax,
                       secondChanceLimit, SuperBoomEffect, bestScoreLocalizedTextId, PlayerHitPlatformPaintEffectPrefab,
                       isToleranceEnabled, hittingToleranceAmount, speedClickInRow, speedIdleInRow, clickInRowLimit,
                       levelBonusSkin, brokeRockEffect, StepColor, ObstacleColor))

// How levels are made from their index.
struct LevelGenerationSettings {
    // Rings built when a level loads.
    int stepGenerationCountOnInitializing = 0;
    // The base seed of all levels.
    int autoGeneratorSeed = 0;
    // Hardness over the level fraction: the spread of the speeds and the chances of traps.
    Platform::AnimationCurve autoGeneratorHardnessCurve;
    std::vector<CreatorScript::AutoGeneratorColorPair> AutoGeneratorColorPairs;
    // Ring scale over the position in the tower.
    std::vector<Platform::AnimationCurve> AutoGenerateScales;
    // Degrees of angle offset per unit of rotation speed.
    float speedToAngle = 0;
    // Lowers the chance of a speed change.
    float speedTrapOccurenceDecreaser = 0;
    // The level index at which the length curves reach their end; the hardness curve reaches it one level later.
    int maxHardnessLevelNumber = 0;
    // Bounds of the ring count, in hundreds of rings.
    Platform::AnimationCurve totalStepMinCurve;
    Platform::AnimationCurve totalStepMaxCurve;
    OrvaneFramework::PrefabLink coinPrefab;
    // Degrees between consecutive coins.
    float coinAngleDelta = 1;
    // Coins before the coin line jumps to a new angle.
    int coinsInRowMax = 20;
    // Period of the bonus levels.
    int bonusLevelNumber = 4;
    // Alpha of the normal pieces' colour.
    float alphaPlatforms = 1;
    // The ring patterns; level L uses pattern L modulo their number.
    std::vector<GameManager::Step> platformSamples;
};
BOOST_DESCRIBE_STRUCT(LevelGenerationSettings, (),
                      (stepGenerationCountOnInitializing, autoGeneratorSeed, autoGeneratorHardnessCurve,
                       AutoGeneratorColorPairs, AutoGenerateScales, speedToAngle, speedTrapOccurenceDecreaser,
                       maxHardnessLevelNumber, totalStepMinCurve, totalStepMaxCurve, coinPrefab, coinAngleDelta,
                       coinsInRowMax, bonusLevelNumber, alphaPlatforms, platformSamples))

// The stars, meteors and paint splashes.
struct GameEffectsSettings {
    // The box in which stars appear, and the star parent's position (also the box's centre in its own space).
    Platform::Vector3 StarGenerationSize;
    Platform::Vector3 StarGenerationPoint;
    OrvaneFramework::PrefabLink StarSample;
    // Rise of every star per frame, outside and in meteor mode.
    float normalStarSpeed = 0;
    float whenPlayerMeteorStarSpeed = 0;
    int minStarCount = 0;
    int maxStarCount = 0;
    float starAlphaTransparentMin = 0;
    float starAlphaTransparentMax = 0;
    float starSizeMin = 0;
    float starSizeMax = 0;
    // Upper bound of the wait between meteors; a meteor's lifetime.
    float MeteorGenerateTimeCounterRandomMax = 0;
    float MeteorDestroyTime = 0;
    float MeteorXAxisVelocityMin = 0;
    float MeteorXAxisVelocityMax = 0;
    float MeteorYAxisVelocityMin = 0;
    float MeteorYAxisVelocityMax = 0;
    OrvaneFramework::PrefabLink MeteorSample;
    std::vector<OrvaneFramework::SpriteLink> splashSpriteSamples;
    float splashSpriteScale = 0;
    // Copied by the camera's background.
    Platform::AnimationCurve overrideMultiplierControlCurve;
};
BOOST_DESCRIBE_STRUCT(GameEffectsSettings, (),
                      (StarGenerationSize, StarGenerationPoint, StarSample, normalStarSpeed, whenPlayerMeteorStarSpeed,
                       minStarCount, maxStarCount, starAlphaTransparentMin, starAlphaTransparentMax, starSizeMin,
                       starSizeMax, MeteorGenerateTimeCounterRandomMax, MeteorDestroyTime, MeteorXAxisVelocityMin,
                       MeteorXAxisVelocityMax, MeteorYAxisVelocityMin, MeteorYAxisVelocityMax, MeteorSample,
                       splashSpriteSamples, splashSpriteScale, overrideMultiplierControlCurve))

// The sizes and colours of the templates of TowerTemplates.h.
struct TowerTemplateSettings {
    // Ring pieces: annular sectors around the tower's axis, from their ring's height up by their thickness to the
    // top face, where the ball's bottom comes down.
    float pieceInnerRadius = 0.5f;
    float pieceOuterRadius = 2;
    float pieceThickness = 0.2f;
    // Left open between neighbouring pieces.
    float pieceGapDegrees = 0;
    // The largest angle one straight stretch of a piece's curved edges spans.
    float pieceSegmentDegrees = 10;
    // What a piece shows before the generator colours it.
    Platform::Color pieceColor = Platform::Color::white();
    // The central column: its radius, how far its top stands above the top ring, and its length.
    float columnRadius = 0.5f;
    float columnTop = 0;
    float columnLength = 20;
    Platform::Color columnColor = Platform::Color::white();
    // The ending platform: a disc out to this radius, its top face where a ring's would be.
    float endingPlatformRadius = 2;
    float endingPlatformThickness = 0.3f;
    Platform::Color endingPlatformColor = Platform::Color::white();
    // The ball: its radius, its pivot at its bottom; its trigger is a sphere round the ball's centre that reaches
    // this much further, into the ring it lands on.
    float ballRadius = 0.2f;
    float ballTriggerReach = 0.05f;
    // Coins: their size across, their height above the ring they stand on, their colour, and how fast a coin line
    // turns round the tower, in degrees per second.
    float coinSize = 0.3f;
    float coinHeight = 0.3f;
    Platform::Color coinColor = Platform::Color::yellow();
    float coinRotationSpeed = 40;
};
BOOST_DESCRIBE_STRUCT(TowerTemplateSettings, (),
                      (pieceInnerRadius, pieceOuterRadius, pieceThickness, pieceGapDegrees, pieceSegmentDegrees, pieceColor, columnRadius,
                       columnTop, columnLength, columnColor, endingPlatformRadius, endingPlatformThickness,
                       endingPlatformColor, ballRadius, ballTriggerReach, coinSize, coinHeight, coinColor,
                       coinRotationSpeed))

class GameSettings : public Platform::ScriptableObject,
                     public GamePlaySettings,
                     public LevelGenerationSettings,
                     public GameEffectsSettings {
public:
    static constexpr std::string_view Path = "Game/GameSettings";

    // The asset at Path; null when there is none.
    static GameSettings* Load();

    TowerTemplateSettings templates;

    // What keeps these settings from generating levels, in one line; nothing when they can.
    std::optional<std::string> GenerationProblems() const;
};
BOOST_DESCRIBE_STRUCT(GameSettings, (GamePlaySettings, LevelGenerationSettings, GameEffectsSettings), (templates))

}  // namespace TowerGame
