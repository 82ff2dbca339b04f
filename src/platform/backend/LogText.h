#pragma once

// The JSON text of a backend record for a log line. The secrets a login hands around never reach a log: every
// member named SessionTicket, EntityToken, CustomId, AccessToken or PlayerSecret is left out, at any depth. A number
// that has no JSON form (NaN, infinity) is written as null: a log line never fails.

#include <string>

#include <boost/json/value.hpp>

#include "platform/json/Json.h"

namespace Platform::Backend {

std::string LogText(const boost::json::value& value);

template <Json::Record T>
std::string LogText(const T& record) {
    return LogText(Json::ToValue(record));
}

// True for a member name that LogText leaves out.
bool IsSecretKey(std::string_view key);

}  // namespace Platform::Backend
