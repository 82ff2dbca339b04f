/*
 * Keeps bound methods as a vector of target and method pairs. Combining copies both lists and
 * leaves the operands unchanged, and invoking walks the list in order.
 */
#include "platform/reflection/Delegate.h"

#include <algorithm>

namespace Platform::Reflection {

// Only the method's address is kept, so the MethodInfo must outlive the delegate.
Delegate::Delegate(Object target, const MethodInfo& method) : entries_{{std::move(target), &method}} {}

Delegate operator+(const Delegate& a, const Delegate& b) {
    Delegate combined = a;
    combined.entries_.insert(combined.entries_.end(), b.entries_.begin(), b.entries_.end());
    return combined;
}

bool operator==(const Delegate& a, const Delegate& b) noexcept {
    return std::equal(a.entries_.begin(), a.entries_.end(), b.entries_.begin(), b.entries_.end(),
                      [](const Delegate::Entry& x, const Delegate::Entry& y) {
                          // Targets match by address: two instances with equal contents differ.
                          return x.method == y.method && x.target.Address() == y.target.Address();
                      });
}

Object Delegate::Invoke(std::span<const Object> args) const {
    Object last;
    // An exception from one entry skips the rest; an empty list returns a default Object.
    for (const Entry& entry : entries_) last = entry.method->Invoke(entry.target, args);
    return last;
}

}  // namespace Platform::Reflection
