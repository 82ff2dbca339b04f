#pragma once

// The engine log. Every line of the system that "goes to the engine log" goes through Debug: information, warning,
// error and exception entries, each kept with its text exactly as given (rich-text tags included). The log needs
// no engine instance and may be written from any thread; handlers run on the writing thread, outside the log's
// lock, so a handler may itself log.
//
// By default the entries go to standard error. Tests add a LogCapture and read what was written.

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
};

// "Log", "Warning", "Error", "Exception".
std::string_view LogTypeName(LogType type) noexcept;

class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // The entry's text is the error's type name and message: "InvalidOperationException: text".
    static void LogException(const std::exception_ptr& error);
    static void LogException(const std::exception& error);
    static void Write(LogType type, std::string_view message);

    // Handlers receive entries in the order they were added. The standard-error handler is the first one and can
    // be switched off (the test fixture leaves it on, so a failing test shows its log).
    static void AddHandler(std::shared_ptr<ILogHandler> handler);
    static void RemoveHandler(const std::shared_ptr<ILogHandler>& handler);
    static void SetStderrEnabled(bool enabled);
};

// Writes one line per entry to standard error; warnings and errors are marked, exceptions carry their type.
class StderrLogHandler final : public ILogHandler {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry for tests to read. Thread-safe.
class LogCapture final : public ILogHandler {
public:
    void Write(const LogEntry& entry) override;

    std::vector<LogEntry> Entries() const;
    // The texts of the entries of one type, in order.
    std::vector<std::string> Messages(LogType type) const;
    bool Contains(LogType type, std::string_view message) const;
    std::size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace Platform
