/*
 * Moves values over time from a frame hook. New tweens and sequences enter the engine's list;
 * Update passes the frame's game time to each one that is not nested through Advance, which splits
 * it into loops and hands a position within one loop to EvaluateLoop. That applies an eased value,
 * or drives a sequence's children through EvaluateNested. Tween and Sequence are handles to a
 * shared state, so a setting changed later reaches a running tween. Finished, killed and nested
 * states are dropped from the list by Update.
 */
#include "platform/engine/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform {

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2 - t);
        // Overshoots before it settles: 0 gives 0 and 1 gives 1, but 0.5 already gives about
        // 1.088, so setters receive values beyond the target.
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

namespace detail {

struct TweenState {
    // A tween of a value: `start` takes the value it starts from, `apply` sets the value for an eased fraction.
    ObjectPtr<Object> target;
    std::function<void()> start;
    std::function<void(float)> apply;
    // A sequence: its tweens, each with its start time.
    std::vector<std::pair<float, std::shared_ptr<TweenState>>> children;

    float duration = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;

    bool isSequence = false;
    // Owned and driven by a sequence: Update, Kill by target and activeCount pass over it.
    bool nested = false;
    // Stays set through Rewind, so later loops run from the value read the first time.
    bool started = false;
    bool completed = false;
    bool killed = false;
    int loop = 0;
    // Time into the current loop, kept by Advance; a nested tween gets its time from the sequence
    // instead.
    float elapsed = 0;

    bool TargetsGone() const {
        if (!isSequence) return target.destroyed();
        // One lost target is enough: Update then kills the whole sequence, without its completion
        // callback.
        return std::any_of(children.begin(), children.end(), [](const auto& c) { return c.second->TargetsGone(); });
    }
    bool HasTarget(const Object* object) const {
        if (!isSequence) return target.get() == object;
        return std::any_of(children.begin(), children.end(),
                           [&](const auto& c) { return c.second->HasTarget(object); });
    }
    // All loops; a tween without end in a sequence counts once.
    float FullDuration() const { return duration * static_cast<float>(std::max(loops, 1)); }

    void StartIfNeeded() {
        if (started) return;
        started = true;
        if (start) start();
    }

    void Complete() {
        if (completed) return;
        // Set before the callback runs, so a Kill from inside it finds the tween ended and does
        // nothing.
        completed = true;
        if (onComplete) {
            try {
                // A throwing callback is logged here, so the rest of the sequence and the other
                // tweens still play.
                onComplete();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }

    void NewLoop() {
        // Clears the children's completed flags, so their callbacks run again in every loop.
        for (auto& child : children) child.second->Rewind();
    }
    // Back to before the first step, keeping the values it started from.
    void Rewind() {
        completed = false;
        loop = 0;
        NewLoop();
    }

    // Sets what the tween shows `time` into one loop.
    void EvaluateLoop(float time) {
        if (!isSequence) {
            // A zero duration counts as finished, which also avoids dividing by zero.
            const float t = duration > 0 ? Mathf::Clamp01(time / duration) : 1.0f;
            if (apply) apply(EaseValue(ease, t));
            return;
        }
        // Children stand in order of start time, so the first one that lies ahead ends the pass.
        // Those already over are set to their end again, in order, so a later child on the same
        // target has the last word.
        for (auto& [begin, child] : children) {
            // A callback inside may have killed the sequence: what follows does not play.
            if (begin > time || killed) break;
            // A child reads its starting value only when its turn comes, so two moves in a row on
            // one target join up.
            child->StartIfNeeded();
            const float local = std::min(time - begin, child->FullDuration());
            child->EvaluateNested(local);
            if (local >= child->FullDuration()) child->Complete();
        }
    }

    // Inside a sequence: `time` into all its loops.
    void EvaluateNested(float time) {
        const int count = std::max(loops, 1);
        // With a duration of 2 and 3 loops, time 2.5 is loop 1 at 0.5, or at 1.5 when Yoyo plays
        // it backwards. Time 6 would be loop 3, which does not exist, so it becomes the end of
        // loop 2.
        int at = duration > 0 ? static_cast<int>(std::floor(time / duration)) : count;
        float within = time - static_cast<float>(at) * duration;
        if (at >= count) {
            at = count - 1;
            within = duration;
        }
        if (at != loop) {
            loop = at;
            NewLoop();
        }
        EvaluateLoop(loopType == LoopType::Yoyo && at % 2 == 1 ? duration - within : within);
    }

    // On its own: one frame's time more.
    void Advance(float dt) {
        StartIfNeeded();
        // With no length there is nothing to repeat: the end is shown once and the tween
        // completes, whatever its loop count.
        if (duration <= 0) {
            EvaluateLoop(duration);
            if (!killed) Complete();
            return;
        }
        elapsed += dt;
        SkipManyLoops();
        // With a duration of 1 and 2.5 elapsed, the ends of two loops are shown and the third
        // stands at 0.5. A negative loop count never completes here.
        while (elapsed >= duration) {
            // The loop's end is shown before the next begins, so that its callbacks run.
            EvaluateLoop(loopType == LoopType::Yoyo && loop % 2 == 1 ? 0 : duration);
            if (killed) return;
            if (loops >= 0 && loop + 1 >= loops) {
                Complete();
                return;
            }
            elapsed -= duration;
            ++loop;
            NewLoop();
        }
        EvaluateLoop(loopType == LoopType::Yoyo && loop % 2 == 1 ? duration - elapsed : elapsed);
    }

    // A loop far shorter than the frame would keep the frame from ending, one loop at a time: past a thousand
    // loops in one frame it goes straight to the last one, keeping its direction.
    void SkipManyLoops() {
        constexpr double kMostLoopsPerFrame = 1000;
        const double whole = std::floor(static_cast<double>(elapsed) / duration);
        if (!(whole > kMostLoopsPerFrame)) return;
        // One whole loop is left over, so the caller still shows a loop's end. For an endless
        // tween with a duration of 0.25 and 500.125 elapsed, 2000 loops are due: 1999 are skipped,
        // elapsed becomes 0.375, and loop becomes 1, since only odd or even matters there.
        double skip = whole - 1;
        if (loops >= 0) skip = std::min(skip, static_cast<double>(loops - loop - 1));
        if (skip < 1) return;
        elapsed = static_cast<float>(std::fmod(static_cast<double>(elapsed), duration)) + duration;
        loop = loops >= 0 ? loop + static_cast<int>(skip) : static_cast<int>(std::fmod(loop + skip, 2.0));
        NewLoop();
    }

    // Ends the tween early. With complete set it first jumps to the end of a loop, which in a
    // sequence also runs the callbacks still ahead, and then calls onComplete; otherwise values
    // stay where they are.
    void End(bool complete) {
        if (killed || completed) return;
        if (complete) {
            StartIfNeeded();
            EvaluateLoop(duration);
            // Ended from a callback on the way.
            if (killed || completed) return;
        }
        killed = true;
        if (complete) Complete();
    }
};

namespace {

struct Tweener {
    std::vector<std::shared_ptr<TweenState>> tweens;
    bool hooked = false;
};

void Update();

Tweener& Current() {
    Engine& engine = Engine::Instance();
    auto& tweener = engine.Subsystem<Tweener>();
    // The flag lives beside the list in the engine's subsystem, so the hook is added once, on
    // first use.
    if (!tweener.hooked) {
        tweener.hooked = true;
        engine.AddFrameHook(FramePhase::Animation, &Update);
    }
    return tweener;
}

void Update() {
    auto& tweens = Current().tweens;
    const float dt = Time::deltaTime();
    // Tweens made by a callback start with the next frame.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, and an index rather than an iterator: a callback may add tweens
        // and make the vector reallocate.
        const std::shared_ptr<TweenState> tween = tweens[i];
        if (tween->killed || tween->completed || tween->nested) continue;
        if (tween->TargetsGone()) {
            tween->killed = true;
            continue;
        }
        try {
            tween->Advance(dt);
        } catch (...) {
            // A tween whose getter or setter throws is dropped, so it does not throw again every
            // frame.
            tween->killed = true;
            Debug::LogException(std::current_exception());
        }
    }
    std::erase_if(tweens, [](const auto& t) { return t->killed || t->completed || t->nested; });
}

std::shared_ptr<TweenState> Add(std::shared_ptr<TweenState> state) {
    Current().tweens.push_back(state);
    return state;
}

// Builds a tween from a getter and a setter. The handles are checked at each call, so a target
// that is gone is left alone. From 2 to 10 at an eased 0.75, the setter gets 8.
template <class T, class Value, class Get, class Set>
std::shared_ptr<TweenState> ValueTween(T* target, Value to, float duration, Get get, Set set) {
    auto state = std::make_shared<TweenState>();
    ObjectPtr<T> handle(target);
    state->target = ObjectPtr<Object>(target);
    state->duration = duration > 0 ? duration : 0.0f;
    // Shared by both lambdas: start fills it in and apply reads it.
    auto from = std::make_shared<Value>();
    state->start = [handle, from, get] {
        if (T* t = handle.get()) *from = get(*t);
    };
    state->apply = [handle, from, to, set](float e) {
        if (T* t = handle.get()) set(*t, *from + (to - *from) * e);
    };
    return Add(std::move(state));
}

}  // namespace
}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // 0 becomes 1, and any negative count becomes -1, which means without end.
        state_->loops = loops < 0 ? -1 : std::max(loops, 1);
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (state_) state_->End(complete);
}

bool Tween::IsActive() const { return state_ && !state_->killed && !state_->completed; }

float Tween::Duration() const { return state_ ? state_->duration : 0; }

// Places the tween at the sequence's present end. Its full length is added here once, so set its
// loops before appending. An empty handle, the sequence itself or a tween already in a sequence is
// ignored.
Sequence& Sequence::Append(const Tween& tween) {
    const auto& child = tween.state_;
    if (!state_ || !child || child == state_ || child->nested) return *this;
    child->nested = true;
    state_->children.emplace_back(state_->duration, child);
    state_->duration += child->FullDuration();
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto gap = std::make_shared<detail::TweenState>();
    gap->duration = seconds > 0 ? seconds : 0.0f;
    gap->nested = true;
    if (state_) {
        state_->children.emplace_back(state_->duration, gap);
        state_->duration += gap->duration;
    }
    return *this;
}

// A child of zero length with only a completion callback: it completes as soon as the sequence's
// time reaches its start, once per loop, and adds nothing to the duration.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto call = std::make_shared<detail::TweenState>();
    call->onComplete = std::move(callback);
    call->nested = true;
    if (state_) state_->children.emplace_back(state_->duration, call);
    return *this;
}

Tween Tweens::Move(Transform* target, Vector3 to, float duration) {
    return Tween(detail::ValueTween(
        target, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); }));
}

Tween Tweens::AnchorPos(RectTransform* target, Vector2 to, float duration) {
    return Tween(detail::ValueTween(
        target, to, duration, [](RectTransform& t) { return t.anchoredPosition(); },
        [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); }));
}

Tween Tweens::Scale(Transform* target, Vector3 to, float duration) {
    return Tween(detail::ValueTween(
        target, to, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); }));
}

Sequence Tweens::NewSequence() {
    auto state = std::make_shared<detail::TweenState>();
    state->isSequence = true;
    return Sequence(detail::Add(std::move(state)));
}

int Tweens::Kill(const Object* target, bool complete) {
    int killed = 0;
    // A completion callback may start tweens, which adds to the list.
    const auto tweens = detail::Current().tweens;
    for (const auto& tween : tweens) {
        // A sequence matches if any of its children has the target, and then ends as a whole.
        if (tween->nested || tween->killed || tween->completed || !target || !tween->HasTarget(target)) continue;
        tween->End(complete);
        ++killed;
    }
    return killed;
}

int Tweens::activeCount() {
    const auto& tweens = detail::Current().tweens;
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(),
                                          [](const auto& t) { return !t->nested && !t->killed && !t->completed; }));
}

}  // namespace Platform
