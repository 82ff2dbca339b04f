#pragma once

// The descriptions of the run-time type registry (Registry.h): a type with its names, bases, generic form and
// members, and the members themselves, which read, write, invoke and construct through the registry's values
// (Object.h). Libraries fill them (Library.h); once the registry is built they never change.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/reflection/Object.h"

namespace Platform::Reflection {

// Which members a search takes: instance or static ones (or both), public or non-public ones (or both).
enum class BindingFlags : std::uint32_t { None = 0, Instance = 1, Static = 2, Public = 4, NonPublic = 8 };

constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) noexcept {
    return static_cast<BindingFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) noexcept {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class Access { Public, Protected, Private };

// A member, constructor or type that the registry does not hold. The message is "Member 'Class.Member' not
// found."; the parts are kept apart for callers that test them.
class MissingMemberException : public Exception {
public:
    MissingMemberException(std::string className, std::string memberName);

    const std::string& ClassName() const noexcept { return className_; }
    const std::string& MemberName() const noexcept { return memberName_; }

private:
    std::string className_;
    std::string memberName_;
};

class Registry;

namespace detail {
// A reference to a C++ type, resolved when the registry is built.
struct TypeRef {
    std::type_index id;
    const std::string* cppName;
};
class RegistryBuilder;
}  // namespace detail

class MemberInfo {
public:
    MemberInfo(const MemberInfo&) = delete;
    MemberInfo& operator=(const MemberInfo&) = delete;
    virtual ~MemberInfo() = default;

    const std::string& Name() const noexcept { return name_; }
    const TypeInfo& DeclaringType() const noexcept { return *declaringType_; }
    Access GetAccess() const noexcept { return access_; }
    bool IsStatic() const noexcept { return isStatic_; }
    // Whether a search with these flags takes the member.
    bool Matches(BindingFlags flags) const noexcept;

protected:
    MemberInfo(std::string name, const TypeInfo& declaringType, Access access, bool isStatic);

private:
    std::string name_;
    const TypeInfo* declaringType_;
    Access access_;
    bool isStatic_;
};

// What constructors and methods share: parameters and a checked invocation.
class MethodBase : public MemberInfo {
public:
    using Invoker = std::function<Object(const Object& target, void* address, std::span<const Object> args)>;

    std::span<const TypeInfo* const> ParameterTypes() const noexcept { return parameterTypes_; }

protected:
    MethodBase(std::string name, const TypeInfo& declaringType, Access access, bool isStatic,
               std::vector<detail::TypeRef> parameters, Invoker invoker);

    // ArgumentException "Parameter count mismatch." for a wrong number of arguments, an error for an instance
    // member without a target or with a target of another type, ArgumentException for an argument of another
    // type; what the member itself throws passes through.
    Object InvokeChecked(const Object& target, std::span<const Object> args, bool needsTarget) const;

private:
    friend class detail::RegistryBuilder;
    friend class Registry;
    std::vector<detail::TypeRef> parameterRefs_;
    std::vector<const TypeInfo*> parameterTypes_;
    Invoker invoker_;
};

class ConstructorInfo final : public MethodBase {
public:
    ConstructorInfo(const TypeInfo& declaringType, std::vector<detail::TypeRef> parameters, Invoker invoker);

    Object Invoke(std::span<const Object> args) const { return InvokeChecked(Object(), args, false); }
};

class MethodInfo final : public MethodBase {
public:
    MethodInfo(std::string name, const TypeInfo& declaringType, Access access, bool isStatic,
               std::vector<detail::TypeRef> parameters, std::optional<detail::TypeRef> returnType, Invoker invoker);

    // Null for a method without a result.
    const TypeInfo* ReturnType() const noexcept { return returnType_; }
    Object Invoke(const Object& target, std::span<const Object> args) const;

    // A generic method definition has generic parameters in place of its parameter types, which no value
    // matches, so it is invoked only as a method made from it; the definition itself cannot be invoked.
    bool IsGenericMethodDefinition() const noexcept { return isDefinition_; }
    // The type arguments of a made method, the generic parameters of a definition; empty otherwise.
    std::span<const TypeInfo* const> GenericArguments() const noexcept { return genericArguments_; }
    // The method registered for these type arguments; ArgumentException for a method that is no definition or
    // for the wrong number of arguments, MissingMemberException when that form was not registered.
    const MethodInfo& MakeGenericMethod(std::span<const TypeInfo* const> typeArguments) const;

    // The forms made from a definition, in registration order.
    std::span<const std::unique_ptr<MethodInfo>> MadeMethods() const noexcept { return made_; }

    // A static method that extends the type of its first parameter.
    bool IsExtension() const noexcept { return isExtension_; }

private:
    friend class detail::RegistryBuilder;
    friend class Registry;
    std::optional<detail::TypeRef> returnRef_;
    const TypeInfo* returnType_ = nullptr;
    bool isDefinition_ = false;
    bool isExtension_ = false;
    std::vector<detail::TypeRef> genericArgumentRefs_;
    std::vector<const TypeInfo*> genericArguments_;
    std::vector<std::unique_ptr<MethodInfo>> made_;
};

// A property read (and written) by methods; an indexer is a property with index parameters.
class PropertyInfo final : public MemberInfo {
public:
    PropertyInfo(std::string name, const TypeInfo& declaringType, bool isStatic, std::unique_ptr<MethodInfo> getter,
                 std::unique_ptr<MethodInfo> setter);

    const TypeInfo& PropertyType() const noexcept { return *getter_->ReturnType(); }
    std::span<const TypeInfo* const> IndexParameters() const noexcept { return getter_->ParameterTypes(); }
    bool CanWrite() const noexcept { return setter_ != nullptr; }

    Object GetValue(const Object& target, std::span<const Object> index = {}) const;
    // ArgumentException "Property set method not found." for a property without a setter.
    void SetValue(const Object& target, const Object& value, std::span<const Object> index = {}) const;

private:
    friend class detail::RegistryBuilder;
    friend class Registry;
    std::unique_ptr<MethodInfo> getter_;
    std::unique_ptr<MethodInfo> setter_;
};

class FieldInfo final : public MemberInfo {
public:
    using Getter = std::function<Object(void* address)>;
    using Setter = std::function<void(void* address, const Object& value)>;

    FieldInfo(std::string name, const TypeInfo& declaringType, Access access, bool isStatic, detail::TypeRef type,
              Getter getter, Setter setter);

    const TypeInfo& FieldType() const noexcept { return *fieldType_; }
    Object GetValue(const Object& target) const;
    // ArgumentException for a value of another type or a field that cannot be assigned.
    void SetValue(const Object& target, const Object& value) const;

private:
    friend class detail::RegistryBuilder;
    friend class Registry;
    void* TargetAddress(const Object& target) const;

    detail::TypeRef fieldRef_;
    const TypeInfo* fieldType_ = nullptr;
    Getter getter_;
    Setter setter_;
};

// Walks a collection: MoveNext first, then Current while MoveNext said true.
class Enumerator {
public:
    virtual ~Enumerator() = default;
    virtual bool MoveNext() = 0;
    virtual Object Current() const = 0;
};

namespace detail {
// How the values of a type behave; a missing entry falls back as TypeInfo describes.
struct ValueTraits {
    std::string (*text)(const void* value) = nullptr;
    bool (*equals)(const void* a, const void* b) = nullptr;
    std::int32_t (*hash)(const void* value) = nullptr;
    int (*compare)(const void* a, const void* b) = nullptr;
    std::unique_ptr<Enumerator> (*enumerate)(const Object& collection) = nullptr;
};
}  // namespace detail

class TypeInfo {
public:
    enum class Kind { Class, Interface, GenericDefinition, GenericParameter };

    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // Qualified by namespaces ("Platform::Decimal"), a made generic type by its arguments' full names
    // ("Tests::Box<std::int32_t>"), a generic definition by its parameters ("Tests::Box<T>").
    const std::string& FullName() const noexcept { return fullName_; }
    // Without namespaces ("Decimal", "Box<int32_t>", "Box<T>").
    const std::string& Name() const noexcept { return name_; }
    // The library that registered it; empty for the types the registry makes itself.
    const std::string& Library() const noexcept { return library_; }

    // The base class: the general object type for a class without one; null for the object type, interfaces,
    // generic definitions without a base and generic parameters.
    const TypeInfo* BaseType() const noexcept { return base_; }
    // Every interface it implements, those of its bases and interfaces included.
    std::span<const TypeInfo* const> Interfaces() const noexcept { return interfaces_; }
    bool IsInterface() const noexcept { return kind_ == Kind::Interface; }
    bool IsGenericTypeDefinition() const noexcept { return kind_ == Kind::GenericDefinition; }
    bool IsConstructedGenericType() const noexcept {
        return definition_ != nullptr && kind_ != Kind::GenericDefinition;
    }
    bool IsGenericParameter() const noexcept { return kind_ == Kind::GenericParameter; }
    // Itself for a definition, the definition of a made type, null for others.
    const TypeInfo* GenericTypeDefinition() const noexcept { return definition_; }
    // The arguments of a made type, the parameters of a definition.
    std::span<const TypeInfo* const> GenericArguments() const noexcept { return genericArguments_; }
    // The type registered with these arguments. ArgumentException for a type that is no definition or the wrong
    // number of arguments, ArgumentNullException for a missing argument, MissingMemberException when that form
    // was not registered.
    const TypeInfo& MakeGenericType(std::span<const TypeInfo* const> typeArguments) const;

    // True for the same type, for the object type, for a base class and for an interface of `other`.
    bool IsAssignableFrom(const TypeInfo& other) const noexcept;
    // The name of the indexer ("Item"), empty when the type has none.
    const std::string& DefaultMember() const noexcept { return defaultMember_; }

    std::span<const std::unique_ptr<ConstructorInfo>> Constructors() const noexcept { return constructors_; }
    // The first constructor whose parameters take values of these types, in order.
    const ConstructorInfo* GetConstructor(std::span<const TypeInfo* const> argumentTypes) const;
    // The methods the flags take: the type's own in registration order, then those of its base classes, whose
    // private members are left out.
    std::vector<const MethodInfo*> GetMethods(BindingFlags flags) const;
    // The property of that name without index parameters.
    const PropertyInfo* GetProperty(std::string_view name, BindingFlags flags) const;
    // The property of that name whose index parameters take values of these types.
    const PropertyInfo* GetProperty(std::string_view name, BindingFlags flags,
                                    std::span<const TypeInfo* const> indexTypes) const;
    const FieldInfo* GetField(std::string_view name, BindingFlags flags) const;

    // The address of the same instance as `target`: the address itself for this type, moved to the base for a
    // base class or interface; null for any other type.
    void* CastTo(void* address, const TypeInfo& target) const noexcept;

    // The value behaviours of Object. Without its own text a value shows the type's full name; without ==
    // equality is identity; without an ordering a type is not orderable.
    std::string ValueText(const void* value) const;
    bool ValuesEqual(const void* a, const void* b) const;
    std::int32_t ValueHash(const void* value) const;
    bool IsOrderable() const noexcept { return traits_.compare != nullptr; }
    // ArgumentException "Object must be of type {0}." for a value of another type.
    int CompareValues(const Object& left, const Object& right) const;
    bool IsEnumerable() const noexcept { return traits_.enumerate != nullptr; }
    // Null for a type that is no collection.
    std::unique_ptr<Enumerator> Enumerate(const Object& collection) const;

    std::string ToString() const { return fullName_; }

private:
    friend class detail::RegistryBuilder;
    friend class Registry;
    TypeInfo(std::string fullName, std::string library, Kind kind);

    struct BaseLink {
        detail::TypeRef ref;
        void* (*upcast)(void*);
        const TypeInfo* type = nullptr;
    };

    std::string fullName_;
    std::string name_;
    std::string library_;
    Kind kind_;
    std::optional<std::type_index> id_;
    const TypeInfo* base_ = nullptr;
    std::vector<BaseLink> directBases_;
    std::vector<const TypeInfo*> interfaces_;
    const TypeInfo* definition_ = nullptr;
    std::vector<const TypeInfo*> genericArguments_;
    std::vector<const TypeInfo*> madeTypes_;
    std::string defaultMember_;
    std::vector<std::unique_ptr<ConstructorInfo>> constructors_;
    std::vector<std::unique_ptr<MethodInfo>> methods_;
    std::vector<std::unique_ptr<PropertyInfo>> properties_;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    detail::ValueTraits traits_;
};

}  // namespace Platform::Reflection
