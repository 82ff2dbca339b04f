/*
 * Takes events to whichever sink is installed for the process. The file sink stamps an event on
 * the sender's thread and queues it under mutex_; a task on writer_ then takes the whole queue,
 * turns it into JSON lines and appends them. A failed open or write is logged there and does not
 * reach the sender. The recording sink keeps its events in a vector instead, and readers get
 * copies.
 */
#include "platform/analytics/Events.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/json/Json.h"

namespace Platform::Analytics {

namespace {

// The batch has already left the queue when its lines are made, so an exception escaping from here
// would lose all of it.
std::string TimeText(std::int64_t unixMilliseconds) {
    try {
        return DateTime::FromUnixMilliseconds(unixMilliseconds).ToString("o");
    } catch (const ArgumentOutOfRangeException&) {
        // A clock outside the calendar still leaves a line that says when.
        return std::to_string(unixMilliseconds);
    }
}

AnalyticsEvent MakeEvent(const Clock& clock, std::string_view sdk, std::string_view name, Parameters parameters) {
    return AnalyticsEvent{clock ? clock() : 0, std::string(sdk), std::string(name), std::move(parameters)};
}

std::atomic<std::shared_ptr<IEventSink>>& Current() {
    static std::atomic<std::shared_ptr<IEventSink>> sink;
    return sink;
}

}  // namespace

std::string ToJsonLine(const AnalyticsEvent& event) {
    boost::json::object parameters;
    for (const auto& [key, value] : event.parameters) {
        if (parameters.contains(key)) continue;
        if (value)
            parameters.emplace(key, *value);
        else
            parameters.emplace(key, nullptr);
    }
    boost::json::object line;
    line.emplace("time", TimeText(event.time));
    line.emplace("sdk", event.sdk);
    line.emplace("name", event.name);
    line.emplace("parameters", std::move(parameters));
    return Json::ToJson(boost::json::value(std::move(line)));
}

EventsFile::EventsFile(EventsFileOptions options)
    : options_(std::move(options)), writer_([this](const std::exception_ptr& error) {
          // Handles exceptions that escape from a task; failures of open and write go through Fail
          // instead.
          const std::string line = "Analytics events were not written: " + Describe(error).ToString();
          if (options_.logError)
              options_.logError(line);
          else
              Debug::LogError(line);
      }) {
    if (!options_.clock) {
        options_.clock = [clock = SystemDeviceClock()] { return clock.UnixMilliseconds(); };
    }
}

EventsFile::~EventsFile() {
    // Afterwards no task is left that uses file_, so this thread may close it.
    writer_.Drain();
    if (file_ >= 0) ::close(file_);
}

void EventsFile::Send(std::string_view sdk, std::string_view name, Parameters parameters) {
    AnalyticsEvent event = MakeEvent(options_.clock, sdk, name, std::move(parameters));
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        // Only a send that finds the queue empty posts a task: if A, B and C arrive before the
        // writer runs, A posts and one batch takes all three. This check and the swap in
        // WritePending share the mutex, so no event is left without a task.
        first = pending_.empty();
        pending_.push_back(std::move(event));
    }
    // One write per batch: events sent while the writer is busy join the batch already posted.
    if (first) writer_.Post([this] { WritePending(); });
}

void EventsFile::Flush() { writer_.Drain(); }

void EventsFile::WritePending() {
    std::vector<AnalyticsEvent> batch;
    {
        std::lock_guard lock(mutex_);
        // The lock covers just the swap, so senders do not wait for the formatting or the disk.
        batch.swap(pending_);
    }
    std::string text;
    for (const AnalyticsEvent& event : batch) {
        text += ToJsonLine(event);
        text += '\n';
    }
    if (text.empty() || !Open()) return;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(file_, text.data() + written, text.size() - written);
        // Interrupted before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, hence EIO; retrying it could loop forever.
        if (n <= 0) {
            Fail("cannot be written", n < 0 ? errno : EIO);
            // The next batch opens the file again, which may have come back (a full disk cleared).
            ::close(file_);
            file_ = -1;
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    // Cleared after a full write, not after a successful open, so a disk that stays full is logged
    // once although the file opens each time.
    failing_ = false;
}

bool EventsFile::Open() {
    if (file_ >= 0) return true;
    std::error_code error;
    // The error is ignored because the open below fails and reports it if the folder is still
    // missing.
    if (options_.path.has_parent_path()) std::filesystem::create_directories(options_.path.parent_path(), error);
    file_ = ::open(options_.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file_ < 0) {
        Fail("cannot be opened", errno);
        return false;
    }
    return true;
}

void EventsFile::Fail(std::string_view what, int error) {
    // One line per run of failures, not one per batch.
    if (failing_) return;
    failing_ = true;
    const std::string line = "The analytics events file " + options_.path.string() + " " + std::string(what) + ": " +
                             std::strerror(error) + "; its events are dropped";
    if (options_.logError)
        options_.logError(line);
    else
        Debug::LogError(line);
}

RecordingEventSink::RecordingEventSink(Clock clock) : clock_(std::move(clock)) {}

void RecordingEventSink::Send(std::string_view sdk, std::string_view name, Parameters parameters) {
    AnalyticsEvent event = MakeEvent(clock_, sdk, name, std::move(parameters));
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<AnalyticsEvent> RecordingEventSink::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<AnalyticsEvent> RecordingEventSink::EventsOf(std::string_view sdk) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> found;
    for (const AnalyticsEvent& event : events_) {
        if (event.sdk == sdk) found.push_back(event);
    }
    return found;
}

void RecordingEventSink::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

std::shared_ptr<IEventSink> Events::Sink() {
    auto& current = Current();
    std::shared_ptr<IEventSink> sink = current.load();
    // If another thread installs a sink first, the failed exchange loads it into `sink` and `made`
    // is dropped, so both threads use the same one.
    while (!sink) {
        auto made = std::make_shared<RecordingEventSink>();
        if (current.compare_exchange_strong(sink, made)) return made;
    }
    return sink;
}

void Events::SetSink(std::shared_ptr<IEventSink> sink) { Current().store(std::move(sink)); }

// The shared pointer from Sink lasts until the call returns, so a SetSink in the meantime cannot
// destroy the sink in use.
void Events::Send(std::string_view sdk, std::string_view name, Parameters parameters) {
    Sink()->Send(sdk, name, std::move(parameters));
}

}  // namespace Platform::Analytics
