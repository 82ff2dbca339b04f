#pragma once

// The head of most cloud functions' answers: the function's own verdict, beside the transport's
// CloudScriptResponseCode (ICloudScriptManager.h). Answer records that carry it derive from it.

#include <cstdint>
#include <string>

#include <boost/describe/class.hpp>

namespace OrvaneFramework {

struct CloudScriptResponse {
    // 200 when the function did what it was asked.
    std::int32_t code = 0;
    // The function's message when it gives one.
    std::string error{};
};
BOOST_DESCRIBE_STRUCT(CloudScriptResponse, (), (code, error))

}  // namespace OrvaneFramework
