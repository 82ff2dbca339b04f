#pragma once

// The engine's colour gradient: colour keys and alpha keys over time, each blended linearly between neighbouring
// keys and held at the first or last key outside them. Colour and alpha are read from their own keys.

#include <boost/describe/class.hpp>

#include <vector>

#include "platform/base/Math.h"

namespace Platform {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(Color color_, float time_) : color(color_), time(time_) {}
    bool operator==(const GradientColorKey&) const = default;
};
BOOST_DESCRIBE_STRUCT(GradientColorKey, (), (color, time))

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
    bool operator==(const GradientAlphaKey&) const = default;
};
BOOST_DESCRIBE_STRUCT(GradientAlphaKey, (), (alpha, time))

struct Gradient {
    // In time order: SetKeys and reading from JSON keep them so; after editing them directly, call SortKeys.
    // Without colour keys the colour is white, without alpha keys the alpha is 1.
    std::vector<GradientColorKey> colorKeys = {{Color::white(), 0}, {Color::white(), 1}};
    std::vector<GradientAlphaKey> alphaKeys = {{1, 0}, {1, 1}};

    // White and opaque over the whole range.
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    Color Evaluate(float time) const;

    void SortKeys();
    void OnAfterDeserialize() { SortKeys(); }

    bool operator==(const Gradient&) const = default;
};
BOOST_DESCRIBE_STRUCT(Gradient, (), (colorKeys, alphaKeys))

}  // namespace Platform
