/*
 * Reads the promotion API's address and key from the deployment settings and checks their form
 * before anything uses them. The first check that fails decides the problem text, which names the
 * setting and leaves out its value.
 */
#include "monetization/promo/RecommendedGamesSettings.h"

#include <algorithm>

#include "platform/engine/DeploymentSettings.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

namespace {

bool IsHex32(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

bool IsWebAddress(std::string_view text) {
    if (!text.starts_with("https://") && !text.starts_with("http://")) return false;
    const auto host = text.substr(text.find("://") + 3);
    // Needs at least one character after the scheme, and not a third slash. The length 5 is given
    // so that the final NUL belongs to the set; without it the text would end there.
    return !host.empty() && host.front() != '/' && text.find_first_of(std::string_view(" \t\r\n\0", 5)) == text.npos;
}

}  // namespace

RecommendedGamesSettings::Outcome RecommendedGamesSettings::Read() {
    const auto uri = Platform::DeploymentSettings::Get(kUriName);
    const auto key = Platform::DeploymentSettings::Get(kKeyName);
    if (!uri || !key) {
        return {std::nullopt, std::string(kUriName) + " and " + std::string(kKeyName) + " are not set"};
    }
    if (!IsWebAddress(*uri)) return {std::nullopt, std::string(kUriName) + " is not an http or https address"};
    if (!IsHex32(*key)) return {std::nullopt, std::string(kKeyName) + " is not 32 hexadecimal digits"};
    RecommendedGamesSettings settings{*uri, *key};
    // back() needs a non-empty string, which IsWebAddress has ensured. The slash lets later parts
    // be appended directly.
    if (settings.apiUri.back() != '/') settings.apiUri += '/';
    return {std::move(settings), {}};
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
