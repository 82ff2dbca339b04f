/*
 * Builds time-sorted lists of keys and samples them as a piecewise cubic. The constructors that
 * take keys sort them, and both AddKey overloads insert at a position found by binary search,
 * because Evaluate also finds its segment by binary search and depends on that order. The
 * factories only choose keys and tangents; the interpolation itself happens in Evaluate.
 */
#include "platform/base/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

float Slope(const Keyframe& a, const Keyframe& b) { return (b.value - a.value) / (b.time - a.time); }

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys_) : keys(keys_) { SortKeys(); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys_) : keys(std::move(keys_)) { SortKeys(); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope below divide by zero, so the curve becomes a single key and
    // valueEnd is not used.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return {Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
    return {Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return {Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Also catches NaN.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // The early returns leave a time strictly between the first and last key, so next is neither
    // begin nor end. It is also strictly later than a, which keeps dt above zero even where keys
    // share a time.
    const auto next = std::upper_bound(keys.begin(), keys.end(), Keyframe(time, 0), EarlierKey);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    const float slope = (b.value - a.value) / dt;
    const float m0 = a.linear ? slope : a.outTangent;
    const float m1 = b.linear ? slope : b.inTangent;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;

    // Tangents are per unit of time, hence the factor dt. From (0, 0) to (2, 4) with both tangents
    // 2, time 1 gives t = 0.5 and 0.5 - 0.5 + 0.5 * 4 = 2.
    const float t = (time - a.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * m0 * dt + (t3 - t2) * m1 * dt +
           (-2 * t3 + 3 * t2) * b.value;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierKey);
    if (at != keys.end() && at->time == key.time) return -1;
    const auto inserted = keys.insert(at, key);
    return static_cast<int>(inserted - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    Keyframe key(time, value);
    const auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierKey);
    if (at != keys.end() && at->time == time) return -1;
    // These pointers die with the insert, so the tangent is computed first. Adding (0.5, 0.9) to
    // the default curve gives (1 - 0) / (1 - 0) = 1; the neighbours keep their own tangents.
    const Keyframe* previous = at != keys.begin() ? &*(at - 1) : nullptr;
    const Keyframe* next = at != keys.end() ? &*at : nullptr;
    float tangent = 0;
    if (previous && next)
        tangent = Slope(*previous, *next);
    else if (previous)
        tangent = Slope(*previous, key);
    else if (next)
        tangent = Slope(key, *next);
    key.inTangent = key.outTangent = tangent;
    const auto inserted = keys.insert(at, key);
    return static_cast<int>(inserted - keys.begin());
}

void AnimationCurve::SortKeys() { std::stable_sort(keys.begin(), keys.end(), EarlierKey); }

}  // namespace Platform
