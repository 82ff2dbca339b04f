#pragma once

// A registered method bound to its target, or a list of them called in turn: what a field holds that a caller
// invokes by the field's name.

#include <span>
#include <vector>

#include "platform/reflection/Object.h"
#include "platform/reflection/TypeInfo.h"

namespace Platform::Reflection {

class Delegate {
public:
    struct Entry {
        Object target;
        const MethodInfo* method = nullptr;
    };

    Delegate() = default;
    // The method on its target; none for a static method.
    Delegate(Object target, const MethodInfo& method);

    // Both invocation lists, the left one's first.
    friend Delegate operator+(const Delegate& a, const Delegate& b);
    // The same methods on the same instances, in the same order.
    friend bool operator==(const Delegate& a, const Delegate& b) noexcept;

    bool IsEmpty() const noexcept { return entries_.empty(); }
    // The last entry's method; null when empty.
    const MethodInfo* Method() const noexcept { return entries_.empty() ? nullptr : entries_.back().method; }
    std::span<const Entry> InvocationList() const noexcept { return entries_; }
    // Calls every entry in order, each on its own target, and gives the last result.
    Object Invoke(std::span<const Object> args) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace Platform::Reflection
