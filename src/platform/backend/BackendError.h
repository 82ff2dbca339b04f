#pragma once

// What a backend call that failed reports: the service's error envelope, field for field, or one the client made
// when no readable envelope came back.
//
//     {"code":400,"status":"BadRequest","error":"AccountNotFound","errorCode":1001,
//      "errorMessage":"User not found","errorDetails":{...}}

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "platform/base/Exception.h"

namespace Platform::Backend {

// The service's error codes that this system makes or tests for, by their names in the service's API.
namespace ErrorCodes {
inline constexpr int InvalidParams = 1000;
inline constexpr int AccountNotFound = 1001;
inline constexpr int InvalidTitleId = 1004;
inline constexpr int AccountAlreadyLinked = 1011;
inline constexpr int LinkedAccountAlreadyClaimed = 1012;
inline constexpr int InvalidFacebookToken = 1013;
inline constexpr int AccountNotLinked = 1014;
inline constexpr int NameNotAvailable = 1058;
inline constexpr int NotAuthenticated = 1074;
// Time-outs, refused and closed connections, and answers that are no envelope come back as this one.
inline constexpr int ServiceUnavailable = 1123;
inline constexpr int AccountDeleted = 1322;
}  // namespace ErrorCodes

struct BackendError {
    // The HTTP status, 0 when no answer arrived.
    int code = 0;
    std::string status{};
    // The error code's name ("ServiceUnavailable", "AccountNotFound").
    std::string error{};
    int errorCode = 0;
    std::string errorMessage{};
    // Per-field messages when the service gives them; null otherwise.
    boost::json::value errorDetails{};

    // One line for a log: "/Client/GetLeaderboard: AccountNotFound (1001): User not found" and the details.
    std::string GenerateErrorReport(std::string_view api) const;

    // An error of one of the codes above, with the HTTP status the service gives it.
    static BackendError Make(int errorCode, std::string message);
    // ServiceUnavailable, for failures of the transport.
    static BackendError Unavailable(std::string message);
};
BOOST_DESCRIBE_STRUCT(BackendError, (), (code, status, error, errorCode, errorMessage, errorDetails))

// The name of one of the codes above; "Unknown" for others.
std::string_view ErrorCodeName(int errorCode);

// Thrown at once by a call that needs a logged-in player while none is.
class NotLoggedInException : public InvalidOperationException {
public:
    NotLoggedInException() : InvalidOperationException("Must be logged in to call this method") {}
};

}  // namespace Platform::Backend
