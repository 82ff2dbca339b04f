/*
 * Builds backend errors from an error code and turns them into log lines. One constant table gives
 * each known code its name, HTTP status and status text; Make and ErrorCodeName both look codes up
 * there, and Unavailable builds on Make.
 */
#include "platform/backend/BackendError.h"

#include <utility>

#include "platform/backend/LogText.h"

namespace Platform::Backend {

namespace {

struct CodeInfo {
    int errorCode;
    std::string_view name;
    int httpCode;
    std::string_view httpStatus;
};

// The order of the rows does not matter, as Find scans them all. A code added to ErrorCodes needs
// a row here too, or Make reports it as "Unknown" with HTTP 400.
constexpr CodeInfo kCodes[] = {
    {ErrorCodes::InvalidParams, "InvalidParams", 400, "BadRequest"},
    {ErrorCodes::AccountNotFound, "AccountNotFound", 400, "BadRequest"},
    {ErrorCodes::InvalidTitleId, "InvalidTitleId", 400, "BadRequest"},
    {ErrorCodes::AccountAlreadyLinked, "AccountAlreadyLinked", 400, "BadRequest"},
    {ErrorCodes::LinkedAccountAlreadyClaimed, "LinkedAccountAlreadyClaimed", 400, "BadRequest"},
    {ErrorCodes::InvalidFacebookToken, "InvalidFacebookToken", 400, "BadRequest"},
    {ErrorCodes::AccountNotLinked, "AccountNotLinked", 400, "BadRequest"},
    {ErrorCodes::NameNotAvailable, "NameNotAvailable", 400, "BadRequest"},
    {ErrorCodes::NotAuthenticated, "NotAuthenticated", 401, "Unauthorized"},
    {ErrorCodes::ServiceUnavailable, "ServiceUnavailable", 503, "ServiceUnavailable"},
    {ErrorCodes::AccountDeleted, "AccountDeleted", 400, "BadRequest"},
};

const CodeInfo* Find(int errorCode) {
    for (const CodeInfo& info : kCodes) {
        if (info.errorCode == errorCode) return &info;
    }
    return nullptr;
}

}  // namespace

std::string_view ErrorCodeName(int errorCode) {
    const CodeInfo* info = Find(errorCode);
    return info ? info->name : "Unknown";
}

// A code outside the table still makes a usable error: 9999 gives code 400, status "BadRequest"
// and error "Unknown", with errorCode kept as 9999. errorDetails stays null.
BackendError BackendError::Make(int errorCode, std::string message) {
    BackendError made;
    const CodeInfo* info = Find(errorCode);
    made.code = info ? info->httpCode : 400;
    made.status = info ? info->httpStatus : "BadRequest";
    made.error = std::string(ErrorCodeName(errorCode));
    made.errorCode = errorCode;
    made.errorMessage = std::move(message);
    return made;
}

// Only the HTTP code is cleared; status, name and errorCode stay those of ServiceUnavailable, so
// callers can test for errorCode 1123.
BackendError BackendError::Unavailable(std::string message) {
    BackendError made = Make(ErrorCodes::ServiceUnavailable, std::move(message));
    // Nothing answered.
    made.code = 0;
    return made;
}

std::string BackendError::GenerateErrorReport(std::string_view api) const {
    std::string report = "/Client/" + std::string(api) + ": " + error + " (" + std::to_string(errorCode) + ")";
    if (!errorMessage.empty()) report += ": " + errorMessage;
    // Details name request fields; those that would carry a secret are left out.
    if (const std::string details = LogText(errorDetails); details != "null" && details != "{}")
        report += " " + details;
    // Messages and details may hold line breaks. Each one becomes a space, so that the report
    // stays a single log line; "\r\n" leaves two spaces.
    for (char& c : report) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return report;
}

}  // namespace Platform::Backend
