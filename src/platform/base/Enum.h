#pragma once

// Enumerations by name, as the runtime writes and reads them. Describe the enumeration beside it:
//
//     enum class PromiseState { Pending, Resolved, Rejected };
//     BOOST_DESCRIBE_ENUM(PromiseState, Pending, Resolved, Rejected)
//
// EnumName(PromiseState::Resolved) is "Resolved"; a value without a name is written as its number ("7").

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Number.h"
#include "platform/base/Text.h"

namespace Platform {

template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

// The name of the value, or nothing when it has none. Of two names for one value, the first declared.
template <DescribedEnum E>
std::optional<std::string_view> TryEnumName(E value) noexcept {
    std::optional<std::string_view> name;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (!name && d.value == value) name = d.name;
    });
    return name;
}

template <DescribedEnum E>
void AppendEnumName(std::string& out, E value) {
    if (const auto name = TryEnumName(value)) {
        out += *name;
        return;
    }
    // Widened so that an enumeration over char still writes a number.
    using Underlying = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<Underlying>)
        AppendNumber(out, static_cast<long long>(value));
    else
        AppendNumber(out, static_cast<unsigned long long>(value));
}

template <DescribedEnum E>
std::string EnumName(E value) {
    std::string out;
    AppendEnumName(out, value);
    return out;
}

template <DescribedEnum E>
std::string ToString(E value) {
    return EnumName(value);
}

// A name (case-sensitive) or a number in the underlying type's range, with white space around it allowed; a
// number need not have a name. Anything else gives nothing.
template <DescribedEnum E>
std::optional<E> TryParseEnum(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (!found && trimmed == d.name) found = d.value;
    });
    if (found) return found;
    using Underlying = std::underlying_type_t<E>;
    const auto number = TryParseLong(trimmed);
    if (!number) return std::nullopt;
    if constexpr (std::is_signed_v<Underlying>) {
        if (*number < static_cast<long long>(std::numeric_limits<Underlying>::min()) ||
            *number > static_cast<long long>(std::numeric_limits<Underlying>::max()))
            return std::nullopt;
    } else {
        if (*number < 0 || static_cast<unsigned long long>(*number) > std::numeric_limits<Underlying>::max())
            return std::nullopt;
    }
    return static_cast<E>(*number);
}

}  // namespace Platform
