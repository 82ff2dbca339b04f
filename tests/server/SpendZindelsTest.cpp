/*
 * Checks that SpendZindels takes an amount only when the balance covers it, and that the new
 * balance outlives the backend object. The fixture leaves Open to the tests, since each passes its
 * own starting credits. Spend and Wallet give JSON text, so answers are compared whole.
 */
#include "ServerTest.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/Json.h"

namespace TowerServer {
namespace {

using namespace Platform::Backend;

class SpendZindelsTest : public Testing::ServerTest {
protected:
    std::string Spend(boost::json::value args) {
        return Platform::Json::ToJson(Execute("SpendZindels", std::move(args)).FunctionResult);
    }
    std::string Wallet() { return Platform::Json::ToJson(Execute("GetWallet", boost::json::object{}).FunctionResult); }
};

TEST_F(SpendZindelsTest, SpendsWhatTheBalanceCoversAndRefusesTheRest) {
    Open({{"startingCredits", 100}, {"country", "US"}});
    // The cases share one wallet and depend on their order: 100 - 30 = 70, 70 - 20 = 50, the
    // refusals leave 50, and the last 50 brings it to 0. A null request is sent without a
    // parameter and is refused for its amount, not its form.
    const struct {
        boost::json::value request;
        std::string answer;
        int balance;
    } cases[] = {
        // As the facade sends it: the request's JSON text.
        {R"({"amount":30})", R"({"code":200,"wallet":{"rubyCredits":70,"country":"US"}})", 70},
        {boost::json::object{{"amount", 20}}, R"({"code":200,"wallet":{"rubyCredits":50,"country":"US"}})", 50},
        {R"({"amount":51})", R"({"code":400,"error":"Not enough Zindels"})", 50},
        {R"({"amount":0})", R"({"code":400,"error":"Invalid amount"})", 50},
        {R"({"amount":-10})", R"({"code":400,"error":"Invalid amount"})", 50},
        {R"({"amount":"ten"})", R"({"code":400,"error":"Invalid request"})", 50},
        {R"({"amount":)", R"({"code":400,"error":"Invalid request"})", 50},
        {R"({"amount":9000000000000})", R"({"code":400,"error":"Not enough Zindels"})", 50},
        {nullptr, R"({"code":400,"error":"Invalid amount"})", 50},
        {R"({"amount":50})", R"({"code":200,"wallet":{"rubyCredits":0,"country":"US"}})", 0},
        {R"({"amount":1})", R"({"code":400,"error":"Not enough Zindels"})", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Spend(c.request), c.answer) << Platform::Json::ToJson(c.request);
        // Read after every case, so a refusal that still took credits fails at its own request.
        EXPECT_EQ(Wallet(), R"({"rubyCredits":)" + std::to_string(c.balance) + R"(,"country":"US"})")
            << Platform::Json::ToJson(c.request);
    }
}

TEST_F(SpendZindelsTest, WhatIsSpentStaysSpent) {
    Open({{"startingCredits", 100}});
    Spend(R"({"amount":40})");
    // Builds a new backend on the same database file. The starting credits are given again but
    // must not refill the wallet: 100 - 40 = 60.
    Open({{"startingCredits", 100}});
    EXPECT_EQ(Wallet(), R"({"rubyCredits":60,"country":null})");
}

}  // namespace
}  // namespace TowerServer
