#pragma once

// Tweens: a position, an anchored position or a scale moved to a target value over a duration along an ease, and
// sequences of them. The engine advances them once per frame by the game's frame time (after the routines, before
// LateUpdate); a tween starts from the value its target has when it first advances.
//
//     Tweens::Scale(panel, 1.0f, 0.3f).OnComplete([=] {
//         Tweens::Scale(icon, 1.0f, 0.2f).SetEase(Ease::OutBack);
//     });
//     Sequence pulse = Tweens::NewSequence();
//     pulse.Append(Tweens::Scale(icon, 1.2f, 0.5f)).Append(Tweens::Scale(icon, 1.0f, 0.5f)).SetLoops(-1);
//
// A tween dies silently with its target (a sequence with the target of any tween in it); Kill ends one at once,
// with its end value and completion callback when asked. A completion callback that throws is logged. The default
// ease is OutQuad.

#include <functional>
#include <memory>

#include "platform/base/Math.h"

namespace Platform {

class Object;
class Transform;
class RectTransform;

enum class Ease { Linear, OutQuad, OutBack };
enum class LoopType { Restart, Yoyo };

// The eased fraction for t in [0, 1]; OutBack overshoots past 1 before it settles.
float EaseValue(Ease ease, float t);

namespace detail {
struct TweenState;
}

// A handle to a tween; an empty handle, or one whose tween has ended, does nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // -1: without end. Yoyo plays every other loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    // Ends the tween now; with `complete`, at its end value and with its completion callback.
    void Kill(bool complete = false);

    // Not yet ended.
    bool IsActive() const;
    // One loop's length (for a sequence, of all it holds).
    float Duration() const;

protected:
    friend class Sequence;
    friend class Tweens;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::TweenState> state_;
};

// Tweens played one after another; appended tweens belong to the sequence and are no longer advanced alone.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

    Sequence& SetEase(Ease ease) = delete;
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

private:
    friend class Tweens;
    explicit Sequence(std::shared_ptr<detail::TweenState> state) : Tween(std::move(state)) {}
};

class Tweens {
public:
    // World position.
    static Tween Move(Transform* target, Vector3 to, float duration);
    static Tween AnchorPos(RectTransform* target, Vector2 to, float duration);
    // Local scale.
    static Tween Scale(Transform* target, Vector3 to, float duration);
    static Tween Scale(Transform* target, float to, float duration) {
        return Scale(target, Vector3(to, to, to), duration);
    }
    static Sequence NewSequence();

    // Ends every tween of the target (and every sequence holding one); answers how many.
    static int Kill(const Object* target, bool complete = false);
    // Tweens and sequences that have not ended, those inside sequences not counted.
    static int activeCount();
};

}  // namespace Platform
