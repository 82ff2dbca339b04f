/*
 * Answers each lookup from the process environment first and reads the file only when that gives
 * nothing. The file is opened anew each time, so an edit counts from the next lookup.
 */
#include "platform/engine/DeploymentSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"

namespace Platform {

namespace {

std::string_view Trim(std::string_view text) {
    // The carriage return is in the set because getline leaves it on lines that end in CR LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == text.npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<std::string> FromFile(std::string_view name) {
    std::ifstream in(std::filesystem::path(Application::persistentDataPath()) / DeploymentSettings::kFileName);
    std::string line;
    while (in && std::getline(in, line)) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const auto equals = text.find('=');
        // Only the first "=" splits the line: "KEY = a=b" gives KEY and "a=b".
        if (equals == text.npos || Trim(text.substr(0, equals)) != name) continue;
        const std::string_view value = Trim(text.substr(equals + 1));
        // The first line with the name decides, so an empty value here hides a later line that
        // sets it.
        if (value.empty()) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> DeploymentSettings::Get(std::string_view name) {
    if (const char* value = std::getenv(std::string(name).c_str()); value != nullptr && *value != '\0') {
        return std::string(value);
    }
    return FromFile(name);
}

}  // namespace Platform
