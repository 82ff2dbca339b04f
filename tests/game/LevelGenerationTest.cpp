/*
 * Checks how GameManager turns a level number, the count of passed levels and the settings into a
 * tower. TriggerLiveAutoGenerator writes a text description with one line per ring, fills
 * stepGenerationQueue and builds the first rings; GenerateStep then builds one ring from the queue
 * at each call, and the ending platform along with the last. Scenes with rings already placed go
 * through LoadPrebuiltLevel instead. The settings and the engine's random generator are shared, so
 * a test changes settings before it generates and copies the generator to predict its draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/SaveController.h"
#include "game/StepLine.h"
#include "platform/base/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/render/scene/Renderer.h"
#include "support/HeadlessEngine.h"

namespace TowerGame {
namespace {

using Platform::GameObject;
using Platform::LogType;
using Platform::Random;

class GenerationTest : public Platform::Testing::EngineTest {
protected:
    // The same settings object that the managers read, so a change made here applies to the next
    // generation.
    GameSettings& Settings() { return *GameSettings::Load(); }

    // A game manager for the level with `passed` levels passed, on new containers, as a level load makes them.
    GameManager* Manager(int level, int passed) {
        // Stored before the manager is made, since GetDifficult below reads it.
        SaveController::SetPassedLevels(passed);
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Generation only: the manager's play stays off.
        manager->SetEnabled(false);
        manager->currentLevel = level;
        manager->trapOccurenceDecreaser = manager->GetDifficult();
        // A fixed colour, so that the pieces built with it can be compared against it later.
        manager->CurrentStepColor = {0.9f, 0.3f, 0.5f, 1};
        manager->GeneratedObjects = GameObject::Create(std::string(GameManager::kGeneratedObjectsName));
        manager->CoinContainer = GameObject::Create(std::string(GameManager::kCoinContainerName));
        return manager;
    }
    GameManager* Generated(int level, int passed) {
        GameManager* manager = Manager(level, passed);
        manager->TriggerLiveAutoGenerator();
        return manager;
    }
    // Splits the description at its line breaks. The last line has none after it, so finding no
    // further break ends the loop after that line has been added.
    static std::vector<std::string> Lines(const GameManager& manager) {
        std::vector<std::string> lines;
        std::string_view rest = manager.levelDescription;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            lines.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        return lines;
    }
    // The rings as the level fixes them: everything but the clock-picked colours and scale.
    struct QueuedRing {
        float speed, angle;
        int pattern;
        std::vector<bool> layout;
        // Floats are compared exactly: the same inputs must give the very same numbers, not just
        // close ones.
        bool operator==(const QueuedRing&) const = default;
    };
    static std::vector<QueuedRing> Rings(const GameManager& manager) {
        std::vector<QueuedRing> rings;
        for (const StepGeneration& g : manager.stepGenerationQueue) {
            rings.push_back({g.rotationSpeed, g.stepAngle, g.stepIndex, g.isObstacleArray});
        }
        return rings;
    }
    // Uses at(), so asking for a ring that was not built throws instead of reading past the end.
    static GameObject* Built(const GameManager& manager, std::size_t index) {
        return manager.generatedLevelSteps.at(index).step.get();
    }
};

TEST_F(GenerationTest, TheSameLevelSeedAndProgressGiveTheSameRings) {
    // With nothing built at the start, all rings stay in the queue, where Rings can read them.
    Settings().stepGenerationCountOnInitializing = 0;
    const struct { int level, passed; } cases[] = {{0, 0}, {7, 5}, {23, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The second manager is generated after the first, so equal rings also show that the first
        // run left nothing behind that changes the next.
        const GameManager* first = Generated(c.level, c.passed);
        const GameManager* second = Generated(c.level, c.passed);
        ASSERT_FALSE(first->stepGenerationQueue.empty());
        EXPECT_EQ(Rings(*first), Rings(*second));
        EXPECT_EQ(first->levelEnding, second->levelEnding);
    }
    EXPECT_NE(Rings(*Generated(7, 5)), Rings(*Generated(8, 5))) << "another level";
    // Same level, fewer levels passed: the progress changes how often traps occur, and with it the
    // rings.
    EXPECT_NE(Rings(*Generated(23, 30)), Rings(*Generated(23, 2))) << "other traps";
    Settings().autoGeneratorSeed += 1;
    EXPECT_NE(Rings(*Generated(7, 5)), Rings(*Generated(23, 30))) << "another seed";
}

TEST_F(GenerationTest, TheEnginesGeneratorIsAsItWasBefore) {
    Random::Shared().InitState(2024);
    // A manager draws its scene's colours when it is made, before any generation.
    GameManager* manager = Manager(13, 9);
    // A copy of the generator, taken after the manager has made its own draws. It stays where it
    // was, so comparing the two shows whether generation drew from the shared one.
    Random untouched = Random::Shared();
    manager->TriggerLiveAutoGenerator();
    EXPECT_EQ(Random::Shared().state(), untouched.state());
    EXPECT_EQ(Random::Shared().Range(0, 1000000), untouched.Range(0, 1000000));

    // The first rings of a bonus level are built after it: the jump of their coin line draws from the game's sequence.
    Settings().stepGenerationCountOnInitializing = 25;
    // Level 8 is a bonus level, so each of the 25 rings built at the start brings a coin. The
    // first 21 form one line, and the coin at index 21 starts the next one at a drawn angle.
    GameManager* bonus = Manager(8, 9);
    untouched = Random::Shared();
    bonus->TriggerLiveAutoGenerator();
    ASSERT_EQ(bonus->CoinContainer->transform()->childCount(), 25);
    // Draws the same number from the copy. Equal states afterwards mean that the 25 coins cost the
    // shared generator this one draw and no more.
    const float jump = static_cast<float>(untouched.Range(0, 360));
    EXPECT_EQ(Random::Shared().state(), untouched.state());
    EXPECT_NEAR(bonus->CoinContainer->transform()->GetChild(21)->localEulerAngles().y, jump, 1e-3f);
}

// With nothing passed no trap can occur, so the free slots keep their places from ring to ring and
// the angles come from the rotation speed alone. The first ring is the one the others are compared
// with.
TEST_F(GenerationTest, LevelZeroWithNothingPassedHasNoTraps) {
    Settings().stepGenerationCountOnInitializing = 0;
    const GameManager* manager = Generated(0, 0);
    const std::vector<QueuedRing> rings = Rings(*manager);
    ASSERT_GE(rings.size(), 30u);
    for (std::size_t i = 1; i < rings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rings[i].layout, rings[0].layout) << "one layout for every ring";
        EXPECT_EQ(rings[i].angle, rings[i].speed * Settings().speedToAngle) << "no slot turns";
    }
    // At least one slot is free, so the layout is not made of obstacles throughout.
    EXPECT_NE(std::find(rings[0].layout.begin(), rings[0].layout.end(), false), rings[0].layout.end());
}

// A trap shifts the angle by a multiple of the slot width, 360 divided by the piece count; with
// five pieces a slot would be 72 degrees. Rings whose angle is exactly the plain one have no trap
// and are skipped.
TEST_F(GenerationTest, ATrapTurnsItsRunByWholeSlots) {
    Settings().stepGenerationCountOnInitializing = 0;
    const GameManager* manager = Generated(30, 40);
    const std::vector<QueuedRing> rings = Rings(*manager);
    const int count = Settings().platformSamples[static_cast<std::size_t>(manager->GetPatternID())].count;
    int traps = 0;
    for (std::size_t i = 1; i < rings.size(); ++i) {
        const float plain = rings[i].speed * Settings().speedToAngle;
        if (rings[i].angle == plain) continue;
        ++traps;
        // plain + or - whole slots, brought back as WrapTrapOffset does.
        bool wholeSlots = false;
        // Tries whole turns in both directions, since the direction and size of the shift cannot
        // be read from the ring.
        for (int j = -count; j <= count; ++j) {
            wholeSlots = wholeSlots ||
                         std::fabs(GameManager::WrapTrapOffset(plain + 360.0f / count * j) - rings[i].angle) < 1e-3f;
        }
        EXPECT_TRUE(wholeSlots) << i;
        EXPECT_NE(std::find(rings[i].layout.begin(), rings[i].layout.end(), false), rings[i].layout.end());
    }
    // Without any trap the loop above would have checked nothing, so at least one is required.
    EXPECT_GT(traps, 0);
}

// A negative offset gets 360 added, so -30 gives 330. From 360 up the result is 360 minus the
// offset, which is not the remainder: 400 gives -40 and 720 gives -360. The angles of generated
// rings depend on these exact values.
TEST_F(GenerationTest, TrapOffsetsComeBackIntoTheCircleTheWayTheyAlwaysHave) {
    const std::pair<float, float> table[] = {{400, -40}, {-30, 330}, {360, 0}, {359, 359}, {0, 0}, {720, -360}};
    for (const auto& [offset, wrapped] : table) EXPECT_EQ(GameManager::WrapTrapOffset(offset), wrapped) << offset;
}

// On a bonus level the obstacles are dropped when a ring is built, not when it is described, so
// the description keeps its layouts while the pieces are all of the normal kind.
TEST_F(GenerationTest, ABonusLevelBuildsEveryPieceNormalWithACoinPerRing) {
    Settings().stepGenerationCountOnInitializing = 10;
    GameManager* manager = Generated(4, 4);
    ASSERT_TRUE(manager->IsBonusLevel());
    EXPECT_NE(manager->levelDescription.find("1/"), std::string::npos) << "the description still has obstacles";
    const int built = Settings().stepGenerationCountOnInitializing;
    EXPECT_EQ(manager->CoinContainer->transform()->childCount(), built);
    manager->GenerateStep();
    EXPECT_EQ(manager->CoinContainer->transform()->childCount(), built + 1);
    // Ten rings from the start and one from the GenerateStep above.
    ASSERT_EQ(manager->generatedLevelSteps.size(), 11u);
    for (const auto& entry : manager->generatedLevelSteps) {
        for (int j = 0; j < entry.step->transform()->childCount(); ++j) {
            EXPECT_EQ(entry.step->transform()->GetChild(j)->name(), "Platform_0");
        }
    }
    // Bonus levels are the positive multiples of 4; 0 and -4 are not among them.
    const std::pair<int, bool> levels[] = {{0, false}, {3, false}, {4, true}, {8, true}, {-4, false}};
    for (const auto& [level, bonus] : levels) {
        manager->currentLevel = level;
        EXPECT_EQ(manager->IsBonusLevel(), bonus) << level;
    }
    EXPECT_EQ(Generated(3, 3)->CoinContainer->transform()->childCount(), 0);
}

TEST_F(GenerationTest, TheRingCountLiesBetweenTheLengthCurves) {
    struct Case {
        float low, high;
        int maximum, level;
        int fewest, most;
    };
    const Case cases[] = {
        {0.3f, 0.3f, 50, 10, 30, 30},
        {0.3f, 0.35f, 50, 10, 30, 36},
        {0, 0, 50, 10, 1, 1},
        {-2, -1, 50, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        Settings().totalStepMinCurve = Platform::AnimationCurve::Constant(0, 1, c.low);
        Settings().totalStepMaxCurve = Platform::AnimationCurve::Constant(0, 1, c.high);
        Settings().maxHardnessLevelNumber = c.maximum;
        GameManager* manager = Manager(c.level, 3);
        // The length is drawn anew at each call, so the bounds are tried many times.
        for (int i = 0; i < 50; ++i) {
            const int n = manager->LevelLength();
            EXPECT_GE(n, c.fewest);
            EXPECT_LE(n, c.most);
        }
    }
    // The level fraction divides as a real number: level 25 of 50 is half way along the curves.
    Settings().totalStepMinCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    Settings().totalStepMaxCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    // With straight curves from 0 to 1, level 25 of 50 gives 50 rings and 25 of 100 gives 25. A
    // maximum of 0 counts as the end of the curves, 100 rings, without a division by zero.
    // Whole-number division would turn 25 of 50 into 0.
    const std::pair<int, int> fractions[] = {{50, 50}, {0, 100}, {100, 25}};
    for (const auto& [maximum, expected] : fractions) {
        Settings().maxHardnessLevelNumber = maximum;
        const int n = Manager(25, 3)->LevelLength();
        EXPECT_GE(n, expected) << maximum;
        EXPECT_LE(n, expected + 1) << maximum;
    }
}

TEST_F(GenerationTest, WithoutLevelsPassedTheTrapDrawIsMadeAndFindsNoTrap) {
    GameManager* manager = Manager(40, 0);
    // No levels passed makes the divisor of the trap chance infinite; at 20 passed it is down to
    // 1.
    EXPECT_TRUE(std::isinf(manager->trapOccurenceDecreaser));
    Random::Shared().InitState(5);
    Random oneDraw = Random::Shared();
    // The draw is made even when no trap is possible, so the numbers that follow it stay in the
    // same places of the sequence.
    oneDraw.NextUInt();
    EXPECT_FALSE(manager->isTrapOccured(40));
    EXPECT_EQ(Random::Shared().state(), oneDraw.state());
    SaveController::SetPassedLevels(20);
    EXPECT_FLOAT_EQ(manager->GetDifficult(), 1);
}

TEST_F(GenerationTest, TheQueueFeedsTheTowerDownToTheEndingPlatform) {
    // Both curves at 0.4 fix the length at exactly 40 rings, which the counts below rely on.
    Settings().totalStepMinCurve = Platform::AnimationCurve::Constant(0, 1, 0.4f);
    Settings().totalStepMaxCurve = Platform::AnimationCurve::Constant(0, 1, 0.4f);
    Settings().stepGenerationCountOnInitializing = 6;
    GameManager* manager = Generated(2, 2);
    const GameManager::Step& pattern = Settings().platformSamples[2];
    ASSERT_EQ(manager->generatedLevelSteps.size(), 6u);
    // 40 rings less the 6 already built.
    EXPECT_EQ(manager->stepGenerationQueue.size(), 34u);
    EXPECT_NEAR(manager->levelEnding, 40 * pattern.height, 1e-4f);

    // Each ring lies one pattern height below the one above, turned on from it by its angle.
    const std::vector<std::string> lines = Lines(*manager);
    ASSERT_EQ(lines.size(), 40u);
    float yaw = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto line = ParseStepLine(lines[i]);
        ASSERT_TRUE(line);
        const Platform::Transform& ring = *Built(*manager, i)->transform();
        EXPECT_EQ(ring.name(), "Step");
        EXPECT_EQ(ring.parent(), manager->GeneratedObjects->transform());
        EXPECT_NEAR(ring.localPosition().y, -pattern.height * static_cast<float>(i), 1e-4f);
        // The angles add up from ring to ring. Adding 720 first keeps the value positive for fmod,
        // which would otherwise return a negative remainder.
        yaw = std::fmod(yaw + line->angle + 720, 360);
        // Brings the difference into -180 to 180, so that angles on both sides of 0 count as
        // close: a difference of 359.995 becomes 899.995, then 179.995, then -0.005.
        EXPECT_NEAR(std::fmod(ring.localEulerAngles().y - yaw + 540, 360) - 180, 0, 0.01f);
        EXPECT_NEAR(ring.localScale().x, line->scaleX, 1e-6f);
        EXPECT_EQ(ring.localScale().y, 1);
        ASSERT_EQ(ring.childCount(), pattern.count);
        for (int j = 0; j < pattern.count; ++j) {
            const Platform::Transform& piece = *ring.GetChild(j);
            const bool obstacle = line->layout[static_cast<std::size_t>(j)] == '1';
            EXPECT_EQ(piece.name(), obstacle ? "Platform_1" : "Platform_0");
            EXPECT_NEAR(Platform::Quaternion::Angle(piece.localRotation(),
                                                    Platform::Quaternion::Euler(0, 360.0f / pattern.count * j, 0)),
                        0, 0.01f);
            // The renderer, the collider and the body sit on the first child of a piece, not on
            // the piece itself.
            const GameObject& mesh = *piece.GetChild(0)->gameObject();
            const Platform::Color color = mesh.GetComponent<Platform::Renderer>()->sharedMaterial()->color;
            EXPECT_EQ(color, obstacle ? Settings().ObstacleColor : manager->CurrentStepColor);
            // Only the top ring can be touched.
            auto* body = mesh.GetComponent<Platform::Rigidbody>();
            EXPECT_EQ(body != nullptr, i == 0);
            EXPECT_EQ(mesh.GetComponent<Platform::Collider>()->enabled(), i == 0);
            // The body is there for contacts and must not move by itself, hence no gravity and all
            // axes frozen.
            if (body) {
                EXPECT_FALSE(body->useGravity());
                EXPECT_EQ(body->constraints(), Platform::RigidbodyConstraints::FreezeAll);
            }
        }
    }

    // A ring built in play follows the ring above as it stands then.
    Built(*manager, 5)->transform()->Rotate({0, 33, 0});
    const float above = Built(*manager, 5)->transform()->localEulerAngles().y;
    manager->GenerateStep();
    const auto seventh = ParseStepLine(lines[6]);
    EXPECT_NEAR(std::fmod(Built(*manager, 6)->transform()->localEulerAngles().y - (above + seventh->angle) + 720, 360),
                0, 0.01f);
    EXPECT_NEAR(Built(*manager, 6)->transform()->localPosition().y, -6 * pattern.height, 1e-4f);
    EXPECT_FALSE(Built(*manager, 6)->transform()->GetChild(0)->GetChild(0)->GetComponent<Platform::Rigidbody>());

    // Seven rings stand now; 32 more make 39 and leave one in the queue.
    for (int broken = 1; broken < 33; ++broken) manager->GenerateStep();
    EXPECT_FALSE(manager->isEndingPlatformGenerated);
    EXPECT_EQ(manager->stepGenerationQueue.size(), 1u);
    // Takes the last ring from the queue and builds the ending platform in the same call, so the
    // count rises by two, from 39 to 41.
    manager->GenerateStep();
    ASSERT_EQ(manager->generatedLevelSteps.size(), 41u);
    EXPECT_TRUE(manager->isEndingPlatformGenerated);
    const StepReferenceToGame& last = manager->generatedLevelSteps[39];
    const StepReferenceToGame& ending = manager->generatedLevelSteps.back();
    // An index of -1 marks the ending, which has no ring pattern. It turns at the last ring's
    // speed and lies 0.8 below it.
    EXPECT_EQ(ending.index, -1);
    EXPECT_EQ(ending.rotationSpeed, last.rotationSpeed);
    EXPECT_NEAR(ending.step->transform()->localPosition().y, last.step->transform()->localPosition().y - 0.8f, 1e-4f);
    EXPECT_NE(ending.step->transform()->Find("ConfettiGeneratorLeft"), nullptr);
    manager->GenerateStep();
    EXPECT_EQ(manager->generatedLevelSteps.size(), 41u) << "an empty queue builds nothing";
}

// Numbers with a decimal comma, as a German locale writes them.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so that 1000 would come out as 1.000 and a whole number would show
    // the locale too.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(GenerationTest, RingLinesReadBackWhateverTheLocale) {
    // The locale takes over the facet and frees it, so there is no delete here. The call returns
    // the previous global locale, which is put back further down.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Where the system has a comma-decimal locale, the C library's numbers use it too.
    const std::string cPrevious = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        // setlocale returns null for a locale that is not installed, so the first one available
        // wins. If there is none, the C library stays as it was and the C++ locale alone is
        // tested.
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    // The fields in order: rotation speed, angle, pattern, normal colour, obstacle colour, scale
    // along x, scale along z and layout, each closed by a slash, the last one too.
    const std::string example = "2.5/37.5/1/255_120_0/90_10_10/1.2/1.2/00100/";
    const auto line = ParseStepLine(example);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rotationSpeed, 2.5f);
    EXPECT_EQ(line->angle, 37.5f);
    EXPECT_EQ(line->pattern, 1);
    EXPECT_EQ(line->normalColor, (std::array<int, 3>{255, 120, 0}));
    EXPECT_EQ(line->obstacleColor, (std::array<int, 3>{90, 10, 10}));
    EXPECT_EQ(line->scaleX, 1.2f);
    EXPECT_EQ(line->scaleZ, 1.2f);
    EXPECT_EQ(line->layout, "00100");
    std::string written;
    AppendStepLine(written, *line);
    EXPECT_EQ(written, example);

    // A whole level is described while the foreign locale is active, then each line is read and
    // written back to the same text.
    const GameManager* manager = Generated(9, 6);
    const std::vector<std::string> lines = Lines(*manager);
    EXPECT_FALSE(manager->levelDescription.ends_with('\n'));
    for (const std::string& text : lines) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find(','), std::string::npos);
        const auto ring = ParseStepLine(text);
        ASSERT_TRUE(ring);
        std::string again;
        AppendStepLine(again, *ring);
        EXPECT_EQ(again, text);
    }
    std::setlocale(LC_NUMERIC, cPrevious.c_str());
    std::locale::global(previous);

    // In turn: no closing slash, a scale missing, a decimal comma, a colour of two parts, a layout
    // digit other than 0 and 1, and an empty line.
    for (const char* bad : {"2.5/37.5/1/255_120_0/90_10_10/1.2/1.2/00100", "2.5/37.5/1/255_120_0/90_10_10/1.2/00100/",
                            "2,5/37.5/1/255_120_0/90_10_10/1.2/1.2/00100/", "2.5/37.5/1/255_120/90_10_10/1.2/1.2/0/",
                            "2.5/37.5/1/255_120_0/90_10_10/1.2/1.2/0020/", ""}) {
        EXPECT_FALSE(ParseStepLine(bad)) << bad;
    }
}

TEST_F(GenerationTest, CoinsStandInLinesOf21ThenJumpAndTheLineGoesOnAcrossLevels) {
    GameManager* manager = Manager(4, 4);
    Random::Shared().InitState(77);
    // Copied after the manager is made, as making it draws colours from the same generator.
    Random predicted = Random::Shared();
    for (int i = 0; i < 25; ++i) manager->GenerateCoin(-0.2f * static_cast<float>(i));
    const Platform::Transform& coins = *manager->CoinContainer->transform();
    ASSERT_EQ(coins.childCount(), 25);
    auto yaw = [&](int i) { return coins.GetChild(i)->localEulerAngles().y; };
    // The first line starts at 0 and turns one degree a coin, up to 20 for the 21st.
    for (int i = 0; i < 21; ++i) EXPECT_NEAR(yaw(i), static_cast<float>(i), 1e-3f) << i;
    const float jump = static_cast<float>(predicted.Range(0, 360));
    for (int i = 21; i < 25; ++i) EXPECT_NEAR(yaw(i), std::fmod(jump + static_cast<float>(i - 21), 360), 1e-3f) << i;
    EXPECT_NEAR(coins.GetChild(3)->localPosition().y, -0.6f, 1e-6f);

    // The next level's coins carry on from the fifth of this line.
    manager->GeneratedObjects = GameObject::Create("GeneratedObjects");
    manager->currentLevel = 8;
    manager->TriggerLiveAutoGenerator();
    // 25 coins were 21 in the first line and 4 in the second, at jump to jump + 3. The line's
    // position outlasts the generation of a new level, so this coin stands at jump + 4.
    EXPECT_NEAR(coins.GetChild(25)->localEulerAngles().y, std::fmod(jump + 4, 360), 1e-3f);
}

TEST_F(GenerationTest, APrebuiltLevelIsReadFromTheScene) {
    const auto& patterns = Settings().platformSamples;
    // The manager is not given the two containers; it finds them by these names.
    GameObject* tower = GameObject::Create("GeneratedObjects");
    GameObject::Create("CoinContainer");
    // The speed and the pattern are read from the name: Step_2.5_1 turns at 2.5 with pattern 1. A
    // speed that is not a number leaves the ring out with an error, while an extra part after the
    // pattern is ignored.
    const struct {
        const char* name;
        int pattern;
        float y;
    } rings[] = {{"Step_2.5_1", 1, 0}, {"Step_fast_1", 1, -0.2f}, {"Step_-1.5_0_red", 0, -0.4f}};
    for (const auto& r : rings) {
        GameObject* ring = GameObject::Create(r.name, tower->transform());
        ring->transform()->SetLocalPosition({0, r.y, 0});
        for (int j = 0; j < patterns[static_cast<std::size_t>(r.pattern)].count; ++j) {
            Platform::Object::Instantiate(patterns[static_cast<std::size_t>(r.pattern)].normalPlatformSample.Value(),
                                          ring->transform());
        }
    }
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Generation only: the manager's play stays off.
    manager->SetEnabled(false);
    manager->LoadPrebuiltLevel();
    EXPECT_TRUE(log().Contains(LogType::Error,
                               "GameManager: the ring \"Step_fast_1\" is not named <name>_<rotation speed>_<pattern>; "
                               "left out"));
    // Two rings that could be read and the ending platform; the ring left out takes no entry.
    ASSERT_EQ(manager->generatedLevelSteps.size(), 3u);
    EXPECT_EQ(manager->generatedLevelSteps[0].rotationSpeed, 2.5f);
    EXPECT_EQ(manager->generatedLevelSteps[0].index, 1);
    EXPECT_EQ(manager->generatedLevelSteps[1].rotationSpeed, -1.5f);
    EXPECT_EQ(manager->generatedLevelSteps[1].index, 0);
    EXPECT_EQ(manager->generatedLevelSteps[2].index, -1);
    EXPECT_EQ(manager->generatedLevelSteps[2].rotationSpeed, -1.5f);
    // The last ring stands at -0.4 and the ending 0.8 below it.
    EXPECT_NEAR(manager->generatedLevelSteps[2].step->transform()->localPosition().y, -1.2f, 1e-5f);
    // The length is the sum of the heights of the two rings kept, each by its own pattern.
    EXPECT_NEAR(manager->levelEnding, patterns[1].height + patterns[0].height, 1e-6f);
    EXPECT_TRUE(manager->stepGenerationQueue.empty());
    EXPECT_FALSE(manager->isEndingPlatformGenerated);
    EXPECT_EQ(manager->GeneratedObjects.get(), tower);
    EXPECT_NE(manager->CoinContainer.get(), nullptr);
    // From the tower to its first ring, that ring's first piece and the mesh in it: a prebuilt top
    // ring becomes touchable just like a generated one.
    const auto* top = tower->transform()->GetChild(0)->GetChild(0)->GetChild(0);
    EXPECT_NE(top->GetComponent<Platform::Rigidbody>(), nullptr);
    EXPECT_TRUE(top->GetComponent<Platform::Collider>()->enabled());
}

TEST_F(GenerationTest, SettingsThatCannotGenerateAreReportedAtSetUpInOneLine) {
    struct Case {
        const char* name;
        std::function<void(GameSettings&)> spoil;
        std::string line;
    };
    const std::string prefix = "GameManager: the game settings cannot generate levels: ";
    const Case cases[] = {
        {"no patterns", [](GameSettings& s) { s.platformSamples.clear(); }, "no ring patterns (platformSamples)"},
        {"an empty pattern", [](GameSettings& s) { s.platformSamples[1].count = 0; }, "pattern 1 has 0 pieces"},
        {"no colours and no scales",
         [](GameSettings& s) {
             s.AutoGeneratorColorPairs.clear();
             s.AutoGenerateScales.clear();
         },
         "no colour pairs (AutoGeneratorColorPairs); no scale curves (AutoGenerateScales)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        auto* settings = Platform::ScriptableObject::CreateInstance<GameSettings>();
        // Copies the settings through JSON, so that spoiling the copy leaves the shared ones as
        // they are.
        Platform::Json::FromValue(Platform::Json::ToValue(Settings()), *settings);
        c.spoil(*settings);
        // The fields are set before the manager's own set-up runs, because that is when the
        // settings are examined and the error is written.
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& m) {
            m.settings = settings;
            m.currentLevel = 1;
            m.GeneratedObjects = GameObject::Create("GeneratedObjects");
            m.CoinContainer = GameObject::Create("CoinContainer");
        });
        // Several problems are joined by semicolons into a single error, so the log has one entry
        // whatever their number.
        EXPECT_EQ(log().Messages(LogType::Error), std::vector<std::string>{prefix + c.line});
        // With unusable settings the three entry points return without building and without
        // reporting again; the error count below is still 1.
        manager->TriggerLiveAutoGenerator();
        manager->GenerateStep();
        manager->LoadPrebuiltLevel();
        EXPECT_TRUE(manager->generatedLevelSteps.empty());
        EXPECT_EQ(manager->GeneratedObjects->transform()->childCount(), 0);
        EXPECT_EQ(log().Count(LogType::Error), 1u);
    }
}

TEST_F(GenerationTest, TheGamesSettingsGenerateEveryPattern) {
    // No value means that no problem was found.
    EXPECT_EQ(Settings().GenerationProblems(), std::nullopt);
    const auto& patterns = Settings().platformSamples;
    ASSERT_GE(patterns.size(), 3u);
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_NE(patterns[p].normalPlatformSample.Value(), nullptr);
        ASSERT_NE(patterns[p].obstaclePlatformSample.Value(), nullptr);
        // Equal numbers for the level and the passed count select the pattern of that number here,
        // which the piece count of the first ring confirms.
        const GameManager* manager = Generated(static_cast<int>(p), static_cast<int>(p));
        EXPECT_GE(manager->generatedLevelSteps.size(), 30u);
        EXPECT_EQ(Built(*manager, 0)->transform()->childCount(), patterns[p].count);
    }
    // Generating with the game's own settings must not leave even a warning in the log.
    EXPECT_TRUE(log().Entries().empty());
}

}  // namespace
}  // namespace TowerGame
