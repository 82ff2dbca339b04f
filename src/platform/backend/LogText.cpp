#include "platform/backend/LogText.h"

#include <array>
#include <cmath>
#include <string_view>

namespace Platform::Backend {

namespace {

constexpr std::array<std::string_view, 5> kSecretKeys = {"SessionTicket", "EntityToken", "CustomId", "AccessToken",
                                                         "PlayerSecret"};

boost::json::value Redacted(const boost::json::value& value) {
    if (const auto* object = value.if_object()) {
        boost::json::object kept;
        for (const auto& [key, member] : *object) {
            if (!IsSecretKey(key)) kept.emplace(key, Redacted(member));
        }
        return kept;
    }
    if (const auto* array = value.if_array()) {
        boost::json::array kept;
        kept.reserve(array->size());
        for (const auto& item : *array) kept.push_back(Redacted(item));
        return kept;
    }
    // A number beyond the range of a double in an answer reads as infinity, which has no JSON form: the line shows
    // null, so that writing it cannot fail.
    if (const auto* number = value.if_double(); number && !std::isfinite(*number)) return nullptr;
    return value;
}

}  // namespace

bool IsSecretKey(std::string_view key) {
    for (std::string_view secret : kSecretKeys) {
        if (key == secret) return true;
    }
    return false;
}

std::string LogText(const boost::json::value& value) { return Json::ToJson(Redacted(value)); }

}  // namespace Platform::Backend
