#pragma once

#include <string>
#include <string_view>

namespace OrvaneFramework::detail {

// The key's text in the player's language; the key itself (trimmed) when it is no key, and as it is without a
// localization module.
std::string Localize(std::string_view key);

}  // namespace OrvaneFramework::detail
