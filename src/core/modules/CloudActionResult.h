#pragma once

// The outcomes of the cloud login's requests. Their names make localization keys ("#" + name).

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace OrvaneFramework {

// The device login and the Facebook login produce Success, AccountNotFound, UnknownError and Timeout.
enum class CloudActionResult : std::int32_t {
    Success = 0,
    AccountNotFound = 1,
    ServiceUnavailable = 2,
    UnknownError = 3,
    Timeout = 4,
    NewAccountCreated = 5,
};
BOOST_DESCRIBE_ENUM(CloudActionResult, Success, AccountNotFound, ServiceUnavailable, UnknownError, Timeout,
                    NewAccountCreated)

// SetDisplayName produces Success and UnknownError.
enum class SetDisplayNameResult : std::int32_t {
    Success = 0,
    InvalidName = 1,
    UnknownError = 2,
    Timeout = 3,
};
BOOST_DESCRIBE_ENUM(SetDisplayNameResult, Success, InvalidName, UnknownError, Timeout)

}  // namespace OrvaneFramework
