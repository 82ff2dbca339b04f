/*
 * Builds the tables of run-time types once, then answers lookups by C++ type and by full name.
 * LibraryRegistration objects leave fill functions in a list, and the first call of Instance runs
 * them through LibraryBuilder. While they run, bases, type arguments and signatures are kept as
 * references by type_index, so a library may name types that a later one registers. Build then
 * resolves these in a fixed order and leaves out, with a warning, what names an unregistered type.
 * Code reached from Build must not call Registry::Instance, because the static it returns is still
 * being initialised.
 */
#include "platform/reflection/Registry.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/engine/Debug.h"
#include "platform/reflection/Delegate.h"
#include "platform/reflection/Library.h"

namespace Platform::Reflection {

namespace {

// A function-local static, so the list exists before the first LibraryRegistration adds to it,
// whatever order the translation units are initialised in.
std::vector<std::pair<const char*, LibraryFill>>& Registrations() {
    static std::vector<std::pair<const char*, LibraryFill>> registrations;
    return registrations;
}

// "Tests::Box<Tests::Item>" -> "Box<Tests::Item>": the qualifiers before the first template argument go.
std::string ShortName(const std::string& fullName) {
    // In the example above '<' is at 10, so the backward search starts there and finds the "::" at
    // 5, not the one inside the argument; the text from 7 on remains. Without a '<' the whole name
    // is searched, and a name without "::" is returned as it is.
    const std::size_t open = fullName.find('<');
    const std::size_t cut = fullName.rfind("::", open == std::string::npos ? std::string::npos : open);
    return cut == std::string::npos ? fullName : fullName.substr(cut + 2);
}

// The pointers must not be null; the callers pass only resolved arguments or parameters made by
// MakeParameters.
std::string Join(const std::vector<const TypeInfo*>& types, bool full) {
    std::string text;
    for (const TypeInfo* type : types) {
        if (!text.empty()) text += ", ";
        text += full ? type->FullName() : type->Name();
    }
    return text;
}

// Runs before the libraries' fills, so if a library registers one of these types again, the entry
// made here is the one that stays findable.
void FillPlatform(LibraryBuilder& lib) {
    lib.Class<bool>("bool");
    lib.Class<std::int8_t>("std::int8_t");
    lib.Class<std::uint8_t>("std::uint8_t");
    lib.Class<std::int16_t>("std::int16_t");
    lib.Class<std::uint16_t>("std::uint16_t");
    lib.Class<std::int32_t>("std::int32_t");
    lib.Class<std::uint32_t>("std::uint32_t");
    lib.Class<std::int64_t>("std::int64_t");
    lib.Class<std::uint64_t>("std::uint64_t");
    lib.Class<float>("float");
    lib.Class<double>("double");
    lib.Class<std::string>("std::string");
    lib.Class<Delegate>("Platform::Reflection::Delegate");
    // The decimal type's operators, as static methods of their operator names.
    using D = const Decimal&;
    // The unary plus turns each captureless lambda into a plain function pointer. The deduced
    // return types are values, not references, so op_UnaryPlus returns a copy, and op_Increment
    // and op_Decrement return a new value and leave their argument unchanged.
    lib.Class<Decimal>("Platform::Decimal")
        .Method(
            "op_Addition", +[](D a, D b) { return a + b; })
        .Method(
            "op_Subtraction", +[](D a, D b) { return a - b; })
        .Method(
            "op_Multiply", +[](D a, D b) { return a * b; })
        .Method(
            "op_Division", +[](D a, D b) { return a / b; })
        .Method(
            "op_Modulus", +[](D a, D b) { return a % b; })
        .Method(
            "op_Equality", +[](D a, D b) { return a == b; })
        .Method(
            "op_Inequality", +[](D a, D b) { return a != b; })
        .Method(
            "op_GreaterThan", +[](D a, D b) { return a > b; })
        .Method(
            "op_LessThan", +[](D a, D b) { return a < b; })
        .Method(
            "op_GreaterThanOrEqual", +[](D a, D b) { return a >= b; })
        .Method(
            "op_LessThanOrEqual", +[](D a, D b) { return a <= b; })
        .Method(
            "op_UnaryNegation", +[](D a) { return -a; })
        .Method(
            "op_UnaryPlus", +[](D a) { return a; })
        .Method(
            "op_Increment", +[](D a) { return a + Decimal(1); })
        .Method(
            "op_Decrement", +[](D a) { return a - Decimal(1); });
}

}  // namespace

// Only records the fill; nothing is built here. The name is kept as a pointer, so its text must
// stay alive until the registry is built, as a string literal does.
LibraryRegistration::LibraryRegistration(const char* name, LibraryFill fill) {
    Registrations().emplace_back(name, fill);
}

struct Registry::Data final : detail::RegistryBuilder {
    // Owns every TypeInfo, the unlisted ones too. Each has its own allocation, so the raw pointers
    // held in the other tables and in the types themselves stay valid while this vector grows.
    std::vector<std::unique_ptr<TypeInfo>> owned;
    std::vector<const TypeInfo*> all;
    std::unordered_map<std::type_index, TypeInfo*> byId;
    // Filled last, once the names are final. The transparent comparison lets a string_view be
    // looked up without making a std::string.
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    // Generic definitions by their names without parameters, with those names' short forms.
    std::map<std::string, std::pair<TypeInfo*, std::string>, std::less<>> definitions;
    TypeInfo* object = nullptr;

    // A made generic type waiting for ResolveConstructed: its definition's name without
    // parameters, and its arguments as unresolved references.
    struct Constructed {
        TypeInfo* type;
        std::string definition;
        std::vector<detail::TypeRef> arguments;
    };
    std::vector<Constructed> constructed;
    // Generic definitions with the parameterless names of their generic base classes, for
    // ResolveDerived.
    std::vector<std::pair<TypeInfo*, std::string>> derived;
    // Generic methods with their parameter names. The raw pointers stay valid because
    // ResolveMembers never erases a method marked as a definition.
    std::vector<std::pair<MethodInfo*, std::vector<std::string>>> methodDefinitions;

    // Makes and owns a type but enters it in no lookup table. That alone is enough for generic
    // parameters and open base classes; AddType adds the rest.
    TypeInfo& Make(std::string fullName, const std::string& library, TypeInfo::Kind kind) {
        owned.push_back(std::unique_ptr<TypeInfo>(new TypeInfo(std::move(fullName), library, kind)));
        TypeInfo& type = *owned.back();
        type.name_ = ShortName(type.fullName_);
        return type;
    }

    // A type without an id is listed in `all` but cannot be found by C++ type.
    TypeInfo& AddType(std::string fullName, const std::string& library, TypeInfo::Kind kind,
                      std::optional<std::type_index> id) override {
        TypeInfo& type = Make(std::move(fullName), library, kind);
        if (id) {
            if (byId.contains(*id)) {
                Debug::LogWarning("Reflection: library " + library + " registers " + type.fullName_ +
                                  " again; the second registration is ignored");
                // The duplicate is still owned, so the caller can go on adding members to the
                // returned reference, but neither lookup nor AllTypes reaches it.
                return type;
            }
            type.id_ = *id;
            byId.emplace(*id, &type);
        }
        all.push_back(&type);
        return type;
    }

    void SetConstructedFrom(TypeInfo& type, std::string definition, std::vector<detail::TypeRef> arguments) override {
        constructed.push_back({&type, std::move(definition), std::move(arguments)});
    }

    // Makes fresh types on each call, so the T of one definition is a different type from the T of
    // another.
    std::vector<const TypeInfo*> MakeParameters(const std::vector<std::string>& names) {
        std::vector<const TypeInfo*> parameters;
        for (const std::string& name : names) parameters.push_back(&Make(name, "", TypeInfo::Kind::GenericParameter));
        return parameters;
    }

    // Turns a plain type into a generic definition, marked by being its own definition_. For
    // "Tests::Box" with the parameter T, the entry in `definitions` is keyed "Tests::Box" with the
    // short name "Box", and the type then becomes "Tests::Box<T>" and "Box<T>". The entry must be
    // made before the names grow, since the resolving steps look definitions up by the bare name.
    void SetGenericParameters(TypeInfo& definition, const std::vector<std::string>& names) override {
        definition.genericArguments_ = MakeParameters(names);
        definition.definition_ = &definition;
        definitions.emplace(definition.fullName_, std::pair{&definition, definition.name_});
        const std::string parameters = "<" + Join(definition.genericArguments_, true) + ">";
        definition.fullName_ += parameters;
        definition.name_ += parameters;
    }

    void SetDerivesFrom(TypeInfo& definition, std::string baseDefinition) override {
        derived.emplace_back(&definition, std::move(baseDefinition));
    }

    // The made method belongs to its definition and is not listed among the type's methods;
    // MethodInfo::MakeGenericMethod finds it there.
    void AddMadeMethod(MethodInfo& definition, std::unique_ptr<MethodInfo> made,
                       std::vector<detail::TypeRef> typeArguments) override {
        made->genericArgumentRefs_ = std::move(typeArguments);
        definition.made_.push_back(std::move(made));
    }

    void MarkDefinition(MethodInfo& definition, const std::vector<std::string>& parameters) override {
        definition.isDefinition_ = true;
        methodDefinitions.emplace_back(&definition, parameters);
    }

    // Uses only the id of the reference, and returns null for a type that is not registered.
    const TypeInfo* Resolve(const detail::TypeRef& ref) const {
        const auto found = byId.find(ref.id);
        return found == byId.end() ? nullptr : found->second;
    }

    // Resolves every reference; false, with a warning, when one names an unregistered type.
    bool ResolveAll(const std::vector<detail::TypeRef>& refs, std::vector<const TypeInfo*>& types,
                    const TypeInfo& owner, const std::string& member) const {
        // On failure `types` keeps the references resolved so far, so callers must drop the owner
        // or ignore the list.
        types.clear();
        for (const auto& ref : refs) {
            const TypeInfo* type = Resolve(ref);
            if (!type) {
                LeftOut(owner, member, ref);
                return false;
            }
            types.push_back(type);
        }
        return true;
    }

    // Reads the C++ name through the reference's pointer, so it needs a reference that carries
    // one, unlike the one Find makes.
    static void LeftOut(const TypeInfo& owner, const std::string& member, const detail::TypeRef& ref) {
        Debug::LogWarning("Reflection: " + owner.fullName_ + (member.empty() ? "" : "." + member) +
                          " is left out: " + *ref.cppName + " is not registered");
    }

    // A method without a return reference returns nothing: its returnType_ stays null and that is
    // no failure.
    bool ResolveMethod(MethodInfo& method, const TypeInfo& owner) const {
        if (!ResolveAll(method.parameterRefs_, method.parameterTypes_, owner, method.Name())) return false;
        if (method.returnRef_) {
            method.returnType_ = Resolve(*method.returnRef_);
            if (!method.returnType_) {
                LeftOut(owner, method.Name(), *method.returnRef_);
                return false;
            }
        }
        return true;
    }

    // Links all made types first and names them afterwards, because a name needs the resolved
    // arguments of the types nested in it.
    void ResolveConstructed() {
        for (const Constructed& item : constructed) {
            const auto definition = definitions.find(item.definition);
            std::vector<const TypeInfo*> arguments;
            if (definition == definitions.end()) {
                Debug::LogWarning("Reflection: " + item.type->fullName_ + " is left as it is: generic definition " +
                                  item.definition + " is not registered");
                continue;
            }
            // An unregistered argument leaves the type registered under its first name, but not
            // linked to its definition, so MakeGenericType will not find it.
            if (!ResolveAll(item.arguments, arguments, *item.type, "")) continue;
            item.type->definition_ = definition->second.first;
            item.type->genericArguments_ = std::move(arguments);
            definition->second.first->madeTypes_.push_back(item.type);
        }
        // Made types may take made types as arguments, so names are made from the inside out.
        std::vector<const TypeInfo*> named;
        for (const Constructed& item : constructed) Name(*item.type, named);
    }

    // Gives a made type its final names after those of its arguments. For a Box of a Box of
    // Tests::Item, the inner type becomes "Tests::Box<Tests::Item>" first, then the outer one
    // "Tests::Box<Tests::Box<Tests::Item>>", or "Box<Box<Item>>" in short. Types already in
    // `named` return at once, so a shared argument is named only once.
    void Name(TypeInfo& type, std::vector<const TypeInfo*>& named) {
        if (!type.IsConstructedGenericType() || std::find(named.begin(), named.end(), &type) != named.end()) return;
        named.push_back(&type);
        for (const TypeInfo* argument : type.genericArguments_) Name(const_cast<TypeInfo&>(*argument), named);
        const TypeInfo& definition = *type.definition_;
        // The definition already reads "Tests::Box<T>", so cutting at '<' gives back the key
        // "Tests::Box" under which it was entered.
        const std::string base = definition.fullName_.substr(0, definition.fullName_.find('<'));
        type.fullName_ = base + "<" + Join(type.genericArguments_, true) + ">";
        type.name_ = definitions.find(base)->second.second + "<" + Join(type.genericArguments_, false) + ">";
    }

    // Gives a generic definition an open base class. If Tests::Stack<T> derives from Tests::Box, a
    // type "Tests::Box<T>" is made whose argument is the T of Stack, not that of Box. This has to
    // run before ResolveBases, which would otherwise give the definition the object type as its
    // base, and which also gives the open type its own base.
    void ResolveDerived() {
        for (auto& [definition, baseName] : derived) {
            const auto base = definitions.find(baseName);
            if (base == definitions.end()) {
                Debug::LogWarning("Reflection: " + definition->fullName_ + " has no base class: generic definition " +
                                  baseName + " is not registered");
                continue;
            }
            TypeInfo& open = Make(baseName, definition->library_, TypeInfo::Kind::Class);
            open.definition_ = base->second.first;
            open.genericArguments_ = definition->genericArguments_;
            open.fullName_ = baseName + "<" + Join(open.genericArguments_, true) + ">";
            open.name_ = base->second.second + "<" + Join(open.genericArguments_, false) + ">";
            definition->base_ = &open;
        }
    }

    // Works in two passes: the interfaces can only be collected once the links of every type are
    // resolved and the unresolved ones erased.
    void ResolveBases() {
        for (const auto& owner : owned) {
            TypeInfo& type = *owner;
            std::erase_if(type.directBases_, [&](TypeInfo::BaseLink& link) {
                link.type = Resolve(link.ref);
                if (!link.type) LeftOut(type, "", link.ref);
                return link.type == nullptr;
            });
            // The first base that is not an interface, in registration order, becomes base_; the
            // other links stay in directBases_, where CastTo follows them.
            for (const auto& link : type.directBases_)
                if (!link.type->IsInterface()) {
                    type.base_ = link.type;
                    break;
                }
            // A class with no other base gets the object type. The object type itself is excluded,
            // since a base_ pointing at itself would make every walk up the bases endless.
            if (!type.base_ && type.kind_ == TypeInfo::Kind::Class && &type != object) type.base_ = object;
        }
        std::vector<const TypeInfo*> done;
        for (const auto& owner : owned) CollectInterfaces(*owner, done);
    }

    // Flattens the interfaces of a type and all its bases into one list without duplicates. Bases
    // are completed first, so their lists can simply be copied, and `done` keeps a base shared by
    // several types from being processed again.
    void CollectInterfaces(TypeInfo& type, std::vector<const TypeInfo*>& done) {
        if (std::find(done.begin(), done.end(), &type) != done.end()) return;
        done.push_back(&type);
        auto add = [&](const TypeInfo* interface) {
            if (std::find(type.interfaces_.begin(), type.interfaces_.end(), interface) == type.interfaces_.end())
                type.interfaces_.push_back(interface);
        };
        for (const auto& link : type.directBases_) {
            TypeInfo& base = *const_cast<TypeInfo*>(link.type);
            CollectInterfaces(base, done);
            if (base.IsInterface()) add(&base);
            for (const TypeInfo* interface : base.interfaces_) add(interface);
        }
    }

    // Drops each member whose signature names an unregistered type, so the members that remain
    // have complete type lists.
    void ResolveMembers() {
        for (const auto& owner : owned) {
            TypeInfo& type = *owner;
            std::erase_if(type.constructors_, [&](const std::unique_ptr<ConstructorInfo>& constructor) {
                return !ResolveAll(constructor->parameterRefs_, constructor->parameterTypes_, type, ".ctor");
            });
            // A generic definition is kept even when none of its made methods resolves; only the
            // made methods are dropped.
            std::erase_if(type.methods_, [&](const std::unique_ptr<MethodInfo>& method) {
                if (!method->isDefinition_) return !ResolveMethod(*method, type);
                std::erase_if(method->made_, [&](const std::unique_ptr<MethodInfo>& made) {
                    return !ResolveMethod(*made, type) ||
                           !ResolveAll(made->genericArgumentRefs_, made->genericArguments_, type, made->Name());
                });
                return false;
            });
            // A property needs a getter that returns a value. A setter that does not resolve takes
            // the whole property with it, rather than leaving it read-only.
            std::erase_if(type.properties_, [&](const std::unique_ptr<PropertyInfo>& property) {
                return !ResolveMethod(*property->getter_, type) || !property->getter_->returnType_ ||
                       (property->setter_ && !ResolveMethod(*property->setter_, type));
            });
            std::erase_if(type.fields_, [&](const std::unique_ptr<FieldInfo>& field) {
                field->fieldType_ = Resolve(field->fieldRef_);
                if (!field->fieldType_) LeftOut(type, field->Name(), field->fieldRef_);
                return field->fieldType_ == nullptr;
            });
        }
        // A definition's parameters read as its first generic parameter, which no value matches.
        for (auto& [definition, names] : methodDefinitions) {
            // MakeParameters appends to `owned`, which would invalidate the iterators of the loop
            // above, so this runs after it. By now the made methods are resolved as well, and the
            // first one left gives the parameter count, or 0 if there is none.
            definition->genericArguments_ = MakeParameters(names);
            const std::size_t count = definition->made_.empty() ? 0 : definition->made_.front()->parameterTypes_.size();
            if (!definition->genericArguments_.empty())
                definition->parameterTypes_.assign(count, definition->genericArguments_.front());
        }
    }

    // The object type comes first because FillObjectMethods adds to it and ResolveBases falls back
    // on it. All fills must finish before anything is resolved.
    void Build() {
        LibraryBuilder platform(*this, "platform");
        object = &AddType("Platform::Reflection::Object", "platform", TypeInfo::Kind::Class, typeid(Object));
        FillPlatform(platform);
        FillObjectMethods();
        for (const auto& [name, fill] : Registrations()) {
            LibraryBuilder library(*this, name);
            fill(library);
        }
        // Names are settled in the first two steps, so later warnings show them in full. The index
        // by name comes last for the same reason; emplace keeps the first of two equal names.
        ResolveConstructed();
        ResolveDerived();
        ResolveBases();
        ResolveMembers();
        for (const TypeInfo* type : all) byName.emplace(type->fullName_, type);
    }

    // What every value answers: Equals, GetHashCode and ToString.
    void FillObjectMethods() {
        // The object type declares these methods, so InvokeChecked accepts any target that has a
        // value. The invokers use the Object itself, whose run-time type picks the behaviour, and
        // ignore the address.
        auto add = [&](std::string name, std::vector<detail::TypeRef> parameters, detail::TypeRef result,
                       MethodBase::Invoker invoker) {
            AddMethod(*object, std::make_unique<MethodInfo>(std::move(name), *object, Access::Public, false,
                                                            std::move(parameters), result, std::move(invoker)));
        };
        // Reading args[0] needs no check here, as InvokeChecked has already compared the argument
        // count with the one declared parameter.
        add("Equals", detail::RefsOf<Object>(), detail::RefOf<bool>(),
            [](const Object& target, void*, std::span<const Object> args) { return Object(target.Equals(args[0])); });
        add("GetHashCode", {}, detail::RefOf<std::int32_t>(),
            [](const Object& target, void*, std::span<const Object>) { return Object(target.GetHashCode()); });
        add("ToString", {}, detail::RefOf<std::string>(),
            [](const Object& target, void*, std::span<const Object>) { return Object(target.ToString()); });
    }
};

Registry::Registry() : data_(std::make_unique<Data>()) { data_->Build(); }

// Defined here because the unique_ptr needs the complete Data to delete it.
Registry::~Registry() = default;

// The language runs this initialisation once, and other threads that arrive meanwhile wait for it.
const Registry& Registry::Instance() {
    static const Registry registry;
    return registry;
}

std::span<const TypeInfo* const> Registry::AllTypes() const noexcept { return data_->all; }

// The reference carries no C++ name, which Resolve does not read.
const TypeInfo* Registry::Find(std::type_index id) const noexcept { return data_->Resolve({id, nullptr}); }

const TypeInfo* Registry::FindByFullName(std::string_view fullName) const noexcept {
    const auto found = data_->byName.find(fullName);
    return found == data_->byName.end() ? nullptr : found->second;
}

const TypeInfo& Registry::ObjectType() const noexcept { return *data_->object; }

}  // namespace Platform::Reflection
