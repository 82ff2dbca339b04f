/*
 * Checks that analytics events end up as JSON lines in a file, and that the two SDK classes pass
 * their events to the process-wide sink. The file tests send events through an EventsFile with a
 * fixed clock, then flush or destroy it before reading the lines back. That order matters, as an
 * event is only sure to be in the file after one of the two. The last test swaps in a recording
 * sink and a log capture, and has to put the global state back at its end.
 */
#include "platform/analytics/Events.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/json/value.hpp>

#include "platform/analytics/AppMetrica.h"
#include "platform/analytics/AppsFlyer.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace Platform::Analytics {
namespace {

// 2024-01-01 00:00:00.250 UTC.
constexpr std::int64_t kNow = 1'704'067'200'250;

class EventsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep runs side by side out of each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("tower-analytics-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(folder);
        // The "data" folder is not created here, so writing the file has to create it.
        file = folder / "data" / EventsFile::kFileName;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // An empty path stands for the fixture's own file. The clock is fixed so that whole lines can
    // be compared, and error lines are collected for the tests to count.
    std::unique_ptr<EventsFile> Open(std::filesystem::path path = {}) {
        return std::make_unique<EventsFile>(
            EventsFileOptions{.path = path.empty() ? file : path,
                              .clock = [] { return kNow; },
                              .logError = [this](std::string_view line) { errors.emplace_back(line); }});
    }

    std::vector<std::string> Lines() const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    std::vector<std::string> errors;
};

TEST_F(EventsFileTest, EachEventIsOneJsonLineThatReadsBack) {
    auto events = Open();
    events->Send("AppsFlyer", "af_ad_view",
                 {{"af_adrev_ad_type", "fortune_wheel"}, {"af_currency", "USD"}, {"af_revenue", "0.01"}});
    // A repeated parameter keeps its first value, so "a" is written as 1, and a parameter without
    // a value becomes null.
    events->Send("AppsFlyer", "custom", {{"a", "1"}, {"a", "2"}, {"b", std::nullopt}});
    // The line break must be escaped, or the event would take up two lines. The byte 0xff is not
    // valid UTF-8 and is read back as the replacement character, EF BF BD.
    events->Send("AppMetrica", "two\nlines \"quoted\" \xff", {});
    events->Flush();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":"2024-01-01T00:00:00.2500000Z","sdk":"AppsFlyer","name":"af_ad_view","parameters":)"
                        R"({"af_adrev_ad_type":"fortune_wheel","af_currency":"USD","af_revenue":"0.01"}})");
    EXPECT_EQ(lines[1], R"({"time":"2024-01-01T00:00:00.2500000Z","sdk":"AppsFlyer","name":"custom",)"
                        R"("parameters":{"a":"1","b":null}})");
    const auto third = Json::Parse(lines[2]);
    EXPECT_EQ(third.at("name").as_string(), "two\nlines \"quoted\" \xEF\xBF\xBD");
    EXPECT_TRUE(third.at("parameters").as_object().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(EventsFileTest, ARunAppendsToTheLinesOfEarlierRuns) {
    // The temporary is destroyed at the end of this statement, so its line is in the file before
    // the second run opens it.
    Open()->Send("AppMetrica", "first", {});
    // The destructor writes what was sent before it.
    auto second = Open();
    second->Send("AppMetrica", "second", {});
    second.reset();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::Parse(lines[0]).at("name").as_string(), "first");
    EXPECT_EQ(Json::Parse(lines[1]).at("name").as_string(), "second");
}

TEST_F(EventsFileTest, EventsSentFromManyThreadsAreWholeLines) {
    auto events = Open();
    constexpr int kThreads = 6;
    constexpr int kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it, while the
        // events object is shared by reference.
        threads.emplace_back([&events, t] {
            for (int i = 0; i < kEach; ++i) {
                events->Send("AppMetrica", "e", {{"thread", std::to_string(t)}, {"i", std::to_string(i)}});
            }
        });
    }
    // All sends have returned before the flush, so it covers all 1200 events.
    for (auto& thread : threads) thread.join();
    events->Flush();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
    // The next number expected from each thread. Lines of different threads may mix freely, but
    // those of one thread must count 0, 1, 2 and so on up to 199.
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        const auto parameters = Json::Parse(line).at("parameters").as_object();
        const int t = std::stoi(std::string(parameters.at("thread").as_string()));
        // Each thread's events keep their order.
        EXPECT_EQ(std::stoi(std::string(parameters.at("i").as_string())), next[t]++);
    }
}

TEST_F(EventsFileTest, AFileThatCannotBeOpenedLosesItsEventsWithOneErrorLine) {
    std::filesystem::create_directories(file);  // a folder where the file should be
    auto events = Open();
    events->Send("AppMetrica", "a", {});
    events->Flush();
    // A second failure, which must not add a second error line.
    events->Send("AppMetrica", "b", {});
    events->Flush();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be opened"), std::string::npos) << errors[0];

    // Once the file can be made, the events that follow are written.
    std::filesystem::remove(file);
    // The same object recovers without being opened again. Events "a" and "b" are lost and not
    // kept for later, so "c" is the only line.
    events->Send("AppMetrica", "c", {});
    events->Flush();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Json::Parse(lines[0]).at("name").as_string(), "c");
}

TEST(AnalyticsSdksTest, TheSdksSendToTheProcessSinkAndTheDeveloperKeyStaysOutOfItAndTheLog) {
    auto capture = std::make_shared<LogCapture>();
    Debug::AddHandler(capture);
    auto sink = std::make_shared<RecordingEventSink>();
    // Replaces the sink for the whole process, which is why the end of the test has to undo it.
    Events::SetSink(sink);

    AppsFlyer::Init("dev-key-of-the-test", "");
    AppsFlyer::Start();
    AppsFlyer::SendEvent("interstitial_watched", {{"af_currency", "USD"}, {"af_revenue", "0.006"}});
    AppMetrica::ReportEvent("interstitial_watched");

    EXPECT_TRUE(AppsFlyer::Started());
    EXPECT_EQ(AppsFlyer::DevKey(), "dev-key-of-the-test");
    const auto events = sink->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(
        events[0],
        (AnalyticsEvent{0, "AppsFlyer", "interstitial_watched", {{"af_currency", "USD"}, {"af_revenue", "0.006"}}}));
    EXPECT_EQ(events[1], (AnalyticsEvent{0, "AppMetrica", "interstitial_watched", {}}));
    // Searching for the start of the key also finds a shortened one. The events and the log are
    // both searched, since the key could get out through either.
    for (const auto& event : events) EXPECT_EQ(ToJsonLine(event).find("dev-key"), std::string::npos);
    for (const auto& entry : capture->Entries()) EXPECT_EQ(entry.message.find("dev-key"), std::string::npos);

    // Without a key it still starts, and says so.
    AppsFlyer::Reset();
    AppsFlyer::Start();
    EXPECT_TRUE(capture->Contains(LogType::Warning, "AppsFlyer started without a developer key"));

    AppsFlyer::Reset();
    Events::SetSink(nullptr);
    Debug::RemoveHandler(capture);
    // The local pointer still holds the old sink, so a new sink cannot have the same address by
    // chance.
    EXPECT_NE(Events::Sink(), sink);
}

}  // namespace
}  // namespace Platform::Analytics
