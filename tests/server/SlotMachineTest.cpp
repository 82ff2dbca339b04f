/*
 * Checks RollSlotMachine against slot tables the tests write themselves, so that a roll is either
 * certain or falls on known multipliers. Slots has to come before the first Open, because it also
 * sets the title data folder that Open hands to the backend. A later call rewrites the document
 * for the backend already open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ServerTest.h"
#include "platform/json/Json.h"

namespace TowerServer {
namespace {

class SlotMachineTest : public Testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Open passes the clock on when it creates the backend, so it is set before any test body
        // runs.
        clock = std::make_shared<Platform::FakeDeviceClock>();
    }
    // The text is spliced in as it stands and must be a JSON array.
    void Slots(std::string_view slots) {
        WriteTitleData("LotteryConfig", R"({"slotMachine": {"slots": )" + std::string(slots) + "}}");
    }
    std::string Roll(boost::json::value bet) { return Call("RollSlotMachine", boost::json::object{{"bet", bet}}); }
    std::int64_t Balance() { return Execute("GetWallet").FunctionResult.at("rubyCredits").as_int64(); }
};

TEST_F(SlotMachineTest, TheBetIsTakenAndTheRolledMultipleOfItPaid) {
    Slots(R"([{"chance": 100, "multiplier": 2.5}])");
    Open({{"startingCredits", 10}});
    // 3 times 2.5 is 7.5, paid as 7: 10 - 3 + 7 = 14. The next bet stakes the whole balance: 14 -
    // 14 + 35 = 35.
    EXPECT_EQ(Roll(3), R"({"code":200,"reward":7,"multiplier":2.5,"wallet":{"rubyCredits":14,"country":null}})");
    EXPECT_EQ(Roll(14), R"({"code":200,"reward":35,"multiplier":2.5,"wallet":{"rubyCredits":35,"country":null}})");

    // Past the last slot's chance nothing is paid.
    Slots(R"([{"chance": 0, "multiplier": 2.5}])");
    EXPECT_EQ(Roll(5), R"({"code":200,"reward":0,"multiplier":0,"wallet":{"rubyCredits":30,"country":null}})");
}

TEST_F(SlotMachineTest, BetsItCannotTakeAreRefusedWithTheBalanceUntouched) {
    // Every roll wins double, so a bet taken by mistake would change the balance.
    Slots(R"([{"chance": 100, "multiplier": 2}])");
    Open({{"startingCredits", 10}});
    const struct {
        boost::json::value request;
        std::string answer;
    } cases[] = {
        {boost::json::object{{"bet", 0}}, R"({"code":400,"error":"Invalid bet"})"},
        {boost::json::object{{"bet", -5}}, R"({"code":400,"error":"Invalid bet"})"},
        {boost::json::object{{"bet", 11}}, R"({"code":400,"error":"Not enough Zindels"})"},
        {boost::json::object{{"bet", "ten"}}, R"({"code":400,"error":"Invalid request"})"},
        {boost::json::string("10"), R"({"code":400,"error":"Invalid request"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(Call("RollSlotMachine", c.request), c.answer) << c.answer;
    EXPECT_EQ(Balance(), 10);
}

TEST_F(SlotMachineTest, RollsFallOnTheSlotsByTheirChances) {
    Slots(R"([{"chance": 50, "multiplier": 1}, {"chance": 50, "multiplier": 2}])");
    Open({{"startingCredits", 100}});
    std::set<std::string> multipliers;
    // Each roll pays back at least its bet of 1, so the credits cannot run out. With even chances,
    // 30 rolls miss one of the slots about once in 2^29 runs.
    for (int i = 0; i < 30; ++i) {
        const auto answer = Execute("RollSlotMachine", boost::json::object{{"bet", 1}}).FunctionResult;
        multipliers.insert(Platform::Json::ToJson(answer.at("multiplier")));
    }
    EXPECT_EQ(multipliers, (std::set<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace TowerServer
