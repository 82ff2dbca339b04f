#pragma once

// The engine's animation curve: keys of time, value and tangents, evaluated as a cubic Hermite spline between
// neighbouring keys and held at the first or last key's value outside them. An infinite tangent makes a step
// (the earlier key's value until the next key). A key marked linear uses the slope to its neighbour on each side
// instead of its stored tangents, so a segment between two linear keys is a straight line.

#include <boost/describe/class.hpp>

#include <initializer_list>
#include <vector>

namespace Platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool linear = false;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    bool operator==(const Keyframe&) const = default;
};
BOOST_DESCRIBE_STRUCT(Keyframe, (), (time, value, inTangent, outTangent, linear))

struct AnimationCurve {
    // In time order: the constructors, AddKey and reading from JSON keep them so; after editing them directly,
    // call SortKeys.
    std::vector<Keyframe> keys = {{0, 0, 1, 1}, {1, 1, 1, 1}};

    // The straight line from (0, 0) to (1, 1).
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys; the key's value with one.
    float Evaluate(float time) const;

    // The index of the new key, or -1 (and no change) when a key already sits at that time. A key given by time
    // and value gets a smooth tangent: the slope between its neighbours (to the one neighbour at an end, flat
    // when alone).
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    int length() const { return static_cast<int>(keys.size()); }
    const Keyframe& operator[](int index) const { return keys[static_cast<std::size_t>(index)]; }

    // Puts the keys back in time order; keys with the same time keep their order.
    void SortKeys();
    void OnAfterDeserialize() { SortKeys(); }

    bool operator==(const AnimationCurve&) const = default;
};
BOOST_DESCRIBE_STRUCT(AnimationCurve, (), (keys))

}  // namespace Platform
