#pragma once

// A library is the unit of registration of the run-time type registry: a function, registered from its own .cpp
// file, that describes a set of types. Fields and bases come from Boost.Describe beside the class
// (BOOST_DESCRIBE_STRUCT, or BOOST_DESCRIBE_CLASS inside it for private fields and class templates);
// constructors, methods, properties and indexers are registered here:
//
//     TOWER_REFLECTION_LIBRARY(game, lib) {
//         lib.Class<Score>("TowerGame::Score")
//             .Constructor<int>()
//             .Method("Add", &Score::Add)
//             .Property("Best", &Score::Best, &Score::SetBest);
//     }
//
// Templates cannot be instantiated at run time, so a generic type or method is its definition plus the forms
// made from it that were registered beforehand. A type or member refers to other types by their C++ types;
// the registry resolves them once every library has been filled, and leaves out, with a warning in the engine
// log, a member whose types no library registered.

#include <boost/describe/bases.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reflection/TypeInfo.h"
#include "platform/reflection/detail/Adapters.h"

namespace Platform::Reflection {

class LibraryBuilder;

namespace detail {

// What the builders add; it alone sees the descriptions' insides.
class RegistryBuilder {
public:
    virtual ~RegistryBuilder() = default;
    virtual TypeInfo& AddType(std::string fullName, const std::string& library, TypeInfo::Kind kind,
                              std::optional<std::type_index> id) = 0;
    virtual void SetConstructedFrom(TypeInfo& type, std::string definition, std::vector<TypeRef> arguments) = 0;
    virtual void SetGenericParameters(TypeInfo& definition, const std::vector<std::string>& names) = 0;
    virtual void SetDerivesFrom(TypeInfo& definition, std::string baseDefinition) = 0;

    static void SetTraits(TypeInfo& type, ValueTraits traits) { type.traits_ = traits; }
    static void AddBase(TypeInfo& type, TypeRef base, void* (*upcast)(void*)) {
        type.directBases_.push_back({base, upcast});
    }
    static void AddConstructor(TypeInfo& type, std::unique_ptr<ConstructorInfo> constructor) {
        type.constructors_.push_back(std::move(constructor));
    }
    static MethodInfo& AddMethod(TypeInfo& type, std::unique_ptr<MethodInfo> method) {
        type.methods_.push_back(std::move(method));
        return *type.methods_.back();
    }
    static void AddProperty(TypeInfo& type, std::unique_ptr<PropertyInfo> property) {
        if (!property->getter_->parameterRefs_.empty()) type.defaultMember_ = property->Name();
        type.properties_.push_back(std::move(property));
    }
    static void AddField(TypeInfo& type, std::unique_ptr<FieldInfo> field) { type.fields_.push_back(std::move(field)); }
    static void MarkExtension(MethodInfo& method) { method.isExtension_ = true; }
    virtual void AddMadeMethod(MethodInfo& definition, std::unique_ptr<MethodInfo> made,
                               std::vector<TypeRef> typeArguments) = 0;
    virtual void MarkDefinition(MethodInfo& definition, const std::vector<std::string>& parameters) = 0;
};

}  // namespace detail

template <class Self, class F>
std::unique_ptr<MethodInfo> MakeMethodInfo(F function, std::string name, const TypeInfo& declaringType, Access access) {
    return std::make_unique<MethodInfo>(std::move(name), declaringType, access, !detail::kIsMember<F>,
                                        detail::ParameterRefs<F>(), detail::ReturnRef<F>(),
                                        detail::AdaptFunction<Self>(function));
}

// A generic method's form for given type arguments: Made<int>(&Sample::Pick<int>).
template <class F>
struct MadeMethod {
    std::vector<detail::TypeRef> typeArguments;
    F function;
};

template <class... TypeArguments, class F>
MadeMethod<F> Made(F function) {
    static_assert(sizeof...(TypeArguments) > 0, "a made method has its type arguments");
    return MadeMethod<F>{detail::RefsOf<TypeArguments...>(), function};
}

template <class T>
class ClassBuilder {
public:
    ClassBuilder(detail::RegistryBuilder& registry, TypeInfo& type) : registry_(registry), type_(type) {}

    // A constructor taking these parameter types; the instance is made with std::make_shared.
    template <class... A>
    ClassBuilder& Constructor() {
        detail::RegistryBuilder::AddConstructor(
            type_,
            std::make_unique<ConstructorInfo>(type_, detail::RefsOf<A...>(), detail::AdaptConstructor<T, A...>()));
        return *this;
    }

    // A member function is an instance method; a free or static member function, a static one.
    template <class F>
    ClassBuilder& Method(std::string name, F function, Access access = Access::Public) {
        detail::RegistryBuilder::AddMethod(type_, MakeMethodInfo<T>(function, std::move(name), type_, access));
        return *this;
    }

    // A generic method: its parameters' names ("T") and the forms made from it.
    template <class... F>
    ClassBuilder& GenericMethod(std::string name, const std::vector<std::string>& parameters, MadeMethod<F>... made) {
        AddGeneric(std::move(name), parameters, Access::Public, false, std::move(made)...);
        return *this;
    }

    // A static function whose first parameter is the type it extends.
    template <class F>
    ClassBuilder& Extension(std::string name, F function) {
        static_assert(!detail::kIsMember<F>, "an extension method is static");
        auto& method = detail::RegistryBuilder::AddMethod(
            type_, MakeMethodInfo<T>(function, std::move(name), type_, Access::Public));
        detail::RegistryBuilder::MarkExtension(method);
        return *this;
    }

    template <class... F>
    ClassBuilder& GenericExtension(std::string name, const std::vector<std::string>& parameters,
                                   MadeMethod<F>... made) {
        AddGeneric(std::move(name), parameters, Access::Public, true, std::move(made)...);
        return *this;
    }

    // A property read by `getter` and written by `setter` (member functions for an instance property, free
    // functions for a static one).
    template <class G>
    ClassBuilder& Property(std::string name, G getter) {
        return AddProperty(std::move(name), getter, nullptr);
    }
    template <class G, class S>
    ClassBuilder& Property(std::string name, G getter, S setter) {
        auto set = MakeMethodInfo<T>(setter, "set_" + name, type_, Access::Public);
        return AddProperty(std::move(name), getter, std::move(set));
    }

    // The indexer "Item", the type's default member: the getter takes the index values, the setter the index
    // values and then the value.
    template <class G>
    ClassBuilder& Indexer(G getter) {
        return AddProperty("Item", getter, nullptr);
    }
    template <class G, class S>
    ClassBuilder& Indexer(G getter, S setter) {
        return AddProperty("Item", getter, MakeMethodInfo<T>(setter, "set_Item", type_, Access::Public));
    }

    const TypeInfo& Type() const noexcept { return type_; }

private:
    template <class G>
    ClassBuilder& AddProperty(std::string name, G getter, std::unique_ptr<MethodInfo> setter) {
        auto get = MakeMethodInfo<T>(getter, "get_" + name, type_, Access::Public);
        const bool isStatic = get->IsStatic();
        detail::RegistryBuilder::AddProperty(
            type_, std::make_unique<PropertyInfo>(std::move(name), type_, isStatic, std::move(get), std::move(setter)));
        return *this;
    }

    template <class... F>
    void AddGeneric(std::string name, const std::vector<std::string>& parameters, Access access, bool extension,
                    MadeMethod<F>... made) {
        static_assert(sizeof...(F) > 0, "a generic method has at least one made form");
        constexpr bool isStatic = (!detail::kIsMember<F> && ...);
        auto& definition = detail::RegistryBuilder::AddMethod(
            type_, std::make_unique<MethodInfo>(name, type_, access, isStatic, std::vector<detail::TypeRef>{},
                                                std::nullopt, MethodBase::Invoker{}));
        if (extension) detail::RegistryBuilder::MarkExtension(definition);
        registry_.MarkDefinition(definition, parameters);
        (registry_.AddMadeMethod(definition, MakeMethodInfo<T>(made.function, name, type_, access),
                                 std::move(made.typeArguments)),
         ...);
    }

    detail::RegistryBuilder& registry_;
    TypeInfo& type_;
};

class GenericDefinitionBuilder {
public:
    GenericDefinitionBuilder(detail::RegistryBuilder& registry, TypeInfo& type) : registry_(registry), type_(type) {}

    // Its base class is the named definition made with this definition's own parameters, in order.
    GenericDefinitionBuilder& DerivesFrom(std::string baseDefinition) {
        registry_.SetDerivesFrom(type_, std::move(baseDefinition));
        return *this;
    }

    const TypeInfo& Type() const noexcept { return type_; }

private:
    detail::RegistryBuilder& registry_;
    TypeInfo& type_;
};

class LibraryBuilder {
public:
    LibraryBuilder(detail::RegistryBuilder& registry, std::string name) : registry_(registry), name_(std::move(name)) {}

    const std::string& Name() const noexcept { return name_; }

    template <class T>
    ClassBuilder<T> Class(std::string fullName) {
        return Describe<T>(registry_.AddType(std::move(fullName), name_, TypeInfo::Kind::Class, typeid(T)));
    }

    template <class T>
    ClassBuilder<T> Interface(std::string fullName) {
        return Describe<T>(registry_.AddType(std::move(fullName), name_, TypeInfo::Kind::Interface, typeid(T)));
    }

    // A generic type definition, named without its parameters ("Tests::Box"), with its parameters' names.
    GenericDefinitionBuilder GenericDefinition(std::string fullName, const std::vector<std::string>& parameters) {
        TypeInfo& type = registry_.AddType(std::move(fullName), name_, TypeInfo::Kind::GenericDefinition, std::nullopt);
        registry_.SetGenericParameters(type, parameters);
        return GenericDefinitionBuilder(registry_, type);
    }

    // The form of the named definition made with these type arguments; its names follow from theirs. A made
    // interface has the kind Interface.
    template <class T, class... Arguments>
    ClassBuilder<T> Constructed(std::string definition, TypeInfo::Kind kind = TypeInfo::Kind::Class) {
        TypeInfo& type = registry_.AddType(Platform::TypeName<T>(), name_, kind, typeid(T));
        registry_.SetConstructedFrom(type, std::move(definition), detail::RefsOf<Arguments...>());
        return Describe<T>(type);
    }

private:
    template <class T>
    ClassBuilder<T> Describe(TypeInfo& type) {
        detail::RegistryBuilder::SetTraits(type, detail::MakeValueTraits<T>());
        if constexpr (boost::describe::has_describe_bases<T>::value) {
            boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_any_access>>([&](auto d) {
                using Base = typename decltype(d)::type;
                detail::RegistryBuilder::AddBase(type, detail::RefOf<Base>(), [](void* address) -> void* {
                    return static_cast<Base*>(static_cast<T*>(address));
                });
            });
        }
        if constexpr (boost::describe::has_describe_members<T>::value) {
            using namespace boost::describe;
            boost::mp11::mp_for_each<describe_members<T, mod_any_access>>([&](auto d) { AddField<T>(type, d, false); });
            boost::mp11::mp_for_each<describe_members<T, mod_any_access | mod_static>>(
                [&](auto d) { AddField<T>(type, d, true); });
        }
        return ClassBuilder<T>(registry_, type);
    }

    template <class T, class D>
    static void AddField(TypeInfo& type, D, bool isStatic) {
        using namespace boost::describe;
        constexpr auto pointer = D::pointer;
        using Pointer = std::remove_const_t<decltype(pointer)>;
        using F = typename detail::FieldOf<Pointer>::type;
        using V = std::remove_cv_t<F>;
        if constexpr (std::is_copy_constructible_v<V>) {
            auto field = [](void* address) -> F& {
                if constexpr (std::is_member_object_pointer_v<Pointer>)
                    return static_cast<T*>(address)->*pointer;
                else
                    return *pointer;
            };
            FieldInfo::Setter setter;
            if constexpr (!std::is_const_v<F> && std::is_copy_assignable_v<V>)
                setter = [field](void* address, const Object& value) {
                    detail::Argument<const V&> argument(value);
                    field(address) = argument.Get();
                };
            const Access access = (D::modifiers & mod_private)     ? Access::Private
                                  : (D::modifiers & mod_protected) ? Access::Protected
                                                                   : Access::Public;
            detail::RegistryBuilder::AddField(
                type, std::make_unique<FieldInfo>(
                          D::name, type, access, isStatic, detail::RefOf<V>(),
                          [field](void* address) { return detail::ToObject(field(address)); }, std::move(setter)));
        }
    }

    detail::RegistryBuilder& registry_;
    std::string name_;
};

using LibraryFill = void (*)(LibraryBuilder& library);

// Registers a library; the registry fills every registered library when it is first used.
class LibraryRegistration {
public:
    LibraryRegistration(const char* name, LibraryFill fill);
};

}  // namespace Platform::Reflection

#define TOWER_REFLECTION_LIBRARY(id, builder)                                                                        \
    static void TowerReflectionFill_##id(::Platform::Reflection::LibraryBuilder& builder);                           \
    static const ::Platform::Reflection::LibraryRegistration TowerReflectionLibrary_##id(#id,                        \
                                                                                         &TowerReflectionFill_##id); \
    static void TowerReflectionFill_##id(::Platform::Reflection::LibraryBuilder& builder)
