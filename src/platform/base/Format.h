#pragma once

// The runtime's composite format: Format("{0} of {1}", a, b).
//
// A place holder is {index[,alignment][:pattern]}: alignment pads to that many UTF-16 units, on the left when
// positive, on the right when negative ("{0,5}", "{0,-5}"); the pattern goes to the argument ("{0:N2}",
// "{0,8:0.0}"). "{{" and "}}" are literal braces. A malformed place holder (an unclosed brace, a stray "}", a
// missing index, a bad alignment) or an index beyond the arguments is a FormatException.
//
// Arguments: text (std::string, std::string_view, char pointers; a null pointer is empty), char, bool
// ("True"/"False"), every integer and floating type (Number.h, with the pattern), enumerations described with
// BOOST_DESCRIBE_ENUM (their names; "D" gives the number, "X" the hex digits), and any type with a ToString()
// member or a free ToString(const T&) found by argument-dependent lookup. A member ToString(std::string_view)
// receives the pattern; other text forms ignore it, as the runtime's do. Arguments are passed as small views,
// never copied.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/base/Number.h"
#include "platform/base/Text.h"

namespace Platform {

namespace detail {

template <class T>
concept HasPatternToString = requires(const T& value, std::string_view pattern) {
    value.ToString(pattern);
};
template <class T>
concept HasMemberToString = requires(const T& value) {
    value.ToString();
};

namespace adl {
// Hides Platform's own overloads, so that only argument-dependent lookup finds a free ToString.
void ToString() = delete;
template <class T>
concept HasFreeToString = requires(const T& value) {
    ToString(value);
};
template <class T>
decltype(auto) CallToString(const T& value) {
    return ToString(value);
}
}  // namespace adl

template <class T>
void AppendObject(std::string& out, const void* object, std::string_view pattern) {
    const T& value = *static_cast<const T*>(object);
    if constexpr (HasPatternToString<T>) {
        if (!pattern.empty()) {
            out += value.ToString(pattern);
            return;
        }
    }
    if constexpr (HasMemberToString<T>)
        out += value.ToString();
    else if constexpr (HasPatternToString<T>)
        out += value.ToString(std::string_view());
    else
        out += adl::CallToString(value);
}

// "D" (the number) and "X" (hex digits, two per byte); any other pattern is a FormatException.
void AppendEnumPattern(std::string& out, std::uint64_t bits, bool isSigned, int bytes, std::string_view pattern);

template <class E>
void AppendEnum(std::string& out, const void* object, std::string_view pattern) {
    const E value = *static_cast<const E*>(object);
    if (pattern.empty() || pattern == "G" || pattern == "g" || pattern == "F" || pattern == "f")
        AppendEnumName(out, value);
    else
        AppendEnumPattern(out, static_cast<std::uint64_t>(value), std::is_signed_v<std::underlying_type_t<E>>,
                          sizeof(E), pattern);
}

template <class T>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

// One argument of a format: a view of the value, valid while the value lives.
class FormatArg {
public:
    template <class T>
    FormatArg(const T& value) noexcept;  // NOLINT: made implicitly from the arguments of Format

    // Appends the value's text for the pattern after ":" (empty when none).
    void AppendTo(std::string& out, std::string_view pattern) const;

private:
    using AppendFunction = void (*)(std::string& out, const void* object, std::string_view pattern);
    enum class Kind : std::uint8_t { Text, Char, Bool, Signed, Unsigned, Float, Double, Object };

    struct TextView {
        const char* data;
        std::size_t size;
    };
    struct ObjectView {
        const void* value;
        AppendFunction append;
    };

    Kind kind_;
    std::uint8_t bytes_ = 0;
    union {
        TextView text_;
        char char_;
        bool bool_;
        std::int64_t signed_;
        std::uint64_t unsigned_;
        float float_;
        double double_;
        ObjectView object_;
    };
};

void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args);
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... A>
void AppendFormat(std::string& out, std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        AppendFormatArgs(out, format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        AppendFormatArgs(out, format, list);
    }
}

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    std::string out;
    AppendFormat(out, format, args...);
    return out;
}

template <class T>
FormatArg::FormatArg(const T& value) noexcept {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        kind_ = Kind::Bool;
        bool_ = value;
    } else if constexpr (std::is_same_v<V, char>) {
        kind_ = Kind::Char;
        char_ = value;
    } else if constexpr (IntegerNumber<V> && std::is_signed_v<V>) {
        kind_ = Kind::Signed;
        bytes_ = sizeof(V);
        signed_ = value;
    } else if constexpr (IntegerNumber<V>) {
        kind_ = Kind::Unsigned;
        bytes_ = sizeof(V);
        unsigned_ = value;
    } else if constexpr (std::is_same_v<V, float>) {
        kind_ = Kind::Float;
        float_ = value;
    } else if constexpr (std::is_floating_point_v<V>) {
        kind_ = Kind::Double;
        double_ = static_cast<double>(value);
    } else if constexpr (std::is_same_v<std::decay_t<V>, const char*> || std::is_same_v<std::decay_t<V>, char*>) {
        const char* text = value;
        kind_ = Kind::Text;
        text_ = {text ? text : "", text ? std::strlen(text) : 0};
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        const std::string_view text = value;
        kind_ = Kind::Text;
        text_ = {text.data(), text.size()};
    } else if constexpr (DescribedEnum<V>) {
        kind_ = Kind::Object;
        object_ = {&value, &detail::AppendEnum<V>};
    } else if constexpr (detail::HasMemberToString<V> || detail::HasPatternToString<V> ||
                         detail::adl::HasFreeToString<V>) {
        kind_ = Kind::Object;
        object_ = {&value, &detail::AppendObject<V>};
    } else {
        static_assert(detail::kAlwaysFalse<T>,
                      "not formattable: give the type a ToString() member or a free ToString(const T&), or describe "
                      "the enumeration with BOOST_DESCRIBE_ENUM");
    }
}

}  // namespace Platform
