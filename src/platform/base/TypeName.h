#pragma once

#include <string>
#include <string_view>

namespace Platform {

namespace detail {

template <class T>
constexpr std::string_view RawTypeName() {
    // GCC: "... RawTypeName() [with T = ns::Outer::Name<int>; std::string_view = ...]"
    std::string_view f = __PRETTY_FUNCTION__;
    const auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}

// "ns::Outer::Name<ns::Arg, std::basic_string<char> >" -> "Name<Arg, string>": every qualified name loses
// its namespaces and enclosing classes.
std::string ShortenTypeName(std::string_view qualified);

}  // namespace detail

// The class's short name for log lines: no namespace, no enclosing class.
template <class T>
const std::string& TypeName() {
    static const std::string name = detail::ShortenTypeName(detail::RawTypeName<T>());
    return name;
}

}  // namespace Platform
