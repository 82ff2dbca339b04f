/*
 * Takes offers of the offer wall through their life: listed, accepted, completed by the passing of
 * time, claimed or deleted, plus the separate reward for an offer-wall action. The fixture writes
 * a catalogue, logs in on a clock that the tests move, and turns answers into short texts of code
 * and error, or code and state. An offer is known by its offer id and title id together.
 * Completion depends on the time since it was accepted, so each test's Advance calls add up and
 * their order matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ServerTest.h"
#include "platform/engine/DeviceClock.h"
#include "platform/json/Json.h"

namespace TowerServer {
namespace {

// In seconds, as the server's timestamps are; the clock itself takes milliseconds.
constexpr std::int64_t kNow = 1'704'067'200;

// An offer done a minute after it is accepted within its hour, one without a limit, one that takes longer than its
// limit, one whose limit in seconds needs more than 32 bits, and a second entry of the first pair.
constexpr const char* kCatalogue = R"({
    "offers": [
        {"title": "Quick", "id": "quick", "titleId": "Q", "hoursLimit": 1, "reward": 10, "iconUrl": "",
         "storeUrl": "https://example.com/quick", "desc": "Play once", "completeAfterSeconds": 60},
        {"title": "Open", "id": "open", "titleId": "O", "hoursLimit": 0, "reward": 5, "completeAfterSeconds": 600},
        {"title": "Slow", "id": "slow", "titleId": "S", "hoursLimit": 1, "reward": 99, "completeAfterSeconds": 7200},
        {"title": "Long", "id": "long", "titleId": "L", "hoursLimit": 2147483647, "reward": 7,
         "completeAfterSeconds": 3000000000},
        {"title": "Quick again", "id": "quick", "titleId": "Q", "hoursLimit": 0, "reward": 1000}
    ],
    "actionReward": 20
})";

// Both ids are needed to name an offer: "quick" with the title id "O" is unknown although each of
// the two occurs in the catalogue.
boost::json::value Request(const char* id, const char* titleId) { return {{"offerId", id}, {"titleId", titleId}}; }

class OfferWallFunctionsTest : public Testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        WriteTitleData("OfferWallConfig", kCatalogue);
        // Both pointers share one clock, which lives through every Open, so time goes on across a
        // restart.
        clock = fakeClock;
        Open();
    }

    // A refusal such as code 400 is a normal answer here; only a call that fails altogether is
    // reported.
    boost::json::value Answer(const std::string& name, boost::json::value args = nullptr) {
        const auto result = Execute(name, std::move(args));
        EXPECT_FALSE(result.Error) << name;
        return result.FunctionResult;
    }
    // The answer's code and error, or its code and the offer's state.
    std::string Outcome(const std::string& name, boost::json::value args) {
        const auto answer = Answer(name, std::move(args));
        const auto& object = answer.as_object();
        const std::string code = Platform::Json::ToJson(object.at("code"));
        // These answers carry an error field on success too, with null in it, so finding the field
        // is not enough to tell a refusal.
        if (const auto* error = object.if_contains("error"); error && !error->is_null()) {
            return code + " " + std::string(error->as_string());
        }
        return code + " " + Platform::Json::ToJson(object.at("offer"));
    }
    // The player's state of the offer as the wall lists it.
    std::string State(const char* id) {
        // The wall is kept in a variable because the loop runs over an array inside it; a
        // temporary would be gone before the first pass.
        const boost::json::value wall = Answer("GetOfferWalls");
        for (const auto& offer : wall.at("offers").as_array()) {
            if (offer.at("config").at("id") == id) return Platform::Json::ToJson(offer.at("data"));
        }
        return "absent";
    }
    std::int64_t Credits() { return Answer("GetWallet").at("rubyCredits").as_int64(); }
    void Advance(std::int64_t seconds) { fakeClock->Advance(seconds * 1000); }

    std::shared_ptr<Platform::FakeDeviceClock> fakeClock = std::make_shared<Platform::FakeDeviceClock>(kNow * 1000);
};

TEST_F(OfferWallFunctionsTest, TheWallListsTheCatalogueOnceAPairWithThePlayersState) {
    const auto offers = Answer("GetOfferWalls").at("offers").as_array();
    // The catalogue has five entries, but the second one for "quick" and "Q" is dropped. The first
    // one counts, as its reward of 10 instead of 1000 shows.
    ASSERT_EQ(offers.size(), 4u);
    // The time an offer takes, completeAfterSeconds, is not sent to the client. An offer that was
    // not touched yet has a state with start time 0.
    EXPECT_EQ(Platform::Json::ToJson(offers[0]),
              R"({"config":{"title":"Quick","id":"quick","titleId":"Q","hoursLimit":1,"reward":10,"iconUrl":"",)"
              R"("storeUrl":"https://example.com/quick","desc":"Play once"},"data":{"id":"quick","titleId":"Q",)"
              R"("completed":false,"claimed":false,"startTimestamp":0,"deleted":false}})");
    EXPECT_EQ(offers[3].at("config").at("id"), "long");
}

TEST_F(OfferWallFunctionsTest, AnAcceptedOfferCompletesInTimeAndPaysOnceAcrossARestart) {
    const std::string started =
        R"({"id":"quick","titleId":"Q","completed":false,"claimed":false,"startTimestamp":1704067200,"deleted":false})";
    // An offer that was not even accepted is refused in the same words as one that is not done
    // yet.
    EXPECT_EQ(Outcome("ClaimOfferReward", Request("quick", "Q")), "400 Offer not completed");
    EXPECT_EQ(Outcome("AcceptOffer", Request("quick", "Q")), "200 " + started);
    EXPECT_EQ(Outcome("AcceptOffer", Request("quick", "Q")), "400 Offer already accepted");
    // One second short of the 60 that the offer takes; the next second completes it.
    Advance(59);
    EXPECT_EQ(State("quick"), started);
    EXPECT_EQ(Outcome("ClaimOfferReward", Request("quick", "Q")), "400 Offer not completed");
    Advance(1);
    EXPECT_EQ(State("quick"),
              R"({"id":"quick","titleId":"Q","completed":true,"claimed":false,"startTimestamp":1704067200,)"
              R"("deleted":false})");
    // Past the limit, a completion already made stays.
    Advance(7200);
    // 7260 seconds after the start, well past the limit of one hour, the completed offer still
    // pays its 10 credits.
    const auto claimed = Answer("ClaimOfferReward", Request("quick", "Q"));
    EXPECT_EQ(Platform::Json::ToJson(claimed),
              R"({"code":200,"error":null,"wallet":{"rubyCredits":10,"country":null},"offer":{"id":"quick",)"
              R"("titleId":"Q","completed":true,"claimed":true,"startTimestamp":1704067200,"deleted":false}})");

    // The claim must be known after the restart, or the offer could be accepted or paid a second
    // time.
    Open();
    EXPECT_EQ(Outcome("ClaimOfferReward", Request("quick", "Q")), "400 Reward already claimed");
    EXPECT_EQ(Credits(), 10);
    EXPECT_EQ(Outcome("AcceptOffer", Request("quick", "Q")), "400 Offer already accepted");
}

TEST_F(OfferWallFunctionsTest, AnOfferCompletesOnlyWithinItsHoursLimitCountedIn64Bits) {
    for (const auto& [id, titleId] : {std::pair{"open", "O"}, std::pair{"slow", "S"}, std::pair{"long", "L"}}) {
        EXPECT_EQ(Answer("AcceptOffer", Request(id, titleId)).at("code"), 200) << id;
    }
    const auto completed = [&](const char* id) {
        return State(id).find(R"("completed":true)") != std::string::npos;
    };
    // Exactly the time "open" takes. Its hoursLimit of 0 means no limit.
    Advance(600);
    EXPECT_TRUE(completed("open"));
    // 7800 seconds in all, so the 7200 that "slow" takes have passed, but its limit ended at 3600.
    Advance(7200);
    // Its hour ran out before it could be done.
    EXPECT_FALSE(completed("slow"));
    EXPECT_FALSE(completed("long"));
    // 2147483647 hours hold the 3e9 seconds it takes.
    Advance(3'000'000'000 - 7800);
    // The session has long run out.
    Open();
    // The steps add up to exactly 3,000,000,000 seconds since the offer was accepted, which is
    // already more than a signed 32-bit number holds. The limit is 2147483647 * 3600, about 7.7e12
    // seconds.
    EXPECT_TRUE(completed("long"));
    EXPECT_FALSE(completed("slow"));
    EXPECT_EQ(Outcome("ClaimOfferReward", Request("slow", "S")), "400 Offer not completed");
    // The wallet holds only these 7 credits: "open" is completed too, but its 5 are paid only when
    // claimed.
    EXPECT_EQ(Answer("ClaimOfferReward", Request("long", "L")).at("wallet").at("rubyCredits"), 7);
}

TEST_F(OfferWallFunctionsTest, RefusalsNameWhyAndADeletedOfferTakesNoMoreCalls) {
    // The cases run in this order on one player: the refusals for a deleted offer need the
    // DeleteOffer before them. Without arguments the offer is just unknown, while a text or an id
    // that is a number makes the request invalid. An offer can be deleted without having been
    // accepted.
    const struct {
        const char* function;
        boost::json::value args;
        std::string outcome;
    } cases[] = {
        {"AcceptOffer", Request("nothing", "Q"), "400 Unknown offer"},
        {"AcceptOffer", Request("quick", "O"), "400 Unknown offer"},
        {"AcceptOffer", nullptr, "400 Unknown offer"},
        {"AcceptOffer", "quick", "400 Invalid request"},
        {"ClaimOfferReward", {{"offerId", 5}}, "400 Invalid request"},
        {"DeleteOffer", Request("open", "O"),
         R"(200 {"id":"open","titleId":"O","completed":false,"claimed":false,"startTimestamp":0,"deleted":true})"},
        {"AcceptOffer", Request("open", "O"), "400 Offer deleted"},
        {"ClaimOfferReward", Request("open", "O"), "400 Offer deleted"},
        {"DeleteOffer", Request("open", "O"), "400 Offer deleted"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(c.function, c.args), c.outcome) << c.function << " " << Platform::Json::ToJson(c.args);
    }
    // Still listed, for the client to leave out.
    EXPECT_NE(State("open").find(R"("deleted":true)"), std::string::npos);
    // A deleted offer never completes.
    Advance(600);
    EXPECT_NE(State("open").find(R"("completed":false)"), std::string::npos);
    EXPECT_EQ(Credits(), 0);
}

TEST_F(OfferWallFunctionsTest, AnOfferWallActionPaysTheConfiguredRewardEachTime) {
    EXPECT_EQ(Platform::Json::ToJson(Answer("CompleteOfferWallAction")), R"({"code":200,"error":null,"reward":20})");
    EXPECT_EQ(Answer("CompleteOfferWallAction").at("code"), 200);
    // Two calls, two rewards of 20: unlike an offer, the action has no state that stops a second
    // payment.
    EXPECT_EQ(Credits(), 40);

    // The new catalogue counts from the next call on, without a new login. Leaving out
    // actionReward leads to a refusal with a code.
    WriteTitleData("OfferWallConfig", R"({"offers": []})");
    EXPECT_EQ(Platform::Json::ToJson(Answer("CompleteOfferWallAction")),
              R"({"code":400,"error":"No reward for offer-wall actions"})");
    // A catalogue that does not read fails the call.
    WriteTitleData("OfferWallConfig", R"({"offers": 3})");
    EXPECT_EQ(Call("GetOfferWalls"), "error: JavascriptException");
    // Neither the refusal nor the failed call has touched the balance.
    EXPECT_EQ(Credits(), 40);
}

}  // namespace
}  // namespace TowerServer
