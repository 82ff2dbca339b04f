#pragma once

// A pooled floating text (a damage number, a reward): Show puts it at a world point, and every Process of its owner
// moves it up by `speed` along flyUpCurve, colours it by the gradient and scales it by scaleCurve over `duration`
// seconds; then it stands still until its owner returns it to its pool (ReturnToPool hides it).
//
// The pool is a BehaviourPool<PopText> whose factory gives each new text its pool:
//
//     BehaviourPool<PopText> texts([&] { auto* t = Object::Instantiate(popTextTemplate, canvas); t->Init(&texts);
//                                        return t; });

#include <string>

#include "core/app/Pool.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Gradient.h"
#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace OrvaneFramework {

class IViewFactory;

class PopText : public Platform::Behaviour, public IView {
public:
    PopText() = default;
    // A copy belongs to no pool.
    PopText(const PopText& other);

    Platform::ObjectPtr<Platform::RichText> text;
    Platform::Gradient gradient;
    Platform::AnimationCurve flyUpCurve;
    Platform::AnimationCurve scaleCurve;
    // Seconds the motion lasts; zero or less shows its end at once.
    float duration = 1;
    // World units of rise.
    float speed = 1;

    void Show(const std::string& txt, const Platform::Vector3& point, const Platform::Quaternion& rotation);

    void Process(float delta) override;
    Platform::GameObject* GetRoot() override { return gameObject(); }
    // A pop text makes no views of its own.
    void SetUp(IViewFactory*) {}

    void Init(IPool* pool) override { this->pool = pool; }
    void TakeFromPool() override {}
    void ReturnToPool() override;
    int InitialPoolCapacity() const override { return 100; }
    bool Active() const override { return false; }
    void Dispose() override;

private:
    IPool* pool = nullptr;
    float startYPos = 0;
    float time = 1;
    Platform::Vector3 pos;
};

}  // namespace OrvaneFramework
