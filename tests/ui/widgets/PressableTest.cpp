/*
 * Checks the shrink-and-bounce motion of pressable widgets and the two buttons that trigger it,
 * one driven by UI pointer events and one called by the input module with world points. Click
 * starts the shrink and Release the bounce back; both run as routines of the application, so a
 * motion over time needs StartApp before the press. The base fixture builds a bouncing object and
 * samples its scale frame by frame, and the derived fixtures put a button on top. Further tests
 * leave out single modules to pin down what still works and what is logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "ui/widgets/BounceAnimation.h"
#include "ui/widgets/ButtonClickBounce.h"
#include "ui/widgets/Physics2DButton.h"

namespace WidgetTesting {
namespace {

using Platform::GameObject;
using Platform::LogType;
using Platform::Vector3;
using Strings = std::vector<std::string>;

// Registered during static initialisation, before the tests run, so that Resources can find the
// clip by this path.
const auto kClickClip = Platform::AudioClip::Register("Tests/Sounds/Click", {{}});

// Frames of a quarter second against a one-second motion, from a resting scale of 2 to a pressed scale of 1: the
// factor moves by exactly 0.25 a frame.
class PressableTest : public WidgetTest {
protected:
    // The scale is set before the component is added, and one frame passes before the caller gets
    // it, so a press starts from a settled resting scale. The pressed scale is 2 * 0.5 = 1.
    BounceAnimation* MakeBounce(GameObject* object = nullptr) {
        if (!object) object = GameObject::Create("Pressable");
        object->transform()->SetLocalScale(Vector3::one() * 2);
        auto* bounce = object->AddComponent<BounceAnimation>();
        bounce->animationDuration = 1;
        bounce->scaleDownPercent = 0.5f;
        Frame(kStep);
        return bounce;
    }
    float Scale(const Platform::Component* component) { return component->transform()->localScale().x; }
    // The scale after each of `count` frames.
    std::vector<float> Scales(const Platform::Component* component, int count) {
        std::vector<float> scales;
        for (int i = 0; i < count; ++i) {
            Frame(kStep);
            scales.push_back(Scale(component));
        }
        return scales;
    }

    static constexpr float kStep = 0.25f;
};

TEST_F(PressableTest, APressStopsJustShortOfThePressedScaleAndTheBounceLandsOnTheRestingOne) {
    StartApp();
    auto* bounce = MakeBounce();
    bounce->Click();
    // A press alone changes nothing yet; the first write comes with the next frame.
    EXPECT_FLOAT_EQ(Scale(bounce), 2);
    // Factors 0.25, 0.5 and 0.75 are written, then the motion ends without writing factor 1, so
    // the scale stays at 1.25.
    EXPECT_EQ(Scales(bounce, 5), (std::vector<float>{1.75f, 1.5f, 1.25f, 1.25f, 1.25f}));

    bounce->Release();
    // The release jumps straight to the pressed scale, wherever the shrink stopped, and climbs
    // from there. Unlike the shrink, it does write its last value, 2.
    EXPECT_FLOAT_EQ(Scale(bounce), 1);
    EXPECT_EQ(Scales(bounce, 5), (std::vector<float>{1.25f, 1.5f, 1.75f, 2, 2}));
}

TEST_F(PressableTest, AReleaseWithoutAPressDoesNothingAndMotionsRunInRealTime) {
    StartApp();
    auto* bounce = MakeBounce();
    // Without the check for an earlier press, this would drop the scale to 1 before bouncing.
    bounce->Release();
    Frames(3, kStep);
    EXPECT_FLOAT_EQ(Scale(bounce), 2);

    // With scaled time stopped the factor still moves by 0.25 a frame.
    Platform::Time::SetTimeScale(0);
    bounce->Click();
    EXPECT_EQ(Scales(bounce, 3), (std::vector<float>{1.75f, 1.5f, 1.25f}));
}

TEST_F(PressableTest, OverlappingMotionsBothWriteAndTheLastBounceStillLands) {
    StartApp();
    auto* bounce = MakeBounce();
    bounce->Click();
    Frame(kStep);
    bounce->Release();
    // This second press begins while the first bounce is still running, so both write the scale.
    // Their mix is not checked; what counts is that the final bounce, four frames long, has the
    // last word within the five frames below.
    bounce->Click();
    Frames(3, kStep);
    bounce->Release();
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(Scale(bounce), 2);
}

TEST_F(PressableTest, AMotionOfNoDurationIsAtItsEndAtOnce) {
    StartApp();
    auto* bounce = MakeBounce();
    for (const float duration : {0.0f, -1.0f}) {
        bounce->animationDuration = duration;
        bounce->Click();
        // With no duration the press reaches the full pressed scale inside the call, where a timed
        // press would stop at 1.25. The empty frame at the end shows that no routine is left to
        // write afterwards.
        EXPECT_FLOAT_EQ(Scale(bounce), 1);
        bounce->Release();
        EXPECT_FLOAT_EQ(Scale(bounce), 2);
        Frame(0);
        EXPECT_FLOAT_EQ(Scale(bounce), 2);
    }
}

TEST_F(PressableTest, BeforeTheApplicationIsUpAPressDoesNothing) {
    // No StartApp here: the press is dropped silently, whereas a running application that lacks
    // the routine module gets an error line.
    auto* bounce = MakeBounce();
    bounce->Click();
    bounce->Release();
    EXPECT_EQ(Scales(bounce, 5), (std::vector<float>{2, 2, 2, 2, 2}));
    EXPECT_EQ(log().Messages(LogType::Error), Strings{});
}

TEST_F(PressableTest, WithoutARoutineManagerAPressDoesNothingButTheLookupLine) {
    StartApp({.routines = false});
    auto* bounce = MakeBounce();
    // Clearing the list leaves only the lines written by the press and release below.
    logger.errors.clear();
    bounce->Click();
    bounce->Release();
    EXPECT_EQ(Scales(bounce, 2), (std::vector<float>{2, 2}));
    // Two calls but one line: the press fails its lookup, and the release after it adds nothing.
    EXPECT_EQ(logger.errors, Strings{"Cannot get module <b>ICoroutineManager</b>! Not ready yet. Consider adding a "
                                     "dependency to calling module"});
}

TEST_F(PressableTest, TheMotionStopsWhenItsObjectIsGone) {
    StartApp();
    auto* bounce = MakeBounce();
    bounce->Click();
    // The routine is run by the application's manager and so could outlive the object; it has to
    // notice the loss and end without touching the transform.
    Platform::Object::Destroy(bounce->gameObject());
    Frames(6, kStep);
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
}

TEST_F(PressableTest, APressPlaysTheClickSoundOnce) {
    StartApp();
    auto* bounce = MakeBounce();
    bounce->clickSound = AudioClipLink("Tests/Sounds/Click");
    bounce->Click();
    bounce->Release();
    auto* clip = Platform::Resources::Load<Platform::AudioClip>("Tests/Sounds/Click");
    ASSERT_NE(clip, nullptr);
    // The list holds a single entry after a press and a release, so the release is silent.
    EXPECT_EQ(Sound().played, (std::vector<PlayedSound>{{clip, SoundType::SFX, 1}}));

    // A link to a clip that does not exist must not reach the sound module, so the count stays at
    // 1.
    bounce->clickSound = AudioClipLink("Tests/Sounds/Missing");
    bounce->Click();
    EXPECT_EQ(Sound().played.size(), 1u);
}

TEST_F(PressableTest, WithoutASoundModuleEachPressWritesTheLookupLineAndStillCounts) {
    StartApp({.sound = false});
    auto* bounce = MakeBounce();
    bounce->clickSound = AudioClipLink("Tests/Sounds/Click");
    logger.errors.clear();
    bounce->Click();
    bounce->Release();
    // The release has jumped to the pressed scale, which proves that the press counted although
    // its sound failed.
    EXPECT_FLOAT_EQ(Scale(bounce), 1);
    bounce->Click();
    const std::string line =
        "Cannot get module <b>ISoundManager</b>! Not ready yet. Consider adding a dependency to calling module";
    // One line for each of the two presses, none for the release between them.
    EXPECT_EQ(logger.errors, (Strings{line, line}));
}

class ButtonClickBounceTest : public PressableTest {
protected:
    void SetUp() override {
        PressableTest::SetUp();
        StartApp();
        auto* rect = MakeRect("Play", MakeCanvas()->transform(), {200, 100});
        rect->gameObject()->AddComponent<Platform::Image>();
        button = rect->gameObject()->AddComponent<Platform::Button>();
        rect->gameObject()->AddComponent<ButtonClickBounce>();
        // Only ButtonClickBounce was added, so the bounce found here was brought along by it. The
        // object rests at scale 1, which makes the pressed scale 0.5.
        bounce = rect->GetComponent<BounceAnimation>();
        ASSERT_NE(bounce, nullptr);
        bounce->animationDuration = 1;
        bounce->scaleDownPercent = 0.5f;
        // Pointer events are given in screen coordinates, so the button's centre is worked out
        // once its layout exists.
        centre = Platform::Testing::ScreenCentreOf(rect->gameObject());
        Frame(kStep);
    }

    Platform::Button* button = nullptr;
    BounceAnimation* bounce = nullptr;
    Platform::Vector2 centre;
};

TEST_F(ButtonClickBounceTest, DownPressesAndUpOrExitReleases) {
    Platform::EventSystem::PointerDown(centre);
    Frames(4, kStep);
    // The shrink stops at factor 0.75: 1 - 0.75 * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(Scale(bounce), 0.625f);
    Platform::EventSystem::PointerUp(centre);
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(Scale(bounce), 1);

    Platform::EventSystem::PointerDown(centre);
    Frame(kStep);
    // Leaving the button while pressed counts as a release, seen in the immediate jump to 0.5.
    // Otherwise the button would stay small until the pointer came up.
    Platform::EventSystem::PointerMove({-500, -500});
    EXPECT_FLOAT_EQ(Scale(bounce), 0.5f);
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(Scale(bounce), 1);
    Platform::EventSystem::PointerUp({-500, -500});
}

TEST_F(ButtonClickBounceTest, ANonInteractableButtonDoesNotBounce) {
    // Neither the down nor the up may move the scale while the button is disabled.
    button->SetInteractable(false);
    Platform::EventSystem::PointerDown(centre);
    Frames(4, kStep);
    Platform::EventSystem::PointerUp(centre);
    EXPECT_FLOAT_EQ(Scale(bounce), 1);
    EXPECT_EQ(button->gameObject()->GetComponents<BounceAnimation>().size(), 1u);
}

class Physics2DButtonTest : public PressableTest {
protected:
    // The bounce is put on first, so it is already beside the button whenever the button looks for
    // it.
    Physics2DButton* MakeButton() {
        auto* object = GameObject::Create("Chest");
        MakeBounce(object);
        return object->AddComponent<Physics2DButton>();
    }
};

TEST_F(Physics2DButtonTest, RegistersOnceWithTheEventModuleWhichCallsItWithWorldPoints) {
    auto* button = MakeButton();
    int clicks = 0;
    // Both listeners are added before any application exists. The registration has to wait for the
    // modules and still happen once, not once per listener.
    button->AddListener([&] { ++clicks; });
    const auto second = button->AddListener([&] { clicks += 10; });
    StartApp();
    ASSERT_EQ(Events().registered.size(), 1u);
    // The cast matters: the interface part of the button may lie at another address than the
    // button itself.
    EXPECT_EQ(Events().registered[0].get(), static_cast<IPhysics2DClick*>(button));
    EXPECT_EQ(Events().registered[0]->gameObject(), button->gameObject());

    button->AddListener([&] { clicks += 100; });
    EXPECT_EQ(Events().registered.size(), 1u);

    Events().Tap(*Events().registered[0], {1, 2, 0});
    // Each listener adds a different power of ten, so 1 + 10 + 100 = 111 proves that all three ran
    // exactly once.
    EXPECT_EQ(clicks, 111);
    // Tap presses and releases within one frame, so the scale is at the start of the bounce.
    EXPECT_FLOAT_EQ(Scale(button), 1);
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(Scale(button), 2);

    button->RemoveListener(second);
    Events().Tap(*button, {});
    // With the listener worth 10 gone, this tap adds 1 + 100 to 111.
    EXPECT_EQ(clicks, 212);
    button->RemoveAllListeners();
    Events().Tap(*button, {});
    EXPECT_EQ(clicks, 212);
    EXPECT_EQ(log().Messages(LogType::Error), Strings{});
}

TEST_F(Physics2DButtonTest, ANonInteractableButtonNeitherPressesNorClicksButStillReleases) {
    StartApp();
    auto* button = MakeButton();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    button->OnPointerDown({});
    // Disabled between press and release: the new press and the click are ignored, but the
    // pointer-up must still undo the earlier press, or the button would stay shrunk.
    button->SetInteractable(false);
    button->OnPointerDown({});
    button->OnClick({});
    EXPECT_EQ(clicks, 0);
    button->OnPointerUp({});
    EXPECT_FLOAT_EQ(Scale(button), 1);
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(Scale(button), 2);

    // A press on the disabled button alone leaves the resting scale untouched.
    button->OnPointerDown({});
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(Scale(button), 2);
}

TEST_F(Physics2DButtonTest, WithoutAnEventModuleOneErrorLineAndTheListenersStay) {
    StartApp({.events = false});
    auto* button = MakeButton();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    button->AddListener([&] { ++clicks; });
    // The second listener does not repeat the error.
    EXPECT_EQ(log().Messages(LogType::Error), Strings{"Physics2DButton requires IEventManager module!"});
    // Called directly, since no module is there to deliver it; the missing registration does not
    // cost the button its listeners.
    button->OnClick({});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Physics2DButtonTest, AButtonGoneBeforeTheModulesAreUpIsNotRegistered) {
    auto* button = MakeButton();
    button->AddListener([] {});
    // The wait for the modules is still open at this point. The frame completes the destruction
    // before StartApp, which must then not register a dead button.
    Platform::Object::Destroy(button->gameObject());
    Frame(kStep);
    StartApp();
    EXPECT_TRUE(Events().registered.empty());
}

TEST_F(Physics2DButtonTest, WithoutABounceItOnlyClicks) {
    StartApp();
    auto* button = GameObject::Create("Plain")->AddComponent<Physics2DButton>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // The tap goes through down and up as well, so both have to cope with the missing bounce
    // before the click arrives.
    Events().Tap(*button, {});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace WidgetTesting
