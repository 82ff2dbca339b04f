/*
 * Turns each message or exception into one entry and gives it to the registered handlers in turn,
 * on the calling thread. The handler list is shared by the whole process behind one mutex, which
 * is held only while the list is changed or copied. LogCapture guards its own entries with a
 * separate mutex.
 */
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Exception.h"

namespace Platform {

namespace {

struct LogHandlers {
    std::mutex mutex;
    std::shared_ptr<ILogHandler> stderrHandler = std::make_shared<StderrLogHandler>();
    bool stderrEnabled = true;
    std::vector<std::shared_ptr<ILogHandler>> handlers;

    // Copies the list so that handlers run without the lock, which isn't recursive. The shared
    // pointers keep a handler alive if it is removed meanwhile, so it may still get an entry after
    // RemoveHandler returns.
    std::vector<std::shared_ptr<ILogHandler>> Snapshot() {
        std::lock_guard lock(mutex);
        std::vector<std::shared_ptr<ILogHandler>> all;
        all.reserve(handlers.size() + 1);
        if (stderrEnabled) all.push_back(stderrHandler);
        all.insert(all.end(), handlers.begin(), handlers.end());
        return all;
    }
};

// Built on first use, so logging also works while other static objects are being initialised.
LogHandlers& Handlers() {
    static LogHandlers handlers;
    return handlers;
}

}  // namespace

std::string_view LogTypeName(LogType type) noexcept {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enumerators.
    return "Log";
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::LogException(const std::exception_ptr& error) { Write(LogType::Exception, Describe(error).ToString()); }

void Debug::LogException(const std::exception& error) {
    // Only our own exceptions can name their type; a std::runtime_error("x") is logged as
    // "Exception: x".
    if (const auto* ours = dynamic_cast<const Exception*>(&error)) {
        Write(LogType::Exception, ours->ToString());
    } else {
        Write(LogType::Exception, std::string("Exception: ") + error.what());
    }
}

void Debug::Write(LogType type, std::string_view message) {
    const LogEntry entry{type, std::string(message)};
    for (const auto& handler : Handlers().Snapshot()) handler->Write(entry);
}

void Debug::AddHandler(std::shared_ptr<ILogHandler> handler) {
    auto& all = Handlers();
    std::lock_guard lock(all.mutex);
    all.handlers.push_back(std::move(handler));
}

void Debug::RemoveHandler(const std::shared_ptr<ILogHandler>& handler) {
    auto& all = Handlers();
    std::lock_guard lock(all.mutex);
    // Compares pointers and drops every registration of the handler, even if it was added twice.
    // The standard-error handler isn't in this list; SetStderrEnabled controls it.
    std::erase(all.handlers, handler);
}

void Debug::SetStderrEnabled(bool enabled) {
    auto& all = Handlers();
    std::lock_guard lock(all.mutex);
    all.stderrEnabled = enabled;
}

void StderrLogHandler::Write(const LogEntry& entry) {
    std::string line;
    // Exception texts already start with a type name, so they get no mark; a warning "low" becomes
    // "Warning: low".
    if (entry.type == LogType::Warning || entry.type == LogType::Error) {
        line += LogTypeName(entry.type);
        line += ": ";
    }
    line += entry.message;
    line += '\n';
    // The line goes out in one call, newline included, so that lines from several threads don't
    // mix.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void LogCapture::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, made before the lock is released, so later writes don't disturb the reader.
    return entries_;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> messages;
    for (const auto& entry : entries_) {
        if (entry.type == type) messages.push_back(entry.message);
    }
    return messages;
}

bool LogCapture::Contains(LogType type, std::string_view message) const {
    std::lock_guard lock(mutex_);
    // Matches the whole text, not a part of it.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.type == type && e.message == message; });
}

std::size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.type == type; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Platform
