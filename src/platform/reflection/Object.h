#pragma once

// A value of any registered type, the run-time registry's counterpart of the runtime's "object": a shared
// instance with its run-time type, or none. Boxing copies a value into a new instance; a std::shared_ptr is
// shared instead, so that members read and written through the registry act on the caller's instance. A
// pointer to a polymorphic class takes the registered type of the object it points at.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/base/TypeName.h"

namespace Platform::Reflection {

class TypeInfo;

namespace detail {

// The registered type of a C++ type, or null.
const TypeInfo* FindRegistered(std::type_index id);
// MissingMemberException for a C++ type that no library registered.
[[noreturn]] void ThrowUnregistered(std::string_view cppName);
// The address of the same instance as `to`, or null when `to` is neither `from` nor one of its bases.
void* CastTo(const TypeInfo& from, void* address, const TypeInfo& to) noexcept;

template <class T>
const TypeInfo& Registered() {
    const TypeInfo* type = FindRegistered(typeid(T));
    if (!type) ThrowUnregistered(Platform::TypeName<T>());
    return *type;
}

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

}  // namespace detail

class Object {
public:
    Object() noexcept = default;
    Object(std::nullptr_t) noexcept {}  // NOLINT: none, as the runtime's null
    // Boxes a copy of the value (text for a character pointer), or shares a std::shared_ptr's instance (none
    // for an empty pointer). MissingMemberException when the type is not registered.
    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Object> && !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t>)
        Object(T&& value);  // NOLINT: any value converts, as it does to the runtime's object
    Object(const TypeInfo& type, std::shared_ptr<void> instance) noexcept;

    bool HasValue() const noexcept { return type_ != nullptr; }
    // The run-time type; null for none.
    const TypeInfo* GetType() const noexcept { return type_; }
    void* Address() const noexcept { return instance_.get(); }
    const std::shared_ptr<void>& Instance() const noexcept { return instance_; }

    // The instance as T: its own type or one of its registered bases; null for none or another type.
    template <class T>
    T* As() const;

    // The value's text ("True", "2.5", the text itself, the type's full name for a value without one); empty
    // for none.
    std::string ToString() const;
    // Value equality for types with ==, identity for others; none equals none.
    bool Equals(const Object& other) const;
    // Equal values hash alike; 0 for none.
    std::int32_t GetHashCode() const;

private:
    const TypeInfo* type_ = nullptr;
    std::shared_ptr<void> instance_;
};

template <class T>
requires(!std::is_same_v<std::remove_cvref_t<T>, Object> &&
         !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t>) Object::Object(T&& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<std::decay_t<V>, const char*> || std::is_same_v<std::decay_t<V>, char*>) {
        const char* text = value;
        *this = Object(std::string(text ? text : ""));
    } else if constexpr (detail::IsSharedPtr<V>::value) {
        using U = std::remove_cv_t<typename V::element_type>;
        if (!value) return;
        U* pointer = const_cast<U*>(value.get());
        if constexpr (std::is_polymorphic_v<U>) {
            if (const TypeInfo* dynamicType = detail::FindRegistered(typeid(*pointer))) {
                type_ = dynamicType;
                instance_ = std::shared_ptr<void>(value, dynamic_cast<void*>(pointer));
                return;
            }
        }
        type_ = &detail::Registered<U>();
        instance_ = std::shared_ptr<void>(value, pointer);
    } else {
        type_ = &detail::Registered<V>();
        instance_ = std::make_shared<V>(std::forward<T>(value));
    }
}

template <class T>
T* Object::As() const {
    if (!type_) return nullptr;
    const TypeInfo* target = detail::FindRegistered(typeid(T));
    if (!target) return nullptr;
    return static_cast<T*>(detail::CastTo(*type_, instance_.get(), *target));
}

}  // namespace Platform::Reflection
