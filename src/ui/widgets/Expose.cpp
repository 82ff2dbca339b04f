/*
 * Resolves members and operators of run-time values by name through the type registry and wraps
 * what comes back. A wrapper that is not missing points to an immutable State, made by FromObject
 * or FromType, whose type and flags steer the lookups and whose value is the target of the
 * invocation. Short names, extension methods and the known types come from tables that Class()
 * builds once. Call and New unwrap their arguments before matching types. Comparison and
 * arithmetic combine a type's own operators, reached through Call, with Decimal and Int32
 * arithmetic, and take an exception in one step as the signal to try the next.
 */
#include "ui/widgets/Expose.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/base/BigInteger.h"
#include "platform/base/Format.h"
#include "platform/base/Number.h"
#include "platform/reflection/Delegate.h"
#include "platform/reflection/Library.h"

// Registers the class itself; its TypeInfo is what Unwrap and FromObject compare with to recognize
// a wrapper inside an Object.
TOWER_REFLECTION_LIBRARY(ui, lib) { lib.Class<OrvaneFramework::Expose>("OrvaneFramework::Expose"); }

namespace OrvaneFramework {

using Platform::Decimal;
using Platform::Reflection::Delegate;
using Platform::Reflection::MethodInfo;
using Platform::Reflection::Registry;

namespace {

// The class-wide tables, built on the first use of the class.
struct Tables {
    // Every type of every library loaded at that moment.
    std::vector<const TypeInfo*> s_AllTypes;
    // Full and short names; null for an ambiguous name.
    std::unordered_map<std::string, const TypeInfo*> s_TypeByName;
    // Extended type to its extension methods, in registration order.
    std::vector<std::pair<const TypeInfo*, std::vector<const MethodInfo*>>> s_extensionMethods;
    // The exact types IsNumber accepts; bool and enumerations are not among them.
    std::vector<const TypeInfo*> numbers;
    // Stands for the type of an absent value wherever arguments are matched by type; see
    // TypeOrObject.
    const TypeInfo* object = nullptr;
    const TypeInfo* decimal = nullptr;
    const TypeInfo* int32 = nullptr;
    const TypeInfo* text = nullptr;
    const TypeInfo* expose = nullptr;
};

// Names grouped by full name and, apart, by short name give one pair per name (its type when the group has one);
// a name with one pair over both groupings maps to that pair's type, a name with more to none.
std::unordered_map<std::string, const TypeInfo*> NameTypes(const std::vector<const TypeInfo*>& types) {
    std::map<std::string, std::vector<const TypeInfo*>> byFull, byShort;
    for (const TypeInfo* type : types) {
        byFull[type->FullName()].push_back(type);
        byShort[type->Name()].push_back(type);
    }
    // A name may collect a pair from each grouping. With types A.Button and B.Button, both full
    // names get one pair, while "Button" gets a null one for its group of two. A type whose full
    // and short names are equal gets two pairs and so maps to null here, which is why GetType asks
    // the registry for the full name before it reads this table.
    std::map<std::string, std::vector<const TypeInfo*>> pairs;
    for (const auto* groups : {&byFull, &byShort})
        for (const auto& [name, group] : *groups) pairs[name].push_back(group.size() == 1 ? group.front() : nullptr);
    std::unordered_map<std::string, const TypeInfo*> byName;
    for (const auto& [name, found] : pairs) byName.emplace(name, found.size() == 1 ? found.front() : nullptr);
    return byName;
}

// The type an extension method extends: that of its first parameter (of its first made form for a generic one),
// a made generic type standing for its definition.
const TypeInfo* ExtendedType(const MethodInfo& method) {
    // A generic definition is judged by its first made form; one that has no made form yet yields
    // null and is left out of the extension table.
    const MethodInfo* sample = method.IsGenericMethodDefinition()
                                   ? (method.MadeMethods().empty() ? nullptr : method.MadeMethods().front().get())
                                   : &method;
    if (!sample || sample->ParameterTypes().empty()) return nullptr;
    const TypeInfo* type = sample->ParameterTypes().front();
    // Filing under the definition lets a method whose sample extends a list of int be considered
    // for lists of other element types too, since Expose::Is matches a made type with its
    // definition.
    return type->IsConstructedGenericType() ? type->GenericTypeDefinition() : type;
}

// Runs inside the initialization of the static in Class(), so nothing called from here may use
// Class(): entering that initialization again is undefined behaviour.
Tables BuildTables() {
    const Registry& registry = Registry::Instance();
    Tables tables;
    tables.s_AllTypes.assign(registry.AllTypes().begin(), registry.AllTypes().end());
    // Needs s_AllTypes filled first, as does the loop below.
    tables.s_TypeByName = NameTypes(tables.s_AllTypes);
    for (const TypeInfo* type : tables.s_AllTypes)
        for (const MethodInfo* method : type->GetMethods(Expose::k_StaticMemberFlags)) {
            // Keeps a method only under the type that declares it, so one that is also listed for
            // a derived type is not entered twice.
            if (&method->DeclaringType() != type || !method->IsExtension()) continue;
            const TypeInfo* extended = ExtendedType(*method);
            if (!extended) continue;
            // A linear search over a vector, not a map, keeps the extended types in the order they
            // were met; Call tries extension methods in that order.
            auto entry = std::find_if(tables.s_extensionMethods.begin(), tables.s_extensionMethods.end(),
                                      [&](const auto& item) { return item.first == extended; });
            // insert can reallocate the vector, so the iterator it returns replaces the old one
            // before it is used below.
            if (entry == tables.s_extensionMethods.end())
                entry = tables.s_extensionMethods.insert(entry, {extended, {}});
            entry->second.push_back(method);
        }
    using namespace Platform::Reflection;
    tables.numbers = {&TypeOf<std::int8_t>(),   &TypeOf<std::uint8_t>(),  &TypeOf<std::int16_t>(),
                      &TypeOf<std::uint16_t>(), &TypeOf<std::int32_t>(),  &TypeOf<std::uint32_t>(),
                      &TypeOf<std::int64_t>(),  &TypeOf<std::uint64_t>(), &TypeOf<float>(),
                      &TypeOf<double>(),        &TypeOf<Decimal>()};
    tables.object = &registry.ObjectType();
    tables.decimal = &TypeOf<Decimal>();
    tables.int32 = &TypeOf<std::int32_t>();
    tables.text = &TypeOf<std::string>();
    tables.expose = &TypeOf<Expose>();
    return tables;
}

// Initialization of a local static happens once even with several threads, and is tried again on
// the next call if building throws. The tables are not refreshed later: types of a library loaded
// afterwards can be found only through the registry lookup in GetType.
const Tables& Class() {
    static const Tables tables = BuildTables();
    return tables;
}

// A wrapper's value in place of the wrapper (none for a missing one); any other value as it is.
Object Unwrap(const Object& value) {
    // One step is enough: FromObject passes wrappers through and FromType stores no value, so a
    // State never holds another wrapper. A type wrapper also unwraps to no value.
    if (value.GetType() != Class().expose) return value;
    const Expose& wrapper = *value.As<Expose>();
    return wrapper.IsMissing() ? Object() : wrapper.Value();
}

// Without this, Accepts and the constructor lookup would see the wrapper's type instead of that of
// the wrapped value.
std::vector<Object> UnwrapAll(std::vector<Object> args) {
    for (Object& arg : args) arg = Unwrap(arg);
    return args;
}

const TypeInfo& TypeOrObject(const Object& value) { return value.HasValue() ? *value.GetType() : *Class().object; }

// Pairs the parameters with the arguments' run-time types up to the shorter list; the count itself is not
// compared, so a wrong count fails only when the method is invoked.
bool Accepts(const MethodInfo& method, const std::vector<Object>& args) {
    // An absent argument counts as the object type, so it fits only a parameter that Expose::Is
    // accepts for object. With no arguments at all there is nothing to compare and the method is
    // accepted.
    const auto parameters = method.ParameterTypes();
    const std::size_t count = std::min(parameters.size(), args.size());
    for (std::size_t i = 0; i < count; ++i)
        if (!Expose::Is(TypeOrObject(args[i]), *parameters[i])) return false;
    return true;
}

// The first method of that name that, made with the type arguments when there are some, takes the arguments and
// returns; every failure, also one inside the called method, moves on to the next.
std::optional<Expose> TryGeneric(const std::vector<const MethodInfo*>& methods,
                                 std::span<const TypeInfo* const> genericTypes, std::string_view methodName,
                                 const Object& target, const std::vector<Object>& args) {
    for (const MethodInfo* method : methods) {
        if (method->Name() != methodName) continue;
        const MethodInfo* candidate = method;
        if (!genericTypes.empty()) {
            // With type arguments given, methods that are not generic definitions are skipped,
            // even when their name and parameters fit.
            if (!method->IsGenericMethodDefinition()) continue;
            try {
                // Making the method throws when the type arguments do not suit it, for instance in
                // number; that only rules out this candidate.
                candidate = &method->MakeGenericMethod(genericTypes);
            } catch (...) {
                continue;
            }
        }
        if (!Accepts(*candidate, args)) continue;
        try {
            return Expose::FromObject(candidate->Invoke(target, args));
        } catch (...) {
        }
    }
    return std::nullopt;
}

// The extension methods of every extended type that `type` is.
std::vector<const MethodInfo*> ExtensionsOf(const TypeInfo& type) {
    // Starts from the extended types, not from the name, so TryGeneric still has to filter the
    // result by method name.
    std::vector<const MethodInfo*> methods;
    for (const auto& [extended, list] : Class().s_extensionMethods)
        if (Expose::Is(type, *extended)) methods.insert(methods.end(), list.begin(), list.end());
    return methods;
}

// Puts the receiver in front, since an extension method is static and takes the extended value as
// its first parameter.
std::vector<Object> WithFirst(const Object& first, const std::vector<Object>& args) {
    std::vector<Object> all;
    all.reserve(args.size() + 1);
    all.push_back(first);
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// A result read as a bool: none and other types fail.
bool AsBool(const Expose& result) {
    // As<bool> throws for a value of another type and for a missing wrapper. The callers run this
    // inside a try, so an unusable operator result leads to their next way of comparing.
    const auto value = result.As<bool>();
    if (!value) throw Platform::NullReferenceException("The result has no value.");
    return *value;
}

[[noreturn]] void ThrowCannotCast(const Object& value, const TypeInfo& target) {
    throw Platform::InvalidCastException(Platform::Format("{0} ({1}) can not cast to {2}.",
                                                          value.HasValue() ? value.ToString() : std::string("null"),
                                                          TypeOrObject(value).FullName(), target.FullName()));
}

std::string TextOrEmpty(const Object& value) { return value.HasValue() ? value.ToString() : std::string(); }

}  // namespace

NamedArgumentException::NamedArgumentException(std::string message, std::string paramName)
    : Platform::ArgumentException(std::move(message)), paramName_(std::move(paramName)) {}

const Expose& Expose::Present() const {
    // Type, Value and Flag all go through here, so using a missing wrapper throws instead of
    // dereferencing a null state.
    if (!state_) throw Platform::ArgumentNullException("The wrapper is missing.");
    return *this;
}

const TypeInfo& Expose::Type() const { return *Present().state_->type; }

const Object& Expose::Value() const { return Present().state_->value; }

Platform::Reflection::BindingFlags Expose::Flag() const { return Present().state_->flag; }

Expose Expose::FromObject(const Object& value) {
    // Returning the held wrapper shares its state and keeps its flags, so a type wrapper passed
    // through an Object still searches static members.
    if (value.GetType() == Class().expose) return *value.As<Expose>();
    return Expose(std::make_shared<const State>(State{&TypeOrObject(value), value, k_InstanceMemberFlags}));
}

Expose Expose::FromType(const TypeInfo* type, std::span<const TypeInfo* const> genericTypes) {
    // Type arguments given for a type that is not a generic definition are ignored.
    if (type && type->IsGenericTypeDefinition() && !genericTypes.empty()) type = &type->MakeGenericType(genericTypes);
    if (!type) return Expose();
    return Expose(std::make_shared<const State>(State{type, Object(), k_StaticMemberFlags}));
}

Expose Expose::New(std::vector<Object> args) const {
    args = UnwrapAll(std::move(args));
    std::vector<const TypeInfo*> types;
    std::string names;
    for (const Object& arg : args) {
        // The constructor is looked up by run-time types, an absent argument counting as the
        // object type. The names are gathered only for the exception text.
        types.push_back(&TypeOrObject(arg));
        if (!names.empty()) names += ", ";
        names += types.back()->FullName();
    }
    const auto* constructor = Type().GetConstructor(types);
    if (!constructor) throw Platform::Reflection::MissingMemberException(Type().FullName(), ".ctor(" + names + ")");
    return FromObject(constructor->Invoke(args));
}

Expose Expose::GetMember(std::string_view memberName) const {
    // Exceptions from a property getter or a field read leave unchanged; only the indexer step
    // below turns its failures into MissingMemberException.
    if (const auto* property = Type().GetProperty(memberName, Flag())) return FromObject(property->GetValue(Value()));
    if (const auto* field = Type().GetField(memberName, Flag())) return FromObject(field->GetValue(Value()));
    try {
        // The name becomes a string key, so on a type without such a property or field but with a
        // string indexer, Get("hp") reads the entry "hp". The explicit vector selects the indexer
        // overload of Get.
        return Get(std::vector<Object>{Object(std::string(memberName))});
    } catch (...) {
        throw Platform::Reflection::MissingMemberException(Type().Name(), std::string(memberName));
    }
}

Expose Expose::Get(const Object& index) const { return Get(std::vector<Object>{index}); }

Expose Expose::Get(const std::vector<Object>& index) const {
    std::vector<const TypeInfo*> types;
    for (const Object& value : index) types.push_back(&TypeOrObject(value));
    // The default member names the indexer property; the types of the index values then choose
    // among its overloads.
    const std::string& indexer = Type().DefaultMember();
    const auto* property = indexer.empty() ? nullptr : Type().GetProperty(indexer, Flag(), types);
    if (!property) throw Platform::Reflection::MissingMemberException(Type().Name(), "Indexer");
    return FromObject(property->GetValue(Value(), index));
}

void Expose::SetMember(std::string_view memberName, const Object& value) const {
    // Unwrapped first, so that the member receives the plain value and not the wrapper around it.
    const Object plain = Unwrap(value);
    if (const auto* property = Type().GetProperty(memberName, Flag())) return property->SetValue(Value(), plain);
    if (const auto* field = Type().GetField(memberName, Flag())) return field->SetValue(Value(), plain);
    try {
        // The same string-key fallback as in GetMember; any failure in it, also one thrown by the
        // setter, is reported as a missing member.
        Set(std::vector<Object>{Object(std::string(memberName))}, plain);
    } catch (...) {
        throw Platform::Reflection::MissingMemberException(Type().Name(), std::string(memberName));
    }
}

void Expose::Set(const Object& index, const Object& value) const { Set(std::vector<Object>{index}, value); }

void Expose::Set(const std::vector<Object>& index, const Object& value) const {
    const Object plain = Unwrap(value);
    std::vector<const TypeInfo*> types;
    for (const Object& key : index) types.push_back(&TypeOrObject(key));
    const std::string& indexer = Type().DefaultMember();
    const auto* property = indexer.empty() ? nullptr : Type().GetProperty(indexer, Flag(), types);
    if (!property) throw Platform::Reflection::MissingMemberException(Type().Name(), "Indexer");
    property->SetValue(Value(), plain, index);
}

Expose::Member Expose::operator[](const Object& index) const {
    // The lambdas hold a copy of the wrapper and of the index, so the Member stays usable after
    // this wrapper is gone. Nothing is looked up until it is read or assigned, and each read runs
    // Get again.
    return Member([self = *this, index] { return self.Get(index); },
                  [self = *this, index](const Object& value) { self.Set(index, value); });
}

Expose::Member Expose::operator[](std::vector<Object> index) const {
    return Member([self = *this, index] { return self.Get(index); },
                  [self = *this, index](const Object& value) { self.Set(index, value); });
}

// Tries, in order: the type's own methods, a delegate held in a field of that name, the own
// methods with the value as first argument, and the extension methods. In the steps before the
// extension methods, the first match is final: an exception from invoking it leaves Call and no
// later step is tried.
Expose Expose::Call(std::string_view methodName, std::vector<Object> args) const {
    args = UnwrapAll(std::move(args));
    const auto methods = Type().GetMethods(Flag());
    for (const MethodInfo* method : methods)
        if (method->Name() == methodName && Accepts(*method, args)) return FromObject(method->Invoke(Value(), args));
    if (const auto* field = Type().GetField(methodName, Flag())) {
        const Object held = field->GetValue(Value());
        // The pointer refers into `held`, which therefore has to stay alive until the delegate has
        // been invoked.
        const Delegate* delegate = held.As<Delegate>();
        if (delegate && !delegate->IsEmpty() && Accepts(*delegate->Method(), args))
            return FromObject(delegate->Invoke(args));
    }
    const std::vector<Object> withValue = WithFirst(Value(), args);
    // Serves methods that take their receiver as a parameter, so the target is empty and the value
    // travels in the argument list.
    for (const MethodInfo* method : methods)
        if (method->Name() == methodName && Accepts(*method, withValue))
            return FromObject(method->Invoke(Object(), withValue));
    // Extension methods need a value to extend, so type wrappers and wrappers around nothing skip
    // them.
    if (Value().HasValue()) {
        const auto extensions = ExtensionsOf(Type());
        if (auto result = TryGeneric(extensions, {}, methodName, Object(), withValue)) return *result;
        // A second round for generic extension methods with one type parameter, made with the
        // wrapped type itself as the type argument.
        const TypeInfo* ownType[] = {&Type()};
        if (auto result = TryGeneric(extensions, ownType, methodName, Object(), withValue)) return *result;
    }
    throw Platform::Reflection::MissingMemberException(Type().Name(), std::string(methodName));
}

Expose Expose::Call(std::span<const TypeInfo* const> genericTypes, std::string_view methodName,
                    std::vector<Object> args) const {
    args = UnwrapAll(std::move(args));
    // TryGeneric swallows failures, so here, unlike in the other Call, an exception thrown inside
    // the called method moves on to the next candidate and can end as MissingMemberException.
    if (auto result = TryGeneric(Type().GetMethods(Flag()), genericTypes, methodName, Value(), args)) return *result;
    if (Value().HasValue())
        if (auto result =
                TryGeneric(ExtensionsOf(Type()), genericTypes, methodName, Object(), WithFirst(Value(), args)))
            return *result;
    throw Platform::Reflection::MissingMemberException(Type().Name(), std::string(methodName));
}

const TypeInfo* Expose::GetType(std::string_view name) {
    // The registry is asked live and first, so a full name wins over an equal short name and an
    // ambiguous short name does not hide it.
    if (const TypeInfo* type = Registry::Instance().FindByFullName(name)) return type;
    const auto& byName = Class().s_TypeByName;
    const auto found = byName.find(std::string(name));
    if (found == byName.end()) return nullptr;
    if (!found->second)
        throw Platform::AmbiguousMatchException(
            Platform::Format("Type '{0}' is ambigous. Use full name or assembly qualified name.", name));
    return found->second;
}

const TypeInfo* Expose::GetType(const std::vector<std::string>& genericTypes) {
    std::vector<const TypeInfo*> types;
    // An unknown name adds a null entry. Alone, it makes the result null; in first place before
    // others, it raises the exception for a missing definition.
    for (const std::string& name : genericTypes) types.push_back(GetType(name));
    return GetType(std::span<const TypeInfo* const>(types));
}

const TypeInfo* Expose::GetType(std::span<const TypeInfo* const> genericTypes) {
    if (genericTypes.empty()) throw NamedArgumentException("Requires one or more Type objects", "genericTypes");
    const TypeInfo* first = genericTypes.front();
    // A single entry has to be a finished type: a bare definition is refused, while null is passed
    // on as "not found".
    if (genericTypes.size() == 1) {
        if (first && first->IsGenericTypeDefinition())
            throw NamedArgumentException("Missing generic type parameter", "genericTypes");
        return first;
    }
    if (!first || !first->IsGenericTypeDefinition())
        throw NamedArgumentException("Missing generic type definition", "genericTypes");
    // The definition is dropped from the list: {definition, A, B} is made with {A, B}.
    return &first->MakeGenericType(genericTypes.subspan(1));
}

const TypeInfo& Expose::ToBaseClass(const TypeInfo& type) {
    const auto arguments = type.GenericArguments();
    // A generic type made with a still open parameter is replaced by its definition; only the
    // first argument is looked at. One made with a real first type is returned as it is.
    if (type.IsConstructedGenericType() && !arguments.empty() && arguments.front()->IsGenericParameter())
        return *type.GenericTypeDefinition();
    return type;
}

// Beyond plain assignability, a type also counts as the generic definition that it, a base class
// or an interface of one of them was made from. A class derived from a list of int is thus a match
// for the list definition.
bool Expose::Is(const TypeInfo& actual, const TypeInfo& expected) {
    if (expected.IsAssignableFrom(actual)) return true;
    for (const TypeInfo* type = &actual; type; type = type->BaseType()) {
        for (const TypeInfo* interface : type->Interfaces())
            if (interface->GenericTypeDefinition() == &expected) return true;
        if (type->GenericTypeDefinition() == &expected) return true;
    }
    return false;
}

void Expose::ThrowInvalidCast(const Object& value, std::string_view target) {
    // The value must not be empty, because its type is dereferenced; As returns nullopt for an
    // empty value before it gets here.
    throw Platform::InvalidCastException("Unable to cast object of type '" + value.GetType()->FullName() +
                                         "' to type '" + std::string(target) + "'.");
}

std::string Expose::ToString() const {
    if (!state_) return "null";
    if (state_->value.HasValue()) return state_->value.ToString();
    // A wrapper without a value, such as a type wrapper, shows its type.
    return state_->type ? state_->type->ToString() : "null";
}

std::int32_t Expose::GetHashCode() const { return state_ ? state_->value.GetHashCode() : 0; }

bool Expose::Equals(const Object& other) const {
    // A wrapper in the Object goes to the overload for two wrappers, which also handles a missing
    // one.
    if (other.GetType() == Class().expose) return Equals(*this, *other.As<Expose>());
    return Equals(*this, other);
}

bool Expose::Equals(const Expose& left, const Expose& right) {
    // Missing and holding no value count as the same, so a missing wrapper equals one that wraps
    // nothing.
    if (left.IsMissing() || !left.Value().HasValue()) return right.IsMissing() || !right.Value().HasValue();
    // A missing right wrapper compares as no value.
    return Equals(left, right.IsMissing() ? Object() : right.Value());
}

bool Expose::Equals(const Expose& left, const Object& right) {
    try {
        // The type's own op_Equality decides when it can be called and returns a bool; a lookup or
        // call that fails only leads on to the next step.
        return AsBool(left.Call("op_Equality", {right}));
    } catch (...) {
    }
    try {
        // Makes numbers of different types comparable: an int32 2 and an int64 2 both become
        // decimal 2 and are equal. Anything that is not a number throws and goes on.
        return ToDecimal(left) == ToDecimal(right);
    } catch (...) {
    }
    try {
        return AsBool(left.Call("Equals", {right}));
    } catch (...) {
    }
    // Reached when no operator, number or Equals method settled it. Two absent values are equal
    // here, and otherwise the stored values are compared directly.
    const Object plain = Unwrap(right);
    if (left.IsMissing() || !left.Value().HasValue()) return !plain.HasValue();
    return left.Value().Equals(plain);
}

int Expose::Compare(const Object& left, const Object& right) {
    const Object l = Unwrap(left);
    const Object r = Unwrap(right);
    if (l.HasValue()) {
        // An absent value sorts below any present one, and two absent values are equal. Between
        // two present values the left one's type does the comparing, and the result is -1 when
        // that type has no order.
        if (!r.HasValue()) return 1;
        return l.GetType()->IsOrderable() ? l.GetType()->CompareValues(l, r) : -1;
    }
    return r.HasValue() ? -1 : 0;
}

bool Expose::IsNumber(const Object& value) {
    const Object plain = Unwrap(value);
    const auto& numbers = Class().numbers;
    return plain.HasValue() && std::find(numbers.begin(), numbers.end(), plain.GetType()) != numbers.end();
}

Decimal Expose::ToDecimal(const Object& value) {
    const Object plain = Unwrap(value);
    // The type is tested before the text is parsed, so the string "12" is refused although it
    // reads as a number.
    if (!IsNumber(plain)) ThrowCannotCast(plain, *Class().decimal);
    return Decimal::Parse(plain.ToString());
}

std::int32_t Expose::ToInt(const Object& value) {
    const Object plain = Unwrap(value);
    if (!IsNumber(plain)) ThrowCannotCast(plain, *Class().int32);
    // Goes through the text without rounding. An int64 of 3000000000 does not fit but is a whole
    // number, so it raises OverflowException; a double of 2.5 is not whole and raises
    // FormatException.
    const std::string text = plain.ToString();
    if (const auto number = Platform::TryParseInt(text)) return *number;
    if (Platform::BigInteger::TryParse(text))
        throw Platform::OverflowException("Value was either too large or too small for an Int32.");
    throw Platform::FormatException("Input string was not in a correct format.");
}

bool Expose::GreaterThan(const Object& left, const Object& right) {
    const Object l = Unwrap(left);
    try {
        // Operators are static methods taking both operands, hence the type wrapper and the two
        // arguments. Call unwraps `right` itself.
        return AsBool(FromType(l.GetType()).Call("op_GreaterThan", {l, right}));
    } catch (...) {
    }
    try {
        return ToDecimal(l) > ToDecimal(right);
    } catch (...) {
    }
    // The last resort, for values that have neither a usable operator nor a decimal form; strings
    // and absent values can end up here.
    return Compare(l, right) > 0;
}

bool Expose::LessThan(const Object& left, const Object& right) {
    const Object l = Unwrap(left);
    try {
        // The same ladder as in GreaterThan: own operator, then decimal, then Compare.
        return AsBool(FromType(l.GetType()).Call("op_LessThan", {l, right}));
    } catch (...) {
    }
    try {
        return ToDecimal(l) < ToDecimal(right);
    } catch (...) {
    }
    return Compare(l, right) < 0;
}

Expose Expose::Addition(const Object& left, const Object& right) {
    const Object l = Unwrap(left);
    const Object r = Unwrap(right);
    try {
        // Two numbers are added as decimals before any operator is looked up, so int 2 plus int 3
        // gives a Decimal 5, not an int.
        if (IsNumber(l) && IsNumber(r)) return FromObject(ToDecimal(l) + ToDecimal(r));
        return FromType(l.GetType()).Call("op_Addition", {l, r});
    } catch (...) {
        // Joins text once the operator lookup has failed: "HP " and 5 give "HP 5", and an absent
        // operand adds nothing. The left side is tested first, but either side being text is
        // enough.
        if (l.GetType() == Class().text) return FromObject(l.ToString() + TextOrEmpty(r));
        if (r.GetType() == Class().text) return FromObject(TextOrEmpty(l) + r.ToString());
    }
    try {
        return FromObject(ToDecimal(l) + ToDecimal(r));
    } catch (...) {
        return Expose();
    }
}

Expose Expose::Subtraction(const Object& left, const Object& right) {
    const Object l = Unwrap(left);
    const Object r = Unwrap(right);
    try {
        // Unlike Addition, the type's own operator comes before the decimal step, also for
        // numbers. If both fail, the result is the missing wrapper, not an exception.
        return FromType(l.GetType()).Call("op_Subtraction", {l, r});
    } catch (...) {
    }
    try {
        return FromObject(ToDecimal(l) - ToDecimal(r));
    } catch (...) {
        return Expose();
    }
}

Expose Expose::DoOperation(const Object& left, const Object& right, Operation op) {
    // Indexed by the value of Operation, so the names must stay in the order of that enumeration.
    static constexpr const char* kNames[] = {
        "op_Equality",        "op_Inequality",    "op_GreaterThan", "op_LessThan",   "op_GreaterThanOrEqual",
        "op_LessThanOrEqual", "op_BitwiseAnd",    "op_BitwiseOr",   "op_Addition",   "op_Subtraction",
        "op_Division",        "op_Modulus",       "op_Multiply",    "op_LeftShift",  "op_RightShift",
        "op_ExclusiveOr",     "op_UnaryNegation", "op_UnaryPlus",   "op_LogicalNot", "op_OnesComplement",
        "op_False",           "op_True",          "op_Increment",   "op_Decrement"};
    const Object l = Unwrap(left);
    const Object r = Unwrap(right);
    const auto index = static_cast<std::size_t>(op);
    // A number cast to Operation can lie outside the table; it gives the missing wrapper instead
    // of reading past the end.
    if (index >= std::size(kNames)) return Expose();
    try {
        return FromType(l.GetType()).Call(kNames[index], {l, r});
    } catch (...) {
    }
    try {
        // The fallback for numbers: comparisons yield a bool, arithmetic a Decimal, bit operations
        // and shifts an int32. An operand that cannot be converted, such as 2.5 in a bit
        // operation, ends in the missing wrapper.
        switch (op) {
            case Operation::op_Equality: return FromObject(ToDecimal(l) == ToDecimal(r));
            case Operation::op_Inequality: return FromObject(ToDecimal(l) != ToDecimal(r));
            case Operation::op_GreaterThan: return FromObject(ToDecimal(l) > ToDecimal(r));
            case Operation::op_LessThan: return FromObject(ToDecimal(l) < ToDecimal(r));
            case Operation::op_GreaterThanOrEqual: return FromObject(ToDecimal(l) >= ToDecimal(r));
            case Operation::op_LessThanOrEqual: return FromObject(ToDecimal(l) <= ToDecimal(r));
            case Operation::op_BitwiseAnd: return FromObject(ToInt(l) & ToInt(r));
            case Operation::op_BitwiseOr: return FromObject(ToInt(l) | ToInt(r));
            case Operation::op_ExclusiveOr: return FromObject(ToInt(l) ^ ToInt(r));
            case Operation::op_Addition: return FromObject(ToDecimal(l) + ToDecimal(r));
            case Operation::op_Subtraction: return FromObject(ToDecimal(l) - ToDecimal(r));
            case Operation::op_Division: return FromObject(ToDecimal(l) / ToDecimal(r));
            case Operation::op_Modulus: return FromObject(ToDecimal(l) % ToDecimal(r));
            case Operation::op_Multiply: return FromObject(ToDecimal(l) * ToDecimal(r));
            case Operation::op_LeftShift:
                // The count is cut to 0..31, so shifting 5 by 33 shifts by 1 and gives 10. The
                // shift runs on the unsigned value so that bits can reach the sign position: 1
                // shifted by 31 gives -2147483648.
                return FromObject(static_cast<std::int32_t>(static_cast<std::uint32_t>(ToInt(l)) << (ToInt(r) & 31)));
            case Operation::op_RightShift: return FromObject(ToInt(l) >> (ToInt(r) & 31));
            // The other operations have no numeric fallback.
            default: return Expose();
        }
    } catch (...) {
        return Expose();
    }
}

Expose::Iterator Expose::begin() const {
    const Object& value = Value();
    // A default Iterator has no enumerator and so already equals end(): an absent value loops zero
    // times. A missing wrapper throws in Value() above.
    if (!value.HasValue()) return Iterator();
    std::shared_ptr<Platform::Reflection::Enumerator> enumerator = value.GetType()->Enumerate(value);
    return enumerator ? Iterator(std::move(enumerator)) : Iterator();
}

Expose::Iterator::Iterator(std::shared_ptr<Platform::Reflection::Enumerator> enumerator)
    : enumerator_(std::move(enumerator)) {
    // Moves to the first element at once, because the enumerator stands before it until MoveNext
    // is called; an empty collection becomes the end iterator here.
    ++*this;
}

Expose::Iterator& Expose::Iterator::operator++() {
    // Copies of an iterator share one enumerator, so advancing one copy uses up elements for the
    // others, while their current_ stays. This allows a single pass only.
    if (enumerator_ && enumerator_->MoveNext()) {
        current_ = FromObject(enumerator_->Current());
    } else {
        // A null enumerator is the end mark that the comparison with end() tests; further
        // increments then stay at the end.
        enumerator_.reset();
        current_ = Expose();
    }
    return *this;
}

}  // namespace OrvaneFramework
