/*
 * Answers questions about registered types and carries out late-bound calls on their members.
 * Member searches start at the type itself and climb base_, so the nearest declaration is found
 * first. Calls and field access check the target, move its address to the declaring type with
 * CastTo and hand it to a stored function. Types are compared by pointer, and the generic lookups
 * only choose among instantiations registered beforehand. Several methods ask Registry::Instance
 * for the object type, so they must not run while the registry is being built.
 */
#include "platform/reflection/TypeInfo.h"

#include <algorithm>
#include <functional>

#include "platform/reflection/Registry.h"
#include "platform/reflection/detail/Adapters.h"

namespace Platform::Reflection {

namespace {

std::string JoinFullNames(std::span<const TypeInfo* const> types) {
    std::string text;
    for (const TypeInfo* type : types) {
        if (!text.empty()) text += ", ";
        text += type ? type->FullName() : "null";
    }
    return text;
}

// Order and count matter: {A, B} does not equal {B, A}, and lists of different lengths are
// unequal.
bool SameTypes(std::span<const TypeInfo* const> a, std::span<const TypeInfo* const> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Whether values of `given` types (null for none, which only the object type takes) fit `parameters`.
bool Fits(std::span<const TypeInfo* const> parameters, std::span<const TypeInfo* const> given) {
    if (parameters.size() != given.size()) return false;
    const TypeInfo& object = Registry::Instance().ObjectType();
    // None is checked as if it were of the object type, which has no base, so only a parameter of
    // the object type accepts it.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (!parameters[i]->IsAssignableFrom(given[i] ? *given[i] : object)) return false;
    return true;
}

// The count is checked before the nulls, so a list that fails both ways reports the count.
void CheckTypeArguments(std::span<const TypeInfo* const> arguments, std::size_t arity) {
    if (arguments.size() != arity)
        throw ArgumentException(
            "The number of generic arguments provided doesn't equal the arity of the generic "
            "type definition.");
    if (std::find(arguments.begin(), arguments.end(), nullptr) != arguments.end())
        throw ArgumentNullException("Value cannot be null. (Parameter 'typeArguments')");
}

}  // namespace

// An empty member name means that the type itself is missing. The base class is initialised first,
// so the message is made before the two strings are moved into the fields.
MissingMemberException::MissingMemberException(std::string className, std::string memberName)
    : Exception(memberName.empty() ? "Type '" + className + "' not found."
                                   : "Member '" + className + "." + memberName + "' not found.",
                ExceptionKind::MissingMember),
      className_(std::move(className)),
      memberName_(std::move(memberName)) {}

// Keeps a pointer to the declaring type, which must therefore outlive the member.
MemberInfo::MemberInfo(std::string name, const TypeInfo& declaringType, Access access, bool isStatic)
    : name_(std::move(name)), declaringType_(&declaringType), access_(access), isStatic_(isStatic) {}

// Both halves must match: a private static member needs Static and NonPublic together. Flags that
// name only one half find nothing, and protected members count as NonPublic.
bool MemberInfo::Matches(BindingFlags flags) const noexcept {
    return HasFlag(flags, isStatic_ ? BindingFlags::Static : BindingFlags::Instance) &&
           HasFlag(flags, access_ == Access::Public ? BindingFlags::Public : BindingFlags::NonPublic);
}

MethodBase::MethodBase(std::string name, const TypeInfo& declaringType, Access access, bool isStatic,
                       std::vector<detail::TypeRef> parameters, Invoker invoker)
    : MemberInfo(std::move(name), declaringType, access, isStatic),
      parameterRefs_(std::move(parameters)),
      invoker_(std::move(invoker)) {}

// Checks in a fixed order: that there is something to call, the argument count, then the target.
// The types of the arguments are not compared here; they reach the invoker as given.
Object MethodBase::InvokeChecked(const Object& target, std::span<const Object> args, bool needsTarget) const {
    if (!invoker_)
        throw InvalidOperationException(
            "Late bound operations cannot be performed on types or methods for which "
            "ContainsGenericParameters is true.");
    if (args.size() != parameterTypes_.size()) throw ArgumentException("Parameter count mismatch.");
    void* address = nullptr;
    if (needsTarget) {
        if (!target.HasValue()) throw InvalidOperationException("Non-static method requires a target.");
        // The target may be of a derived type whose base part lies at another address, so the
        // invoker gets the address adjusted to the declaring type. It stays null when no target is
        // needed.
        address = target.GetType()->CastTo(target.Address(), DeclaringType());
        if (!address) throw InvalidOperationException("Object does not match target type.");
    }
    return invoker_(target, address, args);
}

// A constructor counts as a public instance member, so Matches wants Public and Instance for it.
ConstructorInfo::ConstructorInfo(const TypeInfo& declaringType, std::vector<detail::TypeRef> parameters,
                                 Invoker invoker)
    : MethodBase(".ctor", declaringType, Access::Public, false, std::move(parameters), std::move(invoker)) {}

MethodInfo::MethodInfo(std::string name, const TypeInfo& declaringType, Access access, bool isStatic,
                       std::vector<detail::TypeRef> parameters, std::optional<detail::TypeRef> returnType,
                       Invoker invoker)
    : MethodBase(std::move(name), declaringType, access, isStatic, std::move(parameters), std::move(invoker)),
      returnRef_(returnType) {}

Object MethodInfo::Invoke(const Object& target, std::span<const Object> args) const {
    return InvokeChecked(target, args, !IsStatic());
}

// C++ templates cannot be instantiated at run time, so this finds a made method with exactly these
// type arguments and does not accept merely assignable ones. If Get of Box has none for bool, the
// message is "Member 'Box.Get<bool>' not found."
const MethodInfo& MethodInfo::MakeGenericMethod(std::span<const TypeInfo* const> typeArguments) const {
    if (!isDefinition_)
        throw InvalidOperationException(Name() +
                                        " is not a GenericMethodDefinition. MakeGenericMethod may only be "
                                        "called on a method for which IsGenericMethodDefinition is true.");
    CheckTypeArguments(typeArguments, genericArguments_.size());
    for (const auto& made : made_)
        if (SameTypes(made->genericArguments_, typeArguments)) return *made;
    throw MissingMemberException(DeclaringType().Name(), Name() + "<" + JoinFullNames(typeArguments) + ">");
}

// Properties are always public, which is why GetProperty has no test for private ones of base
// types. A null setter makes the property read-only.
PropertyInfo::PropertyInfo(std::string name, const TypeInfo& declaringType, bool isStatic,
                           std::unique_ptr<MethodInfo> getter, std::unique_ptr<MethodInfo> setter)
    : MemberInfo(std::move(name), declaringType, Access::Public, isStatic),
      getter_(std::move(getter)),
      setter_(std::move(setter)) {}

Object PropertyInfo::GetValue(const Object& target, std::span<const Object> index) const {
    return getter_->Invoke(target, index);
}

// The setter takes the index values first and the new value last, so a property with one index
// calls it with two arguments.
void PropertyInfo::SetValue(const Object& target, const Object& value, std::span<const Object> index) const {
    if (!setter_) throw ArgumentException("Property set method not found.");
    std::vector<Object> args(index.begin(), index.end());
    args.push_back(value);
    setter_->Invoke(target, args);
}

FieldInfo::FieldInfo(std::string name, const TypeInfo& declaringType, Access access, bool isStatic,
                     detail::TypeRef type, Getter getter, Setter setter)
    : MemberInfo(std::move(name), declaringType, access, isStatic),
      fieldRef_(type),
      getter_(std::move(getter)),
      setter_(std::move(setter)) {}

// A static field gives null and ignores the target, which may then be none. For an instance field
// null is never returned; a missing or unrelated target throws.
void* FieldInfo::TargetAddress(const Object& target) const {
    if (IsStatic()) return nullptr;
    if (!target.HasValue()) throw InvalidOperationException("Non-static field requires a target.");
    void* address = target.GetType()->CastTo(target.Address(), DeclaringType());
    if (!address)
        throw ArgumentException("Field " + Name() + " defined on type " + DeclaringType().FullName() +
                                " is not a field on the target object.");
    return address;
}

Object FieldInfo::GetValue(const Object& target) const { return getter_(TargetAddress(target)); }

// A missing setter is reported before the target is looked at.
void FieldInfo::SetValue(const Object& target, const Object& value) const {
    if (!setter_) throw ArgumentException("Field " + Name() + " cannot be assigned.");
    setter_(TargetAddress(target), value);
}

// Leaves the short name unset; the registry fills it in when it makes the type.
TypeInfo::TypeInfo(std::string fullName, std::string library, Kind kind)
    : fullName_(std::move(fullName)), library_(std::move(library)), kind_(kind) {}

// Looks only among the made types whose arguments all resolved. For the error the parameters are
// cut from the definition's name, so "Tests::Box<T>" asked for with bool gives "Type
// 'Tests::Box<bool>' not found."
const TypeInfo& TypeInfo::MakeGenericType(std::span<const TypeInfo* const> typeArguments) const {
    if (!IsGenericTypeDefinition())
        throw InvalidOperationException(fullName_ +
                                        " is not a GenericTypeDefinition. MakeGenericType may only be "
                                        "called on a type for which IsGenericTypeDefinition is true.");
    CheckTypeArguments(typeArguments, genericArguments_.size());
    for (const TypeInfo* made : madeTypes_)
        if (SameTypes(made->genericArguments_, typeArguments)) return *made;
    const std::string base = fullName_.substr(0, fullName_.find('<'));
    throw MissingMemberException(base + "<" + JoinFullNames(typeArguments) + ">", "");
}

// The object type accepts everything, interfaces included, although those may have no base_ to
// climb. The interface list already holds inherited ones, so one search is enough.
bool TypeInfo::IsAssignableFrom(const TypeInfo& other) const noexcept {
    if (this == &other || this == &Registry::Instance().ObjectType()) return true;
    for (const TypeInfo* base = other.base_; base; base = base->base_)
        if (base == this) return true;
    return IsInterface() &&
           std::find(other.interfaces_.begin(), other.interfaces_.end(), this) != other.interfaces_.end();
}

// Returns the first constructor that fits, in registration order, not the closest one: if one
// taking an Object is registered before one taking a std::string, a string argument picks the
// former.
const ConstructorInfo* TypeInfo::GetConstructor(std::span<const TypeInfo* const> argumentTypes) const {
    for (const auto& constructor : constructors_)
        if (Fits(constructor->ParameterTypes(), argumentTypes)) return constructor.get();
    return nullptr;
}

// Lists the type's own methods first, then those of its bases without their private ones. A method
// declared again in a derived type appears once for each declaration.
std::vector<const MethodInfo*> TypeInfo::GetMethods(BindingFlags flags) const {
    std::vector<const MethodInfo*> found;
    for (const TypeInfo* type = this; type; type = type->base_)
        for (const auto& method : type->methods_)
            if (method->Matches(flags) && (type == this || method->GetAccess() != Access::Private))
                found.push_back(method.get());
    return found;
}

const PropertyInfo* TypeInfo::GetProperty(std::string_view name, BindingFlags flags) const {
    // An empty index list matches only properties without index parameters.
    return GetProperty(name, flags, {});
}

const PropertyInfo* TypeInfo::GetProperty(std::string_view name, BindingFlags flags,
                                          std::span<const TypeInfo* const> indexTypes) const {
    for (const TypeInfo* type = this; type; type = type->base_)
        for (const auto& property : type->properties_)
            if (property->Name() == name && property->Matches(flags) && Fits(property->IndexParameters(), indexTypes))
                return property.get();
    return nullptr;
}

// A private field of a base type is skipped, and the search goes on further up.
const FieldInfo* TypeInfo::GetField(std::string_view name, BindingFlags flags) const {
    for (const TypeInfo* type = this; type; type = type->base_)
        for (const auto& field : type->fields_)
            if (field->Name() == name && field->Matches(flags) &&
                (type == this || field->GetAccess() != Access::Private))
                return field.get();
    return nullptr;
}

// Follows every direct base depth first and applies each link's upcast on the way. If a second
// base lies 8 bytes into the object, address 1000 becomes 1008 for it. Null means that the target
// is not a base, so the address passed in must not be null.
void* TypeInfo::CastTo(void* address, const TypeInfo& target) const noexcept {
    if (this == &target || &target == &Registry::Instance().ObjectType()) return address;
    for (const BaseLink& link : directBases_)
        if (void* cast = link.type->CastTo(link.upcast(address), target)) return cast;
    return nullptr;
}

std::string TypeInfo::ValueText(const void* value) const { return traits_.text ? traits_.text(value) : fullName_; }

// Without an equality function, two values are equal only if they are the same instance.
bool TypeInfo::ValuesEqual(const void* a, const void* b) const {
    return traits_.equals ? traits_.equals(a, b) : a == b;
}

// The address fallback mirrors the one in ValuesEqual. A type that supplies equality must supply a
// hash too, or equal values would hash differently.
std::int32_t TypeInfo::ValueHash(const void* value) const {
    return traits_.hash ? traits_.hash(value) : detail::FoldHash(std::hash<const void*>{}(value));
}

// Both values must be of exactly this type; none or a derived type throws, as does a type without
// an ordering.
int TypeInfo::CompareValues(const Object& left, const Object& right) const {
    if (!traits_.compare || left.GetType() != this || right.GetType() != this)
        throw ArgumentException("Object must be of type " + name_ + ".");
    return traits_.compare(left.Address(), right.Address());
}

// Null means that values of this type cannot be enumerated, so the caller has to check.
std::unique_ptr<Enumerator> TypeInfo::Enumerate(const Object& collection) const {
    return traits_.enumerate ? traits_.enumerate(collection) : nullptr;
}

}  // namespace Platform::Reflection
