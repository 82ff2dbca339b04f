#pragma once

// Small generic helpers of the framework. The random ones draw from one shared generator, seeded once from the
// clock's millisecond count when first used; like the rest of the framework it belongs to the main thread.

#include <concepts>
#include <cstddef>
#include <iterator>
#include <random>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/app/IDeepCopy.h"
#include "core/app/Link.h"
#include "platform/base/BigInteger.h"
#include "platform/base/Exception.h"
#include "platform/base/Math.h"

namespace OrvaneFramework {

namespace detail {
// Pointers and smart pointers: the items that can be null.
template <class T>
concept Nullable = std::is_pointer_v<T> || requires(const T& t) {
    { t.get() } -> std::convertible_to<const volatile void*>;
    static_cast<bool>(t);
};

template <class T>
void AsLinkTo(const LinkTo<T>&);

// LinkTo<T> or a class derived from it.
template <class L>
concept TypedLink = requires(const L& link) {
    detail::AsLinkTo(link);
};
}  // namespace detail

class ExtentionMethods {
public:
    // The shared generator of the random helpers.
    static std::mt19937& random();

    // Neither NaN nor infinite.
    static bool IsValid(float num);
    static float Remap(float value, float from1, float to1, float from2, float to2);
    static float Remap(int value, float from1, float to1, float from2, float to2);
    // Drops the extension of the last path component (after the last "/"): from its last "." on, when at least
    // one character follows that ".".
    static std::string RemoveExtention(std::string_view path);

    // Fisher-Yates from the end: for i from count - 1 down to 1, swaps i with j drawn in [0, i]. Fewer than two
    // elements draw nothing.
    template <std::ranges::random_access_range R>
    static void Shuffle(R&& items);

    // One element chosen uniformly, or the value type's default when the collection is empty.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> Random(R&& collection);

    // The items of source and everything they depend on, each dependency before its dependents and every item
    // once. An item met again on its own dependency path throws "Cyclic dependency found" when throwOnCycle is
    // set, and is otherwise skipped there. Null dependencies are ignored.
    template <std::ranges::input_range R, class F, class T = std::ranges::range_value_t<R>>
    static std::vector<T> TopologicalSort(R&& source, F&& dependencies, bool throwOnCycle);

    template <class T>
    requires std::derived_from<T, IDeepCopy<T>>
    static std::vector<T> DeepCopy(const std::vector<T>& list);

    // The values of typed links, in order, each loaded when the sequence reaches it (null for a link without an
    // asset). An lvalue range is referred to, an rvalue one is kept by the sequence.
    template <std::ranges::viewable_range R>
    requires detail::TypedLink<std::ranges::range_value_t<R>>
    static auto GetValues(R&& links) {
        return std::views::transform(std::forward<R>(links), [](const auto& link) { return link.Value(); });
    }

    // Puts the text on the system clipboard.
    static void CopyToClipboard(std::string_view str);

    static Platform::Color SetAlpha(Platform::Color color, float alpha);

    // a * precision / b in integer division, then divided by precision as a float; 0 when b is 0.
    static float DivideFloat(const Platform::BigInteger& a, const Platform::BigInteger& b, int precision);
    // baseValue * c^exponent / precision^exponent with c = precision * coefficient truncated, the division last.
    static Platform::BigInteger BigPow(float coefficient, const Platform::BigInteger& baseValue, int exponent,
                                       int precision);
};

template <std::ranges::random_access_range R>
void ExtentionMethods::Shuffle(R&& items) {
    const auto count = static_cast<std::ptrdiff_t>(std::ranges::distance(items));
    auto first = std::ranges::begin(items);
    for (std::ptrdiff_t i = count - 1; i >= 1; --i) {
        const std::ptrdiff_t j = std::uniform_int_distribution<std::ptrdiff_t>(0, i)(random());
        using std::swap;
        swap(first[i], first[j]);
    }
}

template <std::ranges::forward_range R>
std::ranges::range_value_t<R> ExtentionMethods::Random(R&& collection) {
    const auto count = static_cast<std::ptrdiff_t>(std::ranges::distance(collection));
    if (count == 0) return {};
    const std::ptrdiff_t index = std::uniform_int_distribution<std::ptrdiff_t>(0, count - 1)(random());
    return *std::ranges::next(std::ranges::begin(collection), index);
}

template <std::ranges::input_range R, class F, class T>
std::vector<T> ExtentionMethods::TopologicalSort(R&& source, F&& dependencies, bool throwOnCycle) {
    std::unordered_set<T> visited;
    std::unordered_set<T> sorted;
    std::vector<T> result;
    auto visit = [&](auto& self, const T& item) -> void {
        if (visited.contains(item)) {
            if (throwOnCycle && !sorted.contains(item)) throw Platform::Exception("Cyclic dependency found");
            return;
        }
        visited.insert(item);
        for (const T& dependency : dependencies(item)) {
            if constexpr (detail::Nullable<T>) {
                if (!dependency) continue;
            }
            self(self, dependency);
        }
        sorted.insert(item);
        result.push_back(item);
    };
    for (const T& item : source) visit(visit, item);
    return result;
}

template <class T>
requires std::derived_from<T, IDeepCopy<T>> std::vector<T> ExtentionMethods::DeepCopy(const std::vector<T>& list) {
    std::vector<T> copy;
    copy.reserve(list.size());
    for (const T& item : list) copy.push_back(item.DeepCopy());
    return copy;
}

}  // namespace OrvaneFramework
