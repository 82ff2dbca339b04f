/*
 * Checks that ReportRewardedAdRequest adds a row to rewarded_ad_requests for an accepted report,
 * even one equal to the last, and adds none when it refuses a report or fails. The fixture puts a
 * function of its own, TestReports, beside the server's functions, so the test can read the table
 * through the same backend it reports to.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServerTest.h"
#include "platform/json/Json.h"

namespace TowerServer {
namespace {

using namespace Platform::Backend;

class ReportRewardedAdRequestTest : public Testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        CloudFunctionTable extra;
        // The reports kept for the player: how many, and their requests in all.
        extra.functions["TestReports"] = [](const boost::json::value&,
                                            CloudFunctionContext& call) -> boost::json::value {
            const auto& player = call.account().playFabId;
            // SQL's sum over no rows is NULL where count gives 0, hence the fallback to 0.
            return {{"reports", call.db()
                                    .QueryValue<std::int64_t>(
                                        "SELECT count(*) FROM rewarded_ad_requests WHERE player_id = ?1", player)
                                    .value_or(0)},
                    {"requests", call.db()
                                     .QueryValue<std::int64_t>(
                                         "SELECT sum(requests) FROM rewarded_ad_requests WHERE player_id = ?1", player)
                                     .value_or(0)}};
        };
        // Open builds the backend from this table and logs the player in, so TestReports has to be
        // in it by now.
        Open({}, std::move(extra));
    }
    std::string Report(boost::json::object args) {
        return Platform::Json::ToJson(Execute("ReportRewardedAdRequest", std::move(args)).FunctionResult);
    }
    std::string Kept() { return Platform::Json::ToJson(Execute("TestReports").FunctionResult); }
};

TEST_F(ReportRewardedAdRequestTest, EveryReportIsKeptAndCountsBelowZeroAreRefused) {
    const boost::json::object report{{"requests", 4},     {"timeout10Sec", 2}, {"timeout20Sec", 1},
                                     {"timeout30Sec", 0}, {"timeout60Sec", 0}, {"buildNumber", 1}};
    EXPECT_EQ(Report(report), R"({"code":200})");
    EXPECT_EQ(Report(report), R"({"code":200})");
    // Two rows and 4 + 4 requests: the second report was not taken for a repeat.
    EXPECT_EQ(Kept(), R"({"reports":2,"requests":8})");

    // The other fields stay valid, so only this count can cause the refusal.
    boost::json::object negative = report;
    negative["timeout20Sec"] = -1;
    EXPECT_EQ(Report(negative), R"({"code":400,"error":"Counts cannot be negative"})");
    // A count of another type fails the call.
    boost::json::object text = report;
    text["requests"] = "four";
    EXPECT_TRUE(Execute("ReportRewardedAdRequest", text).Error);
    EXPECT_EQ(Kept(), R"({"reports":2,"requests":8})");
}

}  // namespace
}  // namespace TowerServer
