/*
 * Exercises two pooled visual effects: a text that rises, fades and grows, and a particle effect
 * that plays copies of a template. The text tests take instances from a pool, show them and
 * advance them by hand through Process, so they need no application. The particle tests advance
 * whole frames instead, because a copy comes back through the application's timer; StartApp
 * therefore precedes Play wherever something is expected to play. Both fixtures switch their
 * template object off, so it is a source for copies and not part of the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "core/app/Pool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/scene/ParticleSystem.h"
#include "ui/widgets/Effect.h"
#include "ui/widgets/PopText.h"

namespace WidgetTesting {
namespace {

using Platform::AnimationCurve;
using Platform::Color;
using Platform::GameObject;
using Platform::LogType;
using Platform::ParticleSystem;
using Platform::Quaternion;
using Platform::Vector3;

class PopTextTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        canvas = MakeCanvas();
        auto* object = MakeRect("PopText", canvas->transform())->gameObject();
        auto* label = object->AddComponent<Platform::RichText>();
        // The three tracks make progress easy to read: at fraction p the text has risen 2 * p
        // units, its scale is 0.5 + p, and its colour has gone from opaque white towards fully
        // transparent red.
        popTemplate = object->AddComponent<PopText>([&](PopText& pop) {
            pop.text = label;
            pop.gradient = Platform::Gradient({{Color::white(), 0}, {Color(1, 0, 0, 1), 1}}, {{1, 0}, {0, 1}});
            pop.flyUpCurve = AnimationCurve::Linear(0, 0, 1, 1);
            pop.scaleCurve = AnimationCurve::Linear(0, 0.5f, 1, 1.5f);
            pop.speed = 2;
        });
        object->SetActive(false);
    }
    PopText* Make() {
        auto* pop = Platform::Object::Instantiate(popTemplate, canvas->transform());
        // Init ties the copy to its pool, which ReturnToPool relies on later.
        pop->Init(&pool);
        return pop;
    }

    Platform::Canvas* canvas = nullptr;
    PopText* popTemplate = nullptr;
    // The factory reads canvas and popTemplate when it runs, not when it is built, so the pool may
    // be used only after SetUp has filled both.
    BehaviourPool<PopText> pool{[this] { return Make(); }};
};

TEST_F(PopTextTest, RisesFadesAndGrowsOverItsDurationThenStandsStill) {
    auto* pop = pool.Take();
    pop->Show("+5", {1, 2, 3}, Quaternion::Euler(0, 0, 30));
    EXPECT_TRUE(pop->gameObject()->activeSelf());
    EXPECT_EQ(pop->text->text(), "+5");
    EXPECT_EQ(pop->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(pop->transform()->rotation(), Quaternion::Euler(0, 0, 30));
    EXPECT_EQ(pop->text->color(), Color::white());
    EXPECT_EQ(pop->transform()->localScale(), Vector3::one() * 0.5f);

    // Half of the duration: the rise is 2 * 0.5 = 1, taking y from 2 to 3, and the scale is 0.5 +
    // 0.5 = 1.
    pop->Process(0.5f);
    EXPECT_EQ(pop->transform()->position(), Vector3(1, 3, 3));
    EXPECT_EQ(pop->text->color(), Color(1, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(pop->transform()->localScale(), Vector3::one());

    // The elapsed time is now 1.1, past the end; progress stops at 1, so y ends at 2 + 2 = 4 and
    // not higher.
    pop->Process(0.6f);
    EXPECT_EQ(pop->transform()->position(), Vector3(1, 4, 3));
    EXPECT_EQ(pop->text->color(), Color(1, 0, 0, 0));
    EXPECT_EQ(pop->transform()->localScale(), Vector3::one() * 1.5f);

    // Moving the finished text by hand shows that a further step no longer writes its position.
    pop->transform()->SetPosition({0, 0, 0});
    pop->Process(0.5f);
    EXPECT_EQ(pop->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(PopTextTest, WithoutADurationTheFirstStepShowsTheEnd) {
    // Neither zero nor a negative duration may be divided by or waited for: a step of 0 seconds
    // already gives the full rise of 2 and the final scale.
    for (const float duration : {0.0f, -1.0f}) {
        auto* pop = pool.Take();
        pop->duration = duration;
        pop->Show("+1", {0, 0, 0}, Quaternion::identity());
        pop->Process(0);
        EXPECT_EQ(pop->transform()->position(), Vector3(0, 2, 0));
        EXPECT_EQ(pop->transform()->localScale(), Vector3::one() * 1.5f);
    }
}

TEST_F(PopTextTest, ReturnedTextsAreHiddenAndHandedOutAgain) {
    pool.WarmUp(2);
    auto* first = pool.Take();
    auto* second = pool.Take();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    first->Show("a", {}, Quaternion::identity());
    first->ReturnToPool();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // Both warmed-up texts were out, so the one just returned is the only spare and must be the
    // next handed out.
    EXPECT_EQ(pool.Take(), first);
    EXPECT_EQ(first->GetRoot(), first->gameObject());
    EXPECT_EQ(first->InitialPoolCapacity(), 100);
    EXPECT_FALSE(first->Active());

    // This pointer tests false once its object is destroyed, so it can be checked after Dispose
    // where a raw pointer could not. The frame lets the destruction take effect.
    const Platform::ObjectPtr<GameObject> root = second->gameObject();
    second->Dispose();
    Frame();
    EXPECT_FALSE(root);
}

class EffectTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* object = GameObject::Create("Sparks");
        fxTemplate = object->AddComponent<ParticleSystem>();
        // With play on awake off, a copy found playing was started by Play and not merely by being
        // activated.
        fxTemplate->SetPlayOnAwake(false);
        fxTemplate->main().duration = 0.5f;
        object->SetActive(false);
    }
    // The callback sets the template and the capacity while the component is being added, so the
    // three copies already exist when this returns.
    Effect* MakeEffect() {
        return GameObject::Create("Effect")->AddComponent<Effect>([&](Effect& effect) {
            effect.fx = fxTemplate;
            effect.capacity = 3;
        });
    }
    std::vector<ParticleSystem*> Children(const Effect* effect) {
        std::vector<ParticleSystem*> children;
        for (int i = 0; i < effect->transform()->childCount(); ++i) {
            children.push_back(effect->transform()->GetChild(i)->gameObject()->GetComponent<ParticleSystem>());
        }
        return children;
    }
    int ActiveChildren(const Effect* effect) {
        int active = 0;
        for (auto* child : Children(effect)) active += child->gameObject()->activeSelf() ? 1 : 0;
        return active;
    }

    ParticleSystem* fxTemplate = nullptr;
};

TEST_F(EffectTest, CopiesAreMadeUpFrontPlayedWhereAskedAndReturnedAfterTheirDurationInRealTime) {
    StartApp();
    auto* effect = MakeEffect();
    ASSERT_EQ(Children(effect).size(), 3u);
    EXPECT_EQ(ActiveChildren(effect), 0);

    // Scaled time stands still from here on, so copies can only come back if their duration is
    // measured in real time.
    Platform::Time::SetTimeScale(0);
    effect->Play({1, 0, 0});
    effect->Play({2, 0, 0});
    EXPECT_EQ(ActiveChildren(effect), 2);
    // Spare copies are taken from the end: child 2 goes out first, then child 1.
    ParticleSystem* first = Children(effect)[2];
    ParticleSystem* second = Children(effect)[1];
    EXPECT_EQ(first->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(second->transform()->position(), Vector3(2, 0, 0));
    EXPECT_TRUE(first->isPlaying());

    // After these two frames the first pair is still out: the third Play gets the last spare,
    // child 0, and the fourth has to add a new copy, child 3.
    Frames(2, 0.25f);
    effect->Play({3, 0, 0});
    ParticleSystem* third = Children(effect)[0];
    EXPECT_EQ(third->transform()->position(), Vector3(3, 0, 0));
    effect->Play({4, 0, 0});
    ASSERT_EQ(Children(effect).size(), 4u);
    ParticleSystem* fourth = Children(effect)[3];
    EXPECT_EQ(fourth->transform()->position(), Vector3(4, 0, 0));

    Frames(8, 0.25f);
    // Given back, the copies stay on, and the last one given back is the next one out.
    EXPECT_EQ(ActiveChildren(effect), 4);
    // They came back in the order first to fourth, so they go out in reverse. The size check below
    // confirms that no fifth copy was made.
    for (ParticleSystem* next : {fourth, third, second, first}) {
        effect->Play({9, 9, 9});
        EXPECT_EQ(next->transform()->position(), Vector3(9, 9, 9));
    }
    ASSERT_EQ(Children(effect).size(), 4u);
}

TEST_F(EffectTest, AnEffectGoneBeforeItsCopiesAreDueIsLeftAlone) {
    StartApp();
    auto* effect = MakeEffect();
    effect->Play({});
    // The copy's return is still pending in the timer here. When it falls due it must not touch
    // the destroyed effect, which would show up as a logged exception.
    Platform::Object::Destroy(effect->gameObject());
    Frames(60);
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
}

TEST_F(EffectTest, WithoutTheTimerNothingPlays) {
    // StartApp is left out on purpose, so there is no timer to bring a copy back; Play must then
    // refuse and log one error instead of leaving a copy out for good.
    auto* effect = MakeEffect();
    effect->Play({});
    EXPECT_EQ(ActiveChildren(effect), 0);
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Effect Effect cannot play without the timer module"});
}

TEST_F(EffectTest, WithoutATemplateTheEffectSaysSo) {
    // No callback means no template. The failure arrives as a logged exception, not as one thrown
    // into the test, and leaves no half-made children.
    auto* effect = GameObject::Create("Effect")->AddComponent<Effect>();
    EXPECT_EQ(effect->transform()->childCount(), 0);
    EXPECT_EQ(log().Count(LogType::Exception), 1u);
}

}  // namespace
}  // namespace WidgetTesting
