/*
 * Declares plain data for authoring levels: the class has no methods beyond its constructors, and
 * its nested records hold one colour scheme, one ring pattern or one ring each. The component's
 * fields fall into lists of such records, switches and numbers of the tool, and two matching sets
 * of gradients and curves, one for added steps and one for modified steps. The records are
 * described to Boost at the end, which lets generic code walk their fields by name.
 */
#pragma once

// The settings of the authoring tool of hand-made levels, and the records they use. The game reads its colour
// pairs (AutoGeneratorColorPair); the component itself does nothing while the game runs. A hand-made level is a
// tower of rings named "Step_<rotation speed>_<pattern index>" under "GeneratedObjects" (GameManager).

#include <string>
#include <vector>

#include "core/app/Link.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Gradient.h"
#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"

namespace TowerGame {

class CreatorScript : public Platform::Behaviour {
public:
    // A level's colour scheme from the top of the tower (0) to its bottom (1).
    struct AutoGeneratorColorPair {
        Platform::Gradient normalPlatformGradientColor;
        Platform::Gradient obstaclePlatformGradientColor;
    };
    // Count and height start at 0 and both links start default-made, so a new pattern is blank
    // until it is filled in.
    struct StepPattern {
        std::string StepPatternName;
        int count = 0;
        float height = 0;
        OrvaneFramework::PrefabLink PlatformSample;
        OrvaneFramework::PrefabLink ObstacleSample;
    };
    // The defaults are neutral: size 1 on both axes and no angle offset.
    struct Step {
        int StepPatternId = 0;
        Platform::Color StepColor;
        float StepSizeX = 1;
        float StepSizeZ = 1;
        float StepOffsetAngle = 0;
    };

    CreatorScript() = default;
    // Copies member by member, so the copy gets its own vectors and can be edited without changing
    // the source.
    CreatorScript(const CreatorScript&) = default;

    std::vector<StepPattern> StepPatterns;
    std::vector<AutoGeneratorColorPair> AutoGeneratorColorPairs;
    std::vector<Platform::AnimationCurve> AutoGenerateScales;
    Platform::AnimationCurve autoGeneratorHardnessCurve;
    int addCount = 0;
    int selectedStepPatternIndex = 0;
    int levelIndex = 0;
    float speedToAngle = 0;
    float speedTrapOccurenceDecreaser = 0;
    float trapOccurenceDecreaser = 0;
    bool addingSteps = false;
    bool stepModifiers = false;
    bool autoGenerator = false;
    // The braces make a list of one element that is false, not an empty list.
    std::vector<bool> obstacleOrNotToggles = {false};
    Platform::Gradient addStepsNormalColorGradient{{}, {}};
    Platform::Gradient addStepsObstacleColorGradient{{}, {}};
    // The constant curves of this set are neutral like a Step's defaults: 1 for the two scales, 0
    // for angle and speed.
    Platform::AnimationCurve addStepsScaleXCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve addStepsScaleZCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve addStepsAngleCurve = Platform::AnimationCurve::Constant(0, 1, 0);
    Platform::AnimationCurve addStepsSpeedCurve = Platform::AnimationCurve::Constant(0, 1, 0);
    // The same six fields as the set above with the same starting values, kept apart so that
    // changing one set leaves the other alone.
    Platform::Gradient modifierStepsNormalColorGradient{{}, {}};
    Platform::Gradient modifierStepsObstacleColorGradient{{}, {}};
    Platform::AnimationCurve modifierStepsScaleXCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve modifierStepsScaleZCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve modifierStepsAngleCurve = Platform::AnimationCurve::Constant(0, 1, 0);
    Platform::AnimationCurve modifierStepsSpeedCurve = Platform::AnimationCurve::Constant(0, 1, 0);
    int StepIndexMin = 0;
    int StepIndexMax = 0;
};
// The descriptions must stand in the namespace of the structs and name each field by hand. A field
// added to a record but not listed here stays invisible to code that works through the
// description.
BOOST_DESCRIBE_STRUCT(CreatorScript::AutoGeneratorColorPair, (),
                      (normalPlatformGradientColor, obstaclePlatformGradientColor))
BOOST_DESCRIBE_STRUCT(CreatorScript::StepPattern, (), (StepPatternName, count, height, PlatformSample, ObstacleSample))
BOOST_DESCRIBE_STRUCT(CreatorScript::Step, (), (StepPatternId, StepColor, StepSizeX, StepSizeZ, StepOffsetAngle))

}  // namespace TowerGame
