// The report functions keep what each report carried for the player who sent it; the advertisement id only as the
// hash the logins keep.

#include <gtest/gtest.h>

#include <string>

#include "ServerTest.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/json/Json.h"

namespace TowerServer {
namespace {

using namespace Platform::Backend;

// Sends reports through the server's functions and reads the stored rows back through TestKept, a
// function added for the test. Each row becomes one line of text, so a whole table can be compared
// with a single string.
class ReportsTest : public Testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        CloudFunctionTable extra;
        // The rows kept for the calling player, as "kind user placement hash build" and "referrer build pemble".
        extra.functions["TestKept"] = [](const boost::json::value&, CloudFunctionContext& call) -> boost::json::value {
            boost::json::array ads;
            // The ifnull calls turn a missing column into "-", which keeps the five parts of the
            // line in place. Ordering by rowid lists the rows as they were inserted, so the
            // expected text can be fixed.
            for (auto& row = call.db().Query(
                     "SELECT kind, ifnull(user_id, '-'), ifnull(placement, '-'), ifnull(advertisement_id_hash, '-'), "
                     "build_number FROM ad_reports WHERE player_id = ?1 ORDER BY rowid",
                     call.account().playFabId);
                 row.Step();) {
                ads.emplace_back(row.Text(0) + " " + row.Text(1) + " " + row.Text(2) + " " + row.Text(3) + " " +
                                 std::to_string(row.Int64(4)));
            }
            boost::json::array referrers;
            for (auto& row = call.db().Query(
                     "SELECT referrer, build_number, pemble_installed FROM install_referrers WHERE player_id = ?1 "
                     "ORDER BY rowid",
                     call.account().playFabId);
                 row.Step();) {
                // The flag is read as an integer, so true shows as 1 at the end of the line.
                referrers.emplace_back(row.Text(0) + " " + std::to_string(row.Int64(1)) + " " +
                                       std::to_string(row.Int64(2)));
            }
            return {{"ads", ads}, {"referrers", referrers}};
        };
        Open({}, std::move(extra));
    }
    // Hides the fixture base's Call and has no default for the arguments. A failed call gives
    // "error: " and its name, so failures and ordinary answers fit the same expected strings.
    std::string Call(const std::string& name, boost::json::value args) {
        const auto result = Execute(name, std::move(args));
        return result.Error ? "error: " + result.Error->Error : Platform::Json::ToJson(result.FunctionResult);
    }
    std::string Kept() { return Platform::Json::ToJson(Execute("TestKept").FunctionResult); }
    // The form the stored hash must have: SHA-256 of the id's bytes alone, in lower-case hex.
    static std::string Sha256(const std::string& text) {
        return Platform::Crypto::ToHexLower(Platform::Crypto::Sha256(Platform::Crypto::AsBytes(text)));
    }
};

TEST_F(ReportsTest, EachReportIsKeptForTheCallerWithTheAdvertisementIdHashed) {
    EXPECT_EQ(Call("ReportRewardedAd", {{"userId", "P1"},
                                        {"placement", "fortune_wheel"},
                                        {"advertisementId", "ad-1"},
                                        {"buildNumber", 7}}),
              "{}");
    // A null advertisement id and a placement that was not sent both end up as "-" in the kept
    // row.
    EXPECT_EQ(Call("ReportInterstitialAd", {{"userId", "P1"}, {"advertisementId", nullptr}, {"buildNumber", 7}}), "{}");
    EXPECT_EQ(Call("ReportInstallReferrer",
                   {{"referrer", "utm_source=partner"}, {"buildNumber", 7}, {"isPembleInstalled", true}}),
              R"({"code":200})");
    const std::string kept = Kept();
    EXPECT_EQ(kept, R"({"ads":["rewarded P1 fortune_wheel )" + Sha256("ad-1") +
                        R"( 7","interstitial P1 - - 7"],"referrers":["utm_source=partner 7 1"]})");
    // A hex hash has no dash, so a match here could only be the id itself.
    EXPECT_EQ(kept.find("ad-1"), std::string::npos);
}

TEST_F(ReportsTest, AReportThatIsNoSuchRecordOrTooLongIsNotKept) {
    // Wrong types, a bare string in place of an object and a placement of 1025 characters fail the
    // call. A referrer of 4097 characters instead gets an ordinary answer with code 400.
    const struct {
        const char* function;
        boost::json::value args;
        const char* answer;
    } cases[] = {
        {"ReportRewardedAd", {{"placement", 5}}, "error: JavascriptException"},
        {"ReportRewardedAd", {{"placement", std::string(1025, 'p')}}, "error: JavascriptException"},
        {"ReportInterstitialAd", "text", "error: JavascriptException"},
        {"ReportInstallReferrer", {{"buildNumber", "seven"}}, "error: JavascriptException"},
        {"ReportInstallReferrer", {{"referrer", std::string(4097, 'r')}},
         R"({"code":400,"error":"Referrer too long"})"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, as two of the cases carry texts of over a thousand.
        SCOPED_TRACE(Platform::Json::ToJson(c.args).substr(0, 40));
        EXPECT_EQ(Call(c.function, c.args), c.answer);
    }
    // Read once after the loop: a row left by any of the cases would show here.
    EXPECT_EQ(Kept(), R"({"ads":[],"referrers":[]})");
}

}  // namespace
}  // namespace TowerServer
