/*
 * Checks the wallet that GetWallet answers with: how the settings give a new player's balance and
 * country, and that a balance changes only through calls that succeed. The fixture adds a paying
 * function of its own to the server's table, because the tests need a call that writes credits and
 * can then fail. The last test looks at the function table itself, without a backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ServerTest.h"
#include "platform/backend/LocalBackend.h"
#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"

namespace TowerServer {
namespace {

namespace fs = std::filesystem;
using namespace Platform::Backend;

class GetWalletTest : public Testing::ServerTest {
protected:
    // The server's functions, with the settings, and logged in as one player.
    void Open(boost::json::object settings) {
        CloudFunctionTable extra;
        // Pays what it is asked, then fails when asked to: its payment must not stay.
        extra.functions["TestPay"] = [](const boost::json::value& args,
                                        CloudFunctionContext& call) -> boost::json::value {
            // The new balance is written before the failure below, so a refused call has a change
            // to undo. An UPDATE adds no row: the player's credits row must exist by then.
            call.db().Run("UPDATE credits SET balance = ?1 WHERE player_id = ?2",
                          Credits::Balance(call) + args.at("amount").as_int64(), call.account().playFabId);
            if (args.as_object().contains("fail")) throw ScriptError("refused");
            return nullptr;
        };
        ServerTest::Open(std::move(settings), std::move(extra));
    }
    std::string Wallet() { return Platform::Json::ToJson(Execute("GetWallet", boost::json::object{}).FunctionResult); }
};

TEST_F(GetWalletTest, ANewPlayerStartsWithTheConfiguredBalance) {
    // A value of the wrong type counts as not set, a negative balance becomes 0, and one above the
    // 32-bit range is cut to 2147483647.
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
        // The starting balance is given once per player, so each case needs an empty folder;
        // otherwise the player of the case before would keep the old balance.
        fs::remove_all(folder);
        Open(c.settings);
        EXPECT_EQ(Wallet(), c.wallet) << Platform::Json::ToJson(boost::json::value(c.settings));
    }
}

TEST_F(GetWalletTest, TheBalanceMovesOnlyWithACommittedCallAndIsKept) {
    Open({{"startingCredits", 100}});
    EXPECT_EQ(Wallet(), R"({"rubyCredits":100,"country":null})");
    Execute("TestPay", {{"amount", 20}});
    // The 500 are written and then taken back with the failed call, so the wallet below holds 100
    // + 20.
    EXPECT_TRUE(Execute("TestPay", {{"amount", 500}, {"fail", true}}).Error);
    EXPECT_EQ(Wallet(), R"({"rubyCredits":120,"country":null})");
    // The starting balance is given once: a later setting changes nothing for this player.
    Open({{"startingCredits", 999}});
    EXPECT_EQ(Wallet(), R"({"rubyCredits":120,"country":null})");
}

TEST(CloudFunctionsTest, TheTableHoldsEveryRegisteredFunctionAndTable) {
    const CloudFunctionTable table = CloudFunctions::Table();
    EXPECT_EQ(table.functions.count("GetWallet"), 1u);
    // Registered at static initialisation, in an order of the linker's.
    EXPECT_TRUE(std::ranges::any_of(table.schema, [](const std::string& sql) {
        return sql.find("CREATE TABLE IF NOT EXISTS credits") != std::string::npos;
    }));
}

}  // namespace
}  // namespace TowerServer
