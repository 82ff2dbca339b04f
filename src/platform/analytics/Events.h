#pragma once

// Where the analytics SDKs' stand-ins send their events instead of to a service. The events file appends each
// event as one JSON line to analytics.jsonl in the data folder:
//
//     {"time":"2024-01-01T00:00:00.0000000Z","sdk":"AppsFlyer","name":"af_ad_view","parameters":{"af_currency":"USD"}}
//
// It writes on a thread of its own, so that sending never waits for the disk; a crash loses at most the events
// not written yet. Unit tests install a recording sink instead and read what was sent.
//
// Sending is safe from any thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/SerialWorker.h"

namespace Platform::Analytics {

// A parameter's text; none for a value given as null.
using ParameterValue = std::optional<std::string>;
// In the order the SDK was given them.
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

struct AnalyticsEvent {
    // Unix milliseconds when it was sent.
    std::int64_t time = 0;
    std::string sdk;
    std::string name;
    Parameters parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

// The event's line, without the line feed. A key given twice appears once, with its first value; bytes that are
// not UTF-8 become U+FFFD, so that every line reads back as JSON.
std::string ToJsonLine(const AnalyticsEvent& event);

// Unix milliseconds.
using Clock = std::function<std::int64_t()>;

class IEventSink {
public:
    virtual ~IEventSink() = default;
    // Stamps the event with the sink's clock and keeps it.
    virtual void Send(std::string_view sdk, std::string_view name, Parameters parameters) = 0;
};

struct EventsFileOptions {
    // The file; its folder is made when missing.
    std::filesystem::path path{};
    // Empty: the system's device clock.
    Clock clock{};
    // Receives the line about a write that failed, on the writer's thread; empty: the engine log's errors.
    std::function<void(std::string_view)> logError{};
};

class EventsFile final : public IEventSink {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit EventsFile(EventsFileOptions options);
    // Writes what was sent before it, then closes the file.
    ~EventsFile() override;

    void Send(std::string_view sdk, std::string_view name, Parameters parameters) override;
    // Waits until every event sent before it is in the file (or has failed to get there).
    void Flush();

    const std::filesystem::path& path() const noexcept { return options_.path; }

private:
    void WritePending();
    bool Open();
    void Fail(std::string_view what, int error);

    EventsFileOptions options_;
    std::mutex mutex_;
    std::vector<AnalyticsEvent> pending_;
    // Touched by the writer's thread only.
    int file_ = -1;
    bool failing_ = false;
    // Last, so that it stops before what its tasks use goes.
    SerialWorker writer_;
};

// Keeps the events in memory, for tests to read.
class RecordingEventSink final : public IEventSink {
public:
    // Empty: every event has the time 0.
    explicit RecordingEventSink(Clock clock = {});

    void Send(std::string_view sdk, std::string_view name, Parameters parameters) override;
    std::vector<AnalyticsEvent> Events() const;
    // The events of one SDK, in order.
    std::vector<AnalyticsEvent> EventsOf(std::string_view sdk) const;
    void Clear();

private:
    Clock clock_;
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

// The process's sink.
class Events {
public:
    // The sink installed last, else a recording one made on first use.
    static std::shared_ptr<IEventSink> Sink();
    // Null goes back to a new default one.
    static void SetSink(std::shared_ptr<IEventSink> sink);
    static void Send(std::string_view sdk, std::string_view name, Parameters parameters = {});
};

}  // namespace Platform::Analytics
