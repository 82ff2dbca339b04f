/*
 * Declares the abstract sink for log output, with a separate operation per severity so that each
 * implementation decides what to do with it.
 */
#pragma once

#include <exception>
#include <string_view>

namespace OrvaneFramework {

// The application's log sink.
class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void Log(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogException(const std::exception_ptr& exception) = 0;
};

}  // namespace OrvaneFramework
