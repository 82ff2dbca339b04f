#pragma once

// The run-time type registry: every type of every library (Library.h), by C++ type and by full name. It is
// built when it is first used, from the libraries registered by then (the platform's own first: the object
// type, bool, the signed and unsigned 8- to 64-bit integers, float, double, Platform::Decimal, std::string and
// Delegate), and never changes afterwards, so it may be read from any thread.

#include <memory>
#include <span>
#include <string_view>
#include <typeindex>

#include "platform/reflection/TypeInfo.h"

namespace Platform::Reflection {

class Registry {
public:
    static const Registry& Instance();

    // The types the libraries registered, in registration order, made generic types included; the types the
    // registry makes itself (generic parameters, open base classes of generic definitions) are not listed.
    std::span<const TypeInfo* const> AllTypes() const noexcept;
    const TypeInfo* Find(std::type_index id) const noexcept;
    // Of two types with one full name, the first registered.
    const TypeInfo* FindByFullName(std::string_view fullName) const noexcept;
    const TypeInfo& ObjectType() const noexcept;

    ~Registry();

private:
    Registry();
    struct Data;
    std::unique_ptr<Data> data_;
};

template <class T>
const TypeInfo& TypeOf() {
    return detail::Registered<T>();
}

template <class T>
const TypeInfo* FindType() {
    return detail::FindRegistered(typeid(T));
}

}  // namespace Platform::Reflection
