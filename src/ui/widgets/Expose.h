#pragma once

// A wrapper that reaches the members of a value, or the static members of a type, by name at run time, through
// the run-time type registry (platform/reflection): properties, fields and indexers are read and written,
// methods called (generic methods and delegates held in fields too), instances constructed, values compared,
// combined and converted, collections walked. Every result comes back wrapped, so calls chain:
//
//     Expose::FromObject(player).Get("Stats").Call("Score", {2}) > 10
//
// Every value argument may be a wrapper or a plain value. A wrapper is a shared handle; the default one is the
// missing wrapper ("no result"). A debugging tool: non-public members are reachable by design.

#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "platform/reflection/Object.h"
#include "platform/reflection/Registry.h"
#include "platform/reflection/TypeInfo.h"

namespace OrvaneFramework {

using Platform::Reflection::Object;
using Platform::Reflection::TypeInfo;

// A bad argument, with the name of the parameter it was given for.
class NamedArgumentException : public Platform::ArgumentException {
public:
    NamedArgumentException(std::string message, std::string paramName);

    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

template <class S>
concept MemberNameLike = std::convertible_to<const S&, std::string_view>;

class Expose {
public:
    enum class Operation {
        op_Equality = 0,
        op_Inequality = 1,
        op_GreaterThan = 2,
        op_LessThan = 3,
        op_GreaterThanOrEqual = 4,
        op_LessThanOrEqual = 5,
        op_BitwiseAnd = 6,
        op_BitwiseOr = 7,
        op_Addition = 8,
        op_Subtraction = 9,
        op_Division = 10,
        op_Modulus = 11,
        op_Multiply = 12,
        op_LeftShift = 13,
        op_RightShift = 14,
        op_ExclusiveOr = 15,
        op_UnaryNegation = 16,
        op_UnaryPlus = 17,
        op_LogicalNot = 18,
        op_OnesComplement = 19,
        op_False = 20,
        op_True = 21,
        op_Increment = 22,
        op_Decrement = 23,
    };

    static constexpr auto k_InstanceMemberFlags = Platform::Reflection::BindingFlags::Instance |
                                                  Platform::Reflection::BindingFlags::Public |
                                                  Platform::Reflection::BindingFlags::NonPublic;
    static constexpr auto k_StaticMemberFlags = Platform::Reflection::BindingFlags::Static |
                                                Platform::Reflection::BindingFlags::Public |
                                                Platform::Reflection::BindingFlags::NonPublic;

    // The missing wrapper.
    Expose() noexcept = default;
    bool IsMissing() const noexcept { return state_ == nullptr; }
    // The same wrapper, not an equal one.
    bool IsSameAs(const Expose& other) const noexcept { return state_ == other.state_; }

    // The type whose members are searched, the wrapped value (none for a type wrapper) and the search's flags.
    // A missing wrapper has none of them: ArgumentNullException.
    const TypeInfo& Type() const;
    const Object& Value() const;
    Platform::Reflection::BindingFlags Flag() const;

    // A wrapper is returned as it is; any other value is wrapped for its instance members, with its run-time type
    // (the object type for none).
    static Expose FromObject(const Object& value);
    // A wrapper of the type's static members; a generic definition is first made with `genericTypes` when some
    // are given. No type gives the missing wrapper.
    static Expose FromType(const TypeInfo* type, std::span<const TypeInfo* const> genericTypes = {});
    // Constructs an instance of Type() with the constructor that takes these arguments.
    Expose New(std::vector<Object> args = {}) const;

    // A property, else a field, else the indexer with the name as its key.
    template <MemberNameLike S>
    Expose Get(const S& memberName) const {
        return GetMember(std::string_view(memberName));
    }
    // The indexer that takes these index values.
    Expose Get(const Object& index) const;
    Expose Get(const std::vector<Object>& index) const;
    template <MemberNameLike S>
    void Set(const S& memberName, const Object& value) const {
        SetMember(std::string_view(memberName), value);
    }
    void Set(const Object& index, const Object& value) const;
    void Set(const std::vector<Object>& index, const Object& value) const;

    // The wrapper's indexers: Get when read, Set when assigned.
    class Member;
    template <MemberNameLike S>
    Member operator[](const S& memberName) const;
    Member operator[](const Object& index) const;
    Member operator[](std::vector<Object> index) const;

    Expose Call(std::string_view methodName, std::vector<Object> args = {}) const;
    Expose Call(std::span<const TypeInfo* const> genericTypes, std::string_view methodName,
                std::vector<Object> args = {}) const;
    // Call with one to four type arguments, in order.
    template <class... T>
    requires(sizeof...(T) >= 1 && sizeof...(T) <= 4) Expose
        Call(std::string_view methodName, std::vector<Object> args = {})
    const {
        const TypeInfo* types[] = {&Platform::Reflection::TypeOf<T>()...};
        return Call(std::span<const TypeInfo* const>(types), methodName, std::move(args));
    }

    // A type by full or short name; none when unknown, AmbiguousMatchException when two types share the name.
    static const TypeInfo* GetType(std::string_view name);
    static const TypeInfo* GetType(const std::vector<std::string>& genericTypes);
    // One type, or a generic definition followed by its type arguments.
    static const TypeInfo* GetType(std::span<const TypeInfo* const> genericTypes);
    static const TypeInfo& ToBaseClass(const TypeInfo& type);
    static bool Is(const TypeInfo& actual, const TypeInfo& expected);

    // The value as T; none when there is no value, InvalidCastException for a value of another type.
    template <class T>
    std::optional<T> As() const;
    std::string ToString() const;
    std::int32_t GetHashCode() const;
    bool Equals(const Object& other) const;
    bool Equals(const Expose& other) const { return Equals(*this, other); }
    static bool Equals(const Expose& left, const Expose& right);
    static bool Equals(const Expose& left, const Object& right);
    static int Compare(const Object& left, const Object& right);
    static Platform::Decimal ToDecimal(const Object& value);
    static std::int32_t ToInt(const Object& value);
    static bool IsNumber(const Object& value);
    static bool GreaterThan(const Object& left, const Object& right);
    static bool LessThan(const Object& left, const Object& right);
    static Expose Addition(const Object& left, const Object& right);
    static Expose Subtraction(const Object& left, const Object& right);
    static Expose DoOperation(const Object& left, const Object& right, Operation op);

    friend bool operator==(const Expose& a, const Expose& b) { return Equals(a, b); }
    friend bool operator==(const Expose& a, const Object& v) { return Equals(a, v); }
    friend bool operator==(const Object& v, const Expose& b) { return Equals(b, v); }
    friend bool operator>(const Expose& a, const Expose& b) { return GreaterThan(a.Present(), b.Present().Value()); }
    friend bool operator>(const Expose& a, const Object& v) { return GreaterThan(a.Present(), v); }
    friend bool operator>(const Object& v, const Expose& b) { return LessThan(b.Present(), v); }
    friend bool operator<(const Expose& a, const Expose& b) { return LessThan(a.Present(), b.Present().Value()); }
    friend bool operator<(const Expose& a, const Object& v) { return LessThan(a.Present(), v); }
    friend bool operator<(const Object& v, const Expose& b) { return GreaterThan(b.Present(), v); }
    friend bool operator>=(const Expose& a, const Expose& b) { return !LessThan(a.Present(), b.Present().Value()); }
    friend bool operator>=(const Expose& a, const Object& v) { return !LessThan(a.Present(), v); }
    friend bool operator>=(const Object& v, const Expose& b) { return !GreaterThan(b.Present(), v); }
    friend bool operator<=(const Expose& a, const Expose& b) { return !GreaterThan(a.Present(), b.Present().Value()); }
    friend bool operator<=(const Expose& a, const Object& v) { return !GreaterThan(a.Present(), v); }
    friend bool operator<=(const Object& v, const Expose& b) { return !LessThan(b.Present(), v); }
    // A missing left wrapper goes on to the text and decimal steps of Addition.
    friend Expose operator+(const Expose& a, const Expose& b) { return Addition(a, b.Present().Value()); }
    friend Expose operator+(const Expose& a, const Object& v) { return Addition(a, v); }
    friend Expose operator+(const Object& v, const Expose& b) { return Addition(FromObject(v), b.Present().Value()); }
    friend Expose operator-(const Expose& a, const Expose& b) { return Subtraction(a.Present(), b.Present().Value()); }
    friend Expose operator-(const Expose& a, const Object& v) { return Subtraction(a.Present(), v); }
    friend Expose operator-(const Object& v, const Expose& b) {
        return Subtraction(FromObject(v), b.Present().Value());
    }

    // The elements of a wrapped collection, each wrapped; nothing for any other value. The collection's own
    // iterator is released at the end or with the last copy of the iterator.
    class Iterator;
    Iterator begin() const;
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    struct State {
        const TypeInfo* type;
        Object value;
        Platform::Reflection::BindingFlags flag;
    };

    explicit Expose(std::shared_ptr<const State> state) noexcept : state_(std::move(state)) {}
    // This wrapper, or ArgumentNullException when it is missing.
    const Expose& Present() const;

    Expose GetMember(std::string_view memberName) const;
    void SetMember(std::string_view memberName, const Object& value) const;
    [[noreturn]] static void ThrowInvalidCast(const Object& value, std::string_view target);

    std::shared_ptr<const State> state_;
};

class Expose::Member {
public:
    operator Expose() const { return get_(); }  // NOLINT: reading the indexer gives the member's wrapper
    const Member& operator=(const Object& value) const {
        set_(value);
        return *this;
    }

private:
    friend class Expose;
    Member(std::function<Expose()> get, std::function<void(const Object&)> set)
        : get_(std::move(get)), set_(std::move(set)) {}

    std::function<Expose()> get_;
    std::function<void(const Object&)> set_;
};

class Expose::Iterator {
public:
    using value_type = Expose;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    const Expose& operator*() const noexcept { return current_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) noexcept { return it.enumerator_ == nullptr; }

private:
    friend class Expose;
    explicit Iterator(std::shared_ptr<Platform::Reflection::Enumerator> enumerator);

    std::shared_ptr<Platform::Reflection::Enumerator> enumerator_;
    Expose current_;
};

template <MemberNameLike S>
Expose::Member Expose::operator[](const S& memberName) const {
    std::string name{std::string_view(memberName)};
    return Member([self = *this, name] { return self.GetMember(name); },
                  [self = *this, name](const Object& value) { self.SetMember(name, value); });
}

template <class T>
std::optional<T> Expose::As() const {
    const Object& value = Value();
    if (!value.HasValue()) return std::nullopt;
    if constexpr (std::is_same_v<T, Object>) {
        return value;
    } else {
        if (const T* instance = value.As<T>()) return *instance;
        const TypeInfo* target = Platform::Reflection::FindType<T>();
        ThrowInvalidCast(value,
                         target ? std::string_view(target->FullName()) : std::string_view(Platform::TypeName<T>()));
    }
}

}  // namespace OrvaneFramework
