/*
 * Turns a record into the JSON object that is sent, leaving out null members; only top-level
 * members are checked, not nested ones.
 */
#pragma once

#include "platform/json/Json.h"

namespace Platform::Backend {

template <class Record>
boost::json::object IBackendClient::ObjectOf(const Record& record) {
    const boost::json::value value = Json::ToValue(record);
    boost::json::object sent;
    for (const auto& [key, member] : value.as_object()) {
        if (!member.is_null()) sent.emplace(key, member);
    }
    return sent;
}

}  // namespace Platform::Backend
