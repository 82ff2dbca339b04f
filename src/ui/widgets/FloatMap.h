#pragma once

#include <boost/describe/class.hpp>

namespace OrvaneFramework {

// A value between two ends by a factor clamped to [0, 1].
struct FloatMap {
    float from = 0;
    float to = 0;

    float Evaluate(float t) const;
};
BOOST_DESCRIBE_STRUCT(FloatMap, (), (from, to))

// The value that is to [from2, to2] what t is to [from1, to1], unclamped (equal from1 and to1 divide by zero).
struct FloatMap2 {
    float from1 = 0;
    float to1 = 0;
    float from2 = 0;
    float to2 = 0;

    float Evaluate(float t) const;
};
BOOST_DESCRIBE_STRUCT(FloatMap2, (), (from1, to1, from2, to2))

}  // namespace OrvaneFramework
