/*
 * Two ILogger implementations: one turns each call into a prefixed string that a test can search,
 * the other ignores it. The recording one takes no lock, so calls and reads must not overlap
 * between threads.
 */
#pragma once

// Application loggers for tests and benchmarks.

#include "core/app/ILogger.h"
#include "platform/base/Exception.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// Keeps every line as "Level: text"; exceptions as "Exception: message".
class RecordingLogger : public OrvaneFramework::ILogger {
public:
    std::vector<std::string> lines;
    void Log(std::string_view message) override { lines.push_back("Log: " + std::string(message)); }
    void LogError(std::string_view message) override { lines.push_back("Error: " + std::string(message)); }
    void LogWarning(std::string_view message) override { lines.push_back("Warning: " + std::string(message)); }
    void LogException(const std::exception_ptr& exception) override {
        // Only the message is kept, so exceptions of different types with the same message give
        // equal lines.
        lines.push_back("Exception: " + Platform::Describe(exception).message);
    }
    // Matches a whole line, prefix included: after LogError("full"), "Error: full" is found and
    // "full" is not.
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// Drops every line.
class SilentLogger : public OrvaneFramework::ILogger {
public:
    void Log(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogException(const std::exception_ptr&) override {}
};

}  // namespace TestSupport
