/*
 * Generates the levels of a tower of rings. TriggerLiveAutoGenerator draws a level from the seed
 * and the level number, writes it as text lines and reads these back into stepGenerationQueue.
 * GenerateStepsAsBulk and GenerateStep then take rings off the queue and build them downwards into
 * generatedLevelSteps, top ring first, with the ending platform following once the queue is empty.
 * LoadPrebuiltLevel fills the same list from rings already in the scene. Settings must be loaded,
 * as Awake does, before a level is made, and the order of the random draws is part of what defines
 * a level.
 */
#include "game/GameManager.h"

#include "game/CameraControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/BonusSkinPanel.h"
#include "game/CameraControl.h"
#include "game/GameSettings.h"
#include "game/LevelsProgress.h"
#include "game/RingPieceMesh.h"
#include "game/SaveController.h"
#include "game/StepLine.h"
#include "game/Utils.h"
#include "monetization/promo/RecommendedGamesService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/Renderer.h"

namespace TowerGame {

using Platform::Color;
using Platform::GameObject;
using Platform::Random;
using Platform::Vector3;

namespace {

// Materials of these shaders take the colours the generator gives the pieces.
constexpr std::string_view kPlatformShaders[] = {"Custom/PlatformShaderOpacity", "Custom/PlatformShader"};

// level / denominator as a real division; a denominator of 0 counts the fraction as 1.
float LevelFraction(float level, int denominator) {
    return denominator == 0 ? 1.0f : level / static_cast<float>(denominator);
}

// c * 255 truncated toward zero, kept to the channel's range.
int Channel(float c) { return static_cast<int>(std::clamp(c * 255.0f, 0.0f, 255.0f)); }

std::array<int, 3> Channels(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b)}; }

// An int of the engine's sums, which wrap as the original's do instead of overflowing.
int Wrapped(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

// The remainder takes the sign of the value in C++, so -1 with modulus 5 gives -1 and is lifted to
// 4. The modulus must be positive.
int NonNegativeModulo(int value, int modulus) {
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// A ring that is gone counts as unturned, so the next one can still be placed; LocalHeight does
// likewise with height 0.
float LocalYaw(const Platform::ObjectPtr<GameObject>& object) {
    return object ? object->transform()->localEulerAngles().y : 0.0f;
}

float LocalHeight(const Platform::ObjectPtr<GameObject>& object) {
    return object ? object->transform()->localPosition().y : 0.0f;
}

}  // namespace

StepGeneration::StepGeneration(float rotationSpeed_, int stepIndex_, float stepAngle_, Color stepColor_,
                               Color obstacleColor_, float scaleX_, float scaleZ_, std::vector<bool> isObstacleArray_)
    : rotationSpeed(rotationSpeed_),
      stepIndex(stepIndex_),
      stepAngle(stepAngle_),
      scaleX(scaleX_),
      scaleZ(scaleZ_),
      stepColor(stepColor_),
      obstacleColor(obstacleColor_),
      isObstacleArray(std::move(isObstacleArray_)) {}

StepReferenceToGame::StepReferenceToGame(float rotationSpeed_, int index_, GameObject* step_)
    : rotationSpeed(rotationSpeed_), index(index_), step(step_) {}

// Copies the references and settings given to the manager but not the state of a running level:
// the queue, the built rings and the counters start from their defaults. A new field that is set
// up from outside has to be added to this list, or copies lose it.
GameManager::GameManager(const GameManager& other)
    : Behaviour(other),
      settings(other.settings),
      levelIndicatorSource(other.levelIndicatorSource),
      levelIndicatorTarget(other.levelIndicatorTarget),
      CurrentStepColor(other.CurrentStepColor),
      recGameService(other.recGameService),
      CameraTransform(other.CameraTransform),
      Camera(other.Camera),
      sceneLight(other.sceneLight),
      breakBonus(other.breakBonus),
      breakBonusWarning(other.breakBonusWarning),
      scoreValueText(other.scoreValueText),
      bestScoreText(other.bestScoreText),
      gameStateSlider(other.gameStateSlider),
      SuperBoomBtn(other.SuperBoomBtn),
      SuperBoomBtnChild(other.SuperBoomBtnChild),
      SuperBoomBtnFill(other.SuperBoomBtnFill),
      GameStartUI(other.GameStartUI),
      touchPanelObject(other.touchPanelObject),
      LevelsProgress(other.LevelsProgress),
      bonusSkinPanel(other.bonusSkinPanel) {}

void GameManager::Awake() {
    // Settings assigned beforehand take precedence over the ones loaded by path.
    if (!settings) settings = GameSettings::Load();
    if (!settings) {
        Platform::Debug::LogError("GameManager: no game settings at Resources/" + std::string(GameSettings::Path) +
                                  "; no level can be generated");
        return;
    }
    // Problems are reported here once, but Awake carries on; Usable repeats the check and keeps
    // levels from being built.
    if (auto problems = settings->GenerationProblems()) {
        Platform::Debug::LogError("GameManager: the game settings cannot generate levels: " + *problems);
    }
    // For as long as the scene lives: the breaking bonus's background scheme and the normal pieces' colour.
    Random& random = Random::Shared();
    BGRandomized = random.Range(0, static_cast<int>(settings->BackgroundColorsList.size()));
    // Drawn even when the list is empty, and the index is used only after that check.
    const int colour = random.Range(0, static_cast<int>(settings->StepColor.size()));
    if (!settings->StepColor.empty()) CurrentStepColor = settings->StepColor[static_cast<std::size_t>(colour)];
}

// The gate for building levels: null when settings are missing or cannot generate. The generating
// functions call it first and then index samples without further checks.
const GameSettings* GameManager::Usable() const {
    if (!settings || settings->GenerationProblems()) return nullptr;
    return settings.get();
}

// The more levels passed, the smaller the result: 5 give 4, 20 give 1. With none passed it is
// infinity, a value that TrapDraw takes to mean no trap.
float GameManager::GetDifficult() const {
    const int passed = SaveController::GetPassedLevels();
    if (passed == 0) return std::numeric_limits<float>::infinity();
    return 20.0f / static_cast<float>(passed);
}

// Reads settings unchecked, so callers must have checked them. The denominator is one more than in
// LevelLength, so the highest configured level stays just short of the curve's end at 1.
float GameManager::Hardness(float levelIndex) const {
    return settings->autoGeneratorHardnessCurve.Evaluate(
        LevelFraction(levelIndex, settings->maxHardnessLevelNumber + 1));
}

int GameManager::LevelLength() {
    if (!settings) return 1;
    const float x = LevelFraction(static_cast<float>(currentLevel), settings->maxHardnessLevelNumber);
    // The curves count in hundreds of rings. Values of 0.2 and 0.3 give a draw between 20 and 31,
    // and the added 1 lets the upper value, 30, come up after truncation as often as the others.
    const float drawn = Random::Shared().Range(100 * settings->totalStepMinCurve.Evaluate(x),
                                               100 * settings->totalStepMaxCurve.Evaluate(x) + 1);
    // A level has at least one ring; truncated toward zero, kept to what an int holds.
    if (!(drawn >= 1)) return 1;
    // The bound is the largest float below 2^31; converting anything larger to int would be
    // undefined.
    return static_cast<int>(std::min(drawn, 2147483520.0f));
}

// The chance is the hardness divided by the decreaser plus 1: hardness 0.5 with decreaser 4 gives
// 0.5 / 5, or 10 percent.
bool GameManager::TrapDraw(float decreaser, float levelIndex) {
    const float bound = decreaser + 1;
    const float drawn = Random::Shared().Range(0.0f, bound);
    // An infinite bound (no level passed yet) means no trap; the draw is made all the same.
    return std::isfinite(bound) && drawn < Hardness(levelIndex);
}

bool GameManager::isTrapOccured(float levelIndex) { return settings && TrapDraw(trapOccurenceDecreaser, levelIndex); }

bool GameManager::isTrapOccuredForSpeed(float levelIndex) {
    return settings && TrapDraw(settings->speedTrapOccurenceDecreaser, levelIndex);
}

// With a period of 5, levels 5, 10 and 15 qualify. Level 0 does not, and a period below 1 turns
// bonus levels off.
bool GameManager::IsBonusLevel() const {
    const int period = settings ? settings->bonusLevelNumber : 0;
    return period >= 1 && currentLevel > 0 && currentLevel % period == 0;
}

// Patterns take turns by level: with 3 samples, level 7 uses pattern 1.
int GameManager::GetPatternID() const {
    const auto count = settings ? static_cast<int>(settings->platformSamples.size()) : 0;
    return count == 0 ? 0 : NonNegativeModulo(currentLevel, count);
}

// The size lies between 1.5 and 1.5 plus the hardness, in either direction, so with a hardness of
// 0 or more a ring never stands nearly still. The size is drawn before the direction.
float GameManager::NewSpeed(float hardness) {
    Random& random = Random::Shared();
    const float spread = random.Range(0.0f, hardness);
    const float sign = random.Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    return (spread + 1.5f) * sign;
}

// Marks each piece as normal (0) or obstacle (1). The number of draws depends on the values drawn,
// so a change here shifts everything drawn after it.
void GameManager::FillFlags(std::vector<int>& flags) {
    Random& random = Random::Shared();
    const int level = currentLevel;
    bool anyNormal = false;
    for (int& flag : flags) {
        if (level > 10) {
            flag = random.Range(0, 2);
        } else {
            const int r = random.Range(0, 100);
            // Up to level 10 obstacles grow more likely. At level 1 the threshold is 89, so 11 in
            // 100 pieces reach the coin toss and about 5.5 percent become obstacles; at level 10
            // it is 35, for about 32.5 percent. Later levels toss for each piece.
            flag = r >= 95 - 6 * level ? random.Range(0, 2) : 0;
        }
        anyNormal = anyNormal || flag == 0;
    }
    // Leaves at least one piece to land on: when each came out as an obstacle, a random one is
    // turned back. The list must not be empty.
    if (!anyNormal) flags[static_cast<std::size_t>(random.Range(0, static_cast<int>(flags.size())))] = 0;
}

// Adds to stepGenerationQueue and levelEnding without clearing them, so a new level has to start
// with both reset. Moving any of the seeded draws below changes the levels that come out.
void GameManager::TriggerLiveAutoGenerator() {
    const GameSettings* s = Usable();
    if (!s) return;
    const int level = currentLevel;
    const float hardness = Hardness(static_cast<float>(level));
    Random& random = Random::Shared();

    // 1. The level's own sequence, from the seed and the index; the game's sequence is put back afterwards (9),
    // whatever happens on the way.
    struct Restore {
        // Holds the shared generator by reference and its state by value. Now puts the state back
        // at most once; the destructor covers an early exit by exception.
        Random& random;
        const Random::State saved;
        bool done = false;
        void Now() {
            if (!done) random.state(saved);
            done = true;
        }
        ~Restore() { Now(); }
    } restore{random, random.state()};
    // The first seed joins the configured seed and the level; the second is drawn from it in a
    // range that widens with the level. The sums are made in 64 bits because level * 12345 leaves
    // the int range from about level 174000.
    random.InitState(Wrapped(std::int64_t{s->autoGeneratorSeed} + level));
    random.InitState(random.Range(Wrapped(std::int64_t{level} * -12345), Wrapped(std::int64_t{level} * 12345)));
    // 2.
    const int rings = LevelLength();
    // 3. Clock-seeded picks: they leave the sequence alone.
    levelColorPair = EnumerableExtensions::GetRandomElement(s->AutoGeneratorColorPairs);
    if (auto* background = Camera ? Camera->GetComponent<CameraControl>() : nullptr)
        background->bottom = background->top = levelColorPair.normalPlatformGradientColor;
    // 4.
    const int pattern = GetPatternID();
    const int pieces = s->platformSamples[static_cast<std::size_t>(pattern)].count;
    const float firstAngle = random.Range(0.0f, 360.0f);
    std::vector<int> flags(static_cast<std::size_t>(pieces), 0);
    // 5.
    float speed = NewSpeed(hardness);
    // 6.
    const Platform::AnimationCurve& scaleCurve = EnumerableExtensions::GetRandomElement(s->AutoGenerateScales);
    // 7.
    FillFlags(flags);
    // 8.
    levelDescription.clear();
    // One line object serves all the rings: the pattern is set once for the level, the other
    // fields are overwritten for each ring.
    StepLine line;
    line.pattern = pattern;
    for (int i = 0; i < rings; ++i) {
        const bool trap = isTrapOccured(static_cast<float>(level));
        float offset = speed * s->speedToAngle;
        if (trap) {
            // Pieces are redrawn only at a trap. Without one, a ring repeats the layout of the
            // ring above, turned by the offset.
            FillFlags(flags);
            const float sign = random.Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
            // The range stops short of a full turn, so the added shift is real. With 8 pieces, 3
            // slots backwards from an offset of 10 give 10 - 135 = -125, wrapped to 235.
            const int slots = random.Range(1, pieces);
            offset = WrapTrapOffset(offset + 360.0f / static_cast<float>(pieces) * sign * static_cast<float>(slots));
        }
        // Runs from 0 at the top to just under 1: with 10 rings the last one reads the curves at
        // 0.9.
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        line.rotationSpeed = speed;
        // The first ring has none above it and takes a random angle; the others hold the turn
        // relative to the ring above, which BuildRing adds up.
        line.angle = i == 0 ? firstAngle : offset;
        line.normalColor = Channels(levelColorPair.normalPlatformGradientColor.Evaluate(t));
        line.obstacleColor = Channels(levelColorPair.obstaclePlatformGradientColor.Evaluate(t));
        line.scaleX = line.scaleZ = scaleCurve.Evaluate(t);
        line.layout.clear();
        for (const int flag : flags) line.layout += flag == 1 ? '1' : '0';
        if (i > 0) levelDescription += '\n';
        AppendStepLine(levelDescription, line);
        // Drawn after the line is written, so a new speed applies from the next ring on.
        if (isTrapOccuredForSpeed(static_cast<float>(level))) speed = NewSpeed(hardness);
    }
    // 9.
    restore.Now();

    // 10. The rings take the scene's normal colour and the obstacle colour, not the line's.
    const bool bonus = IsBonusLevel();
    std::string_view rest = levelDescription;
    while (true) {
        const auto end = rest.find('\n');
        const std::optional<StepLine> ring = ParseStepLine(rest.substr(0, end));
        // An unreadable line or unknown pattern ends the loading; the rings queued before it are
        // kept. BuildRing relies on this check when it indexes the samples.
        if (!ring || ring->pattern < 0 || ring->pattern >= static_cast<int>(s->platformSamples.size())) {
            Platform::Debug::LogError("GameManager: a ring of level " + std::to_string(level) + " cannot be read");
            break;
        }
        std::vector<bool> obstacles;
        obstacles.reserve(ring->layout.size());
        // On a bonus level each piece is normal, although the description still shows the drawn
        // layout.
        for (const char c : ring->layout) obstacles.push_back(c == '1' && !bonus);
        levelEnding += s->platformSamples[static_cast<std::size_t>(ring->pattern)].height;
        stepGenerationQueue.emplace_back(ring->rotationSpeed, ring->pattern, ring->angle, CurrentStepColor,
                                         s->ObstacleColor, ring->scaleX, ring->scaleZ, std::move(obstacles));
        // The last line has no line break after it, so a missing one marks the end.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }

    // 11.
    if (levelIndicatorSource) levelIndicatorSource->SetText(std::to_string(level));
    if (levelIndicatorTarget) levelIndicatorTarget->SetText(std::to_string(level + 1));
    // 12.
    GenerateStepsAsBulk(s->stepGenerationCountOnInitializing);
}

// Builds one ring at height y and appends it to generatedLevelSteps. The pattern index in g must
// be valid, and settings must have passed Usable.
GameObject* GameManager::BuildRing(const StepGeneration& g, float y, bool solid) {
    const GameManager::Step& pattern = settings->platformSamples[static_cast<std::size_t>(g.stepIndex)];
    GameObject* ring = GameObject::Create("Step", GeneratedObjects ? GeneratedObjects->transform() : nullptr);
    ring->transform()->SetLocalPosition({0, y, 0});
    // Must be read before the new ring is appended, while the last entry is still the ring above.
    // Its present angle is used, so a tower that has already turned continues seamlessly.
    const float above = generatedLevelSteps.empty() ? 0.0f : LocalYaw(generatedLevelSteps.back().step);
    ring->transform()->SetLocalEulerAngles({0, above + g.stepAngle, 0});
    if (IsBonusLevel()) GenerateCoin(y);
    generatedLevelSteps.emplace_back(g.rotationSpeed, g.stepIndex, ring);

    const GameObject* normal = pattern.normalPlatformSample.Value();
    const GameObject* obstacle = pattern.obstaclePlatformSample.Value();
    const float slot = 360.0f / static_cast<float>(pattern.count);
    for (std::size_t j = 0; j < g.isObstacleArray.size(); ++j) {
        const bool isObstacle = g.isObstacleArray[j];
        GameObject* piece = Instantiate(isObstacle ? obstacle : normal, ring->transform());
        piece->SetName(isObstacle ? "Platform_1" : "Platform_0");
        // Pieces sit at equal angles: with 4 pieces they stand at 0, 90, 180 and 270 degrees.
        piece->transform()->SetLocalEulerAngles({0, slot * static_cast<float>(j), 0});
        if (piece->transform()->childCount() == 0) continue;
        GameObject* mesh = piece->transform()->GetChild(0)->gameObject();
        if (auto* renderer = mesh->GetComponent<Platform::Renderer>()) {
            const std::string& shader = renderer->sharedMaterial()->shader;
            // Pieces whose material uses another shader keep the look of their sample.
            if (std::find(std::begin(kPlatformShaders), std::end(kPlatformShaders), shader) !=
                std::end(kPlatformShaders)) {
                renderer->material().color =
                    isObstacle ? g.obstacleColor
                               : Color(g.stepColor.r, g.stepColor.g, g.stepColor.b, settings->alphaPlatforms);
            }
        }
    }
    if (solid) MakeSolid(*ring);
    // The height is left unscaled, so the vertical spacing taken from the settings still holds.
    ring->transform()->SetLocalScale({g.scaleX, 1, g.scaleZ});
    return ring;
}

// Builds the upper part of a fresh tower from height 0 down. Just the top ring is made solid,
// since it is the one the ball reaches first.
void GameManager::GenerateStepsAsBulk(int count) {
    if (!Usable()) return;
    float y = 0;
    for (int built = 0; built < count && !stepGenerationQueue.empty(); ++built) {
        // Moved out before the pop, which destroys the queue's entry.
        const StepGeneration g = std::move(stepGenerationQueue.front());
        stepGenerationQueue.pop_front();
        BuildRing(g, y, built == 0);
        y -= settings->platformSamples[static_cast<std::size_t>(g.stepIndex)].height;
        if (stepGenerationQueue.empty()) BuildEndingPlatform();
    }
}

// Adds one ring beneath the lowest. It steps down by the new ring's height, where the bulk version
// uses the height of the ring above; the two agree because a generated level keeps to one pattern.
void GameManager::GenerateStep() {
    if (stepGenerationQueue.empty() || !Usable()) return;
    const StepGeneration g = std::move(stepGenerationQueue.front());
    stepGenerationQueue.pop_front();
    const float last = generatedLevelSteps.empty() ? 0.0f : LocalHeight(generatedLevelSteps.back().step);
    BuildRing(g, last - settings->platformSamples[static_cast<std::size_t>(g.stepIndex)].height, false);
    if (stepGenerationQueue.empty()) BuildEndingPlatform();
}

// Takes over the last ring's speed and is listed with index -1, which means no pattern and must
// not be used to index platformSamples. It does nothing when no ring has been built.
void GameManager::BuildEndingPlatform() {
    if (generatedLevelSteps.empty()) return;
    const StepReferenceToGame& last = generatedLevelSteps.back();
    const float y = LocalHeight(last.step) - kEndingPlatformDrop;
    const float speed = last.rotationSpeed;
    GameObject* platform =
        Instantiate(settings->endingPlatformSample.Value(), GeneratedObjects ? GeneratedObjects->transform() : nullptr);
    platform->transform()->SetLocalPosition({0, y, 0});
    generatedLevelSteps.emplace_back(speed, -1, platform);
    isEndingPlatformGenerated = true;
}

void GameManager::GenerateCoin(float stepYOffset) {
    GameObject* coin = Instantiate(settings->coinPrefab.Value(), CoinContainer ? CoinContainer->transform() : nullptr);
    coin->transform()->SetLocalPosition({0, stepYOffset, 0});
    coin->transform()->SetLocalEulerAngles({0, lastCoinAngle, 0});
    ++currentCoinInRow;
    lastCoinAngle += settings->coinAngleDelta;
    // Successive coins advance by a fixed angle and form a spiral. The count is compared after the
    // increment, so with a maximum of 5 a row holds 6 coins before the next starts at a random
    // angle.
    if (currentCoinInRow > settings->coinsInRowMax) {
        lastCoinAngle = static_cast<float>(Random::Shared().Range(0, 360));
        currentCoinInRow = 0;
    }
}

float GameManager::WrapTrapOffset(float offset) {
    if (offset >= 360) return 360 - offset;
    // One turn is added, so -125 becomes 235; offsets already between 0 and 360 pass unchanged.
    if (offset < 0) return offset + 360;
    return offset;
}

// Lets the ball land on a ring: each piece's mesh, its first child, gets an enabled collider and a
// body that neither falls nor moves.
void GameManager::MakeSolid(GameObject& ring) {
    Platform::Transform& rings = *ring.transform();
    for (int i = 0; i < rings.childCount(); ++i) {
        Platform::Transform& piece = *rings.GetChild(i);
        if (piece.childCount() == 0) continue;
        GameObject& mesh = *piece.GetChild(0)->gameObject();
        auto* body = mesh.GetComponent<Platform::Rigidbody>();
        // Added only when missing, so calling this again on the same ring does not stack bodies.
        if (!body) body = mesh.AddComponent<Platform::Rigidbody>();
        body->SetUseGravity(false);
        body->SetConstraints(Platform::RigidbodyConstraints::FreezeAll);
        if (auto* collider = mesh.GetComponent<Platform::Collider>()) collider->SetEnabled(true);
        if (auto* look = mesh.GetComponent<RingPieceMesh>()) look->ShowWhole(true);
    }
}

// Takes over a tower already standing in the scene. Children are read in order as top to bottom:
// the first becomes solid and the ending platform goes under the last.
void GameManager::LoadPrebuiltLevel() {
    const GameSettings* s = Usable();
    if (!s) return;
    GeneratedObjects = GameObject::Find(kGeneratedObjectsName);
    CoinContainer = GameObject::Find(kCoinContainerName);
    if (!GeneratedObjects) {
        Platform::Debug::LogError("GameManager: the scene has no " + std::string(kGeneratedObjectsName));
        return;
    }
    Platform::Transform& tower = *GeneratedObjects->transform();
    // The ending platform joins the tower below: the rings are the children there are now.
    const int count = tower.childCount();
    for (int i = 0; i < count; ++i) {
        GameObject& ring = *tower.GetChild(i)->gameObject();
        // "<anything>_<rotation speed>_<pattern index>[_...]".
        std::string_view parts[3];
        std::string_view rest = ring.name();
        int found = 0;
        // Leaves found at 2 for "Ring_1.5_2" and at 3 when a further part follows. "Ring_1.5"
        // stops at 1 and is rejected below.
        for (; found < 3; ++found) {
            const auto underscore = rest.find('_');
            parts[found] = rest.substr(0, underscore);
            if (underscore == std::string_view::npos) break;
            rest.remove_prefix(underscore + 1);
        }
        float speed = 0;
        int pattern = 0;
        // Comparing the end pointers requires the number to take up its whole part, so "1.5a" is
        // refused. The pattern must also be a valid index, as it is used for the height below.
        const bool read = found >= 2 &&
                          std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), speed).ptr ==
                              parts[1].data() + parts[1].size() &&
                          std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), pattern).ptr ==
                              parts[2].data() + parts[2].size() &&
                          pattern >= 0 && pattern < static_cast<int>(s->platformSamples.size());
        // A badly named ring stays in the scene but is not listed, and the remaining ones are
        // still read.
        if (!read) {
            Platform::Debug::LogError("GameManager: the ring \"" + ring.name() +
                                      "\" is not named <name>_<rotation speed>_<pattern>; left out");
            continue;
        }
        generatedLevelSteps.emplace_back(speed, pattern, &ring);
        levelEnding += s->platformSamples[static_cast<std::size_t>(pattern)].height;
    }
    if (generatedLevelSteps.empty()) return;
    if (GameObject* top = generatedLevelSteps.front().step.get()) MakeSolid(*top);
    BuildEndingPlatform();
    // BuildEndingPlatform has just set this flag; for a prebuilt level it is left false, so this
    // line must follow that call.
    isEndingPlatformGenerated = false;
}

}  // namespace TowerGame
