/*
 * Compares two loggers by sending the same four calls through ILogger and reading back what
 * reached the engine log. Both tests go through WriteAll and then Written, so they differ only in
 * the logger and the expected entries.
 */
#include "core/app/EngineLogger.h"

#include "support/HeadlessEngine.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::LogEntry;
using Platform::LogType;

class EngineLoggerTest : public Platform::Testing::EngineTest {
protected:
    static void WriteAll(ILogger& logger) {
        logger.Log("info");
        logger.LogError("error");
        logger.LogWarning("warning");
        logger.LogException(Platform::MakeError<Platform::FileNotFoundException>("missing"));
    }
    // Keeps the entries in log order, so one comparison covers level, text and sequence, and an
    // extra entry fails it as well.
    std::vector<std::pair<LogType, std::string>> Written() {
        std::vector<std::pair<LogType, std::string>> out;
        for (const auto& e : log().Entries()) out.emplace_back(e.type, e.message);
        return out;
    }
};

TEST_F(EngineLoggerTest, EachOperationWritesAtItsLevel) {
    EngineLogger logger;
    WriteAll(logger);
    EXPECT_EQ(Written(), (std::vector<std::pair<LogType, std::string>>{
                             {LogType::Log, "info"},
                             {LogType::Error, "error"},
                             {LogType::Warning, "warning"},
                             {LogType::Exception, "FileNotFoundException: missing"},
                         }));
}

// Three of the four calls still come through, in their order; only the entry between the error and
// the exception is gone.
TEST_F(EngineLoggerTest, TheDummyLoggerDropsWarnings) {
    DummyLogger logger;
    WriteAll(logger);
    EXPECT_EQ(Written(), (std::vector<std::pair<LogType, std::string>>{
                             {LogType::Log, "info"},
                             {LogType::Error, "error"},
                             {LogType::Exception, "FileNotFoundException: missing"},
                         }));
}

}  // namespace
