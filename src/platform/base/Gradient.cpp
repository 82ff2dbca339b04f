/*
 * Samples colour and alpha independently from two key lists. Segment finds the key at or before
 * the time and the blend towards its successor, and Evaluate mixes the two. The search is binary,
 * so both lists must be sorted by time first, which SetKeys does.
 */
#include "platform/base/Gradient.h"

#include <algorithm>
#include <utility>

namespace Platform {
namespace {

// The two keys around the time and the blend between them; both the same key outside the keys.
template <class Key>
std::pair<const Key*, float> Segment(const std::vector<Key>& keys, float time) {
    // Written as a negation so that a NaN time also lands on the first key.
    if (!(time > keys.front().time)) return {&keys.front(), 0.0f};
    if (time >= keys.back().time) return {&keys.back(), 0.0f};
    // The time now lies strictly between the first and last keys, so both neighbours exist. The
    // next key is strictly later, so the divisor is above zero even when keys share a time.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    const Key& a = *(next - 1);
    return {&a, (time - a.time) / (next->time - a.time)};
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys with equal times keep their given order, which decides the colours on either
    // side of a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys_, std::vector<GradientAlphaKey> alphaKeys_) {
    SetKeys(std::move(colorKeys_), std::move(alphaKeys_));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys_, std::vector<GradientAlphaKey> alphaKeys_) {
    colorKeys = std::move(colorKeys_);
    alphaKeys = std::move(alphaKeys_);
    SortKeys();
}

Color Gradient::Evaluate(float time) const {
    Color result = Color::white();
    if (!colorKeys.empty()) {
        const auto [key, t] = Segment(colorKeys, time);
        const Color from = key->color;
        // A zero blend may mean the last key, where key + 1 would be past the end.
        const Color to = t > 0 ? (key + 1)->color : from;
        result = Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t);
    }
    if (!alphaKeys.empty()) {
        const auto [key, t] = Segment(alphaKeys, time);
        const float to = t > 0 ? (key + 1)->alpha : key->alpha;
        result.a = key->alpha + (to - key->alpha) * t;
    } else {
        result.a = 1;
    }
    return result;
}

void Gradient::SortKeys() {
    SortByTime(colorKeys);
    SortByTime(alphaKeys);
}

}  // namespace Platform
