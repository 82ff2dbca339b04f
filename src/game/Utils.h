#pragma once

// Small helpers of the tower game: the pointer-over-UI test, the platform test, showing a set of objects at once,
// picks from sequences with a generator of their own, and the count-up of the end screens' numbers.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <span>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Random.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}

namespace TowerGame {

class Utils {
public:
    // The UI hit test at the pointer (the mouse or the first touch) finds at least one element.
    static bool IsPointerOverUIObject();
    // Always true: the game treats every device as its phone.
    static bool isAndroid();
    // Shows (true) or hides (false) every object there is of the array.
    static void ChangeActiveStatusObjects(std::span<const Platform::ObjectPtr<Platform::GameObject>> objects,
                                          bool isActive);
};

// A number counted up from start to goal in at most about 50 steps of equal size (at least 1), one shown per frame:
//
//     for (CountUp count(start, goal); count.Running(); count.Advance()) { Show(count.value); co_await frame; }
//     Show(goal);
struct CountUp {
    CountUp(int start, int goal)
        : value(start),
          goal(goal),
          step(static_cast<int>(std::max<std::int64_t>(1, (std::int64_t{goal} - start) / 50))) {}
    bool Running() const { return value < goal; }
    // Stops at the goal rather than pass the range of an int.
    void Advance() { value = static_cast<int>(std::min<std::int64_t>(std::int64_t{value} + step, goal)); }

    int value;
    int goal;
    int step;
};

// The picks seed a generator of their own from the clock at every call (Random::Fresh), so they never come from, nor
// disturb, the engine's seeded generator.
class EnumerableExtensions {
public:
    // A uniform pick; ArgumentOutOfRangeException for an empty sequence.
    template <class Sequence>
    static auto GetRandomElement(const Sequence& e) -> const std::ranges::range_value_t<Sequence>& {
        const auto count = std::ranges::distance(e);
        if (count <= 0) throw Platform::ArgumentOutOfRangeException("There is no element to pick from");
        const int i = Platform::Random::Fresh().Range(0, static_cast<int>(count));
        return *std::next(std::ranges::begin(e), i);
    }

    // A copy in which, for i from 2 to the last index, the element at i changes places with one at a uniform j in
    // [0, i - 2]; so the first two places are only ever targets, and fewer than three elements come back as they were.
    template <class Sequence>
    static auto RandomShuffle(const Sequence& list) -> std::vector<std::ranges::range_value_t<Sequence>> {
        std::vector<std::ranges::range_value_t<Sequence>> copy(std::ranges::begin(list), std::ranges::end(list));
        Platform::Random random = Platform::Random::Fresh();
        for (std::size_t i = 2; i < copy.size(); ++i) {
            const int j = random.Range(0, static_cast<int>(i) - 1);
            std::swap(copy[i], copy[static_cast<std::size_t>(j)]);
        }
        return copy;
    }
};

}  // namespace TowerGame
