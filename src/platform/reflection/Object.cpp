/*
 * Routes an Object's text, equality and hash through its TypeInfo, and gives the reflection
 * templates their registry lookup, cast and error helpers. A null type_ stands for the null value,
 * which each of the three operations handles before touching the instance.
 */
#include "platform/reflection/Object.h"

#include "platform/reflection/Registry.h"
#include "platform/reflection/TypeInfo.h"
#include "platform/reflection/detail/Adapters.h"

namespace Platform::Reflection {

namespace detail {

const TypeInfo* FindRegistered(std::type_index id) { return Registry::Instance().Find(id); }

void ThrowUnregistered(std::string_view cppName) { throw MissingMemberException(std::string(cppName), ""); }

void* CastTo(const TypeInfo& from, void* address, const TypeInfo& to) noexcept { return from.CastTo(address, to); }

std::int32_t FoldHash(std::size_t hash) noexcept {
    // Both halves of a 64-bit hash count: 0x0000000500000003 folds to 5 ^ 3 = 6.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash) ^ static_cast<std::uint32_t>(hash >> 32));
}

void ThrowConversion(const Object& value, std::string_view target) {
    // The value's type is dereferenced for the message, so the value must not be null.
    throw ArgumentException("Object of type '" + value.GetType()->FullName() + "' cannot be converted to type '" +
                            std::string(target) + "'.");
}

void ThrowNoDefault(std::string_view target) {
    throw ArgumentException("A value of type '" + std::string(target) + "' is needed; null has no default for it.");
}

}  // namespace detail

// Without an instance the type is dropped too, so a typed null pointer becomes the plain null. The
// test reads `instance` before it is moved from, which needs type_ declared ahead of instance_.
Object::Object(const TypeInfo& type, std::shared_ptr<void> instance) noexcept
    : type_(instance ? &type : nullptr), instance_(std::move(instance)) {}

std::string Object::ToString() const { return type_ ? type_->ValueText(instance_.get()) : std::string(); }

bool Object::Equals(const Object& other) const {
    // Two nulls are equal; null and a value are not.
    if (!type_ || !other.type_) return type_ == other.type_;
    // The types must be the same TypeInfo before the contents are compared, so equal numbers of
    // different types are unequal.
    return type_ == other.type_ && type_->ValuesEqual(instance_.get(), other.instance_.get());
}

std::int32_t Object::GetHashCode() const { return type_ ? type_->ValueHash(instance_.get()) : 0; }

}  // namespace Platform::Reflection
