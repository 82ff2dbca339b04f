#include "ServerTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace TowerServer {
namespace {

namespace fs = std::filesystem;
using namespace Platform::Backend;

class GetWalletTest : public Testing::ServerTest {};

TEST_F(GetWalletTest, ANewPlayerStartsWithTheConfiguredBalance) {
    const struct {
        boost::json::object settings;
        std::string wallet;
    } cases[] = {
        {{{"startingCredits", 250}, {"country", "DE"}}, R"({"rubyCredits":250,"country":"DE"})"},
        {{}, R"({"rubyCredits":0,"country":null})"},
        {{{"startingCredits", "many"}, {"country", 7}}, R"({"rubyCredits":0,"country":null})"},
        {{{"startingCredits", -5}}, R"({"rubyCredits":0,"country":null})"},
        {{{"startingCredits", 9000000000LL}}, R"({"rubyCredits":2147483647,"country":null})"},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder);
        Open(c.settings);
        EXPECT_EQ(Wallet(), c.wallet) << Platform::Json::ToJson(boost::json::value(c.settings));
    }
}

TEST_F(GetWalletTest, TheBalanceMovesOnlyWithACommittedCallAndIsKept) {
    Open({{"startingCredits", 100}});
    EXPECT_EQ(Wallet(), R"({"rubyCredits":100,"country":null})");
    Execute("TestPay", {{"amount", 20}});
    EXPECT_TRUE(Execute("TestPay", {{"amount", 500}, {"fail", true}}).Error);
    EXPECT_EQ(Wallet(), R"({"rubyCredits":120,"country":null})");
    // The starting balance is given once: a later setting changes nothing for this player.
    Open({{"startingCredits", 999}});
    EXPECT_EQ(Wallet(), R"({"rubyCredits":120,"country":null})");
}

TEST(CloudFunctionsTest, TheTableHoldsEveryRegisteredFunctionAndTable) {
    const CloudFunctionTable table = CloudFunctions::Table();
    EXPECT_EQ(table.functions.count("GetWallet"), 1u);
    ASSERT_FALSE(table.schema.empty());
    EXPECT_NE(table.schema[0].find("credits"), std::string::npos);
}

}  // namespace
}  // namespace TowerServer
