/*
 * Drives the offer wall module against a scripted backend: a test queues answers or failures,
 * starts a run and checks the list, the calls made and the promises. Fetches replace the whole
 * list, while accept, claim and delete work on a single entry of it. An answer has to be queued
 * before the call that takes it, the start's own fetch included. Where the order of effects
 * matters, delivery is switched to OnPump, so that the answer waits for Pump.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OfferWallTestSupport.h"
#include "core/data/Wallet.h"
#include "support/PromiseExpectations.h"

namespace OfferWallTesting {
namespace {

using OfferStatus = OrvaneFramework::OfferStatus;

class KlemborOfferWallTest : public OfferWallTest {
protected:
    // Starts the wall with the offers as the start's fetch answers them.
    void StartWith(const std::vector<std::pair<Offer, State>>& offers) {
        modules.wall = true;
        AnswerNext(Offers(offers));
        StartRun();
    }
    // The rejection's message; "resolved" or "pending" when there is none.
    template <class T>
    static std::string Outcome(const IPromise<T>& promise) {
        // A rejected promise first reads as resolved here; Catch then puts the message in its
        // place, running at once because the promise has already settled.
        std::string outcome = promise.CurrentState() == PromiseState::Pending ? "pending" : "resolved";
        promise.Catch([&](const std::exception_ptr& error) { outcome = TestSupport::MessageOf(error); });
        return outcome;
    }
    std::vector<std::string> OfferIds() {
        std::vector<std::string> ids;
        for (const auto& entry : wall().GetOffers()) ids.push_back(entry->config.id);
        return ids;
    }
};

TEST_F(KlemborOfferWallTest, TheStartFetchesTheListInTheBackendsOrder) {
    StartWith({{MakeOffer("b"), {}}, {MakeOffer("a"), {}}});
    EXPECT_EQ(Functions(), Strings{"GetOfferWalls"});
    EXPECT_EQ(Arguments(), Strings{""});
    EXPECT_EQ(OfferIds(), (Strings{"b", "a"}));
    // The title comes from MakeOffer, which derives it from the id.
    EXPECT_EQ(wall().GetOffers()[0]->config.title, "Game b");
}

TEST_F(KlemborOfferWallTest, AFailedStartFetchStillStartsTheModule) {
    modules.wall = true;
    FailNext();
    const IPromise<> started = StartRun();
    EXPECT_RESOLVED(started);
    EXPECT_TRUE(wall().GetOffers().empty());
}

TEST_F(KlemborOfferWallTest, AFetchWithinTenSecondsOfTheLastSuccessfulOneMakesNoCall) {
    StartWith({{MakeOffer("a"), {}}});
    // Five seconds after the start's fetch the promise resolves without a call, so no answer is
    // queued for it. The next five make it ten in all, and ten is already enough for a new call.
    Wait(5);
    EXPECT_RESOLVED(wall().FetchOffersData());
    EXPECT_EQ(Functions().size(), 1u);

    Wait(5);
    AnswerNext(Offers({{MakeOffer("c"), {}}}));
    EXPECT_RESOLVED(wall().FetchOffersData());
    EXPECT_EQ(Functions().size(), 2u);
    EXPECT_EQ(OfferIds(), Strings{"c"});
}

TEST_F(KlemborOfferWallTest, AFailedFetchRejectsWithTheCodesNameAndStartsNoWait) {
    StartWith({{MakeOffer("a"), {}}});
    // Lets the wait that the start's successful fetch began run out; otherwise the next fetch
    // would make no call and the queued failure would stay unused.
    Wait(10);
    FailNext();
    EXPECT_EQ(Outcome(wall().FetchOffersData()), "NoInternet");
    // A failed fetch leaves the old list in place.
    EXPECT_EQ(OfferIds(), Strings{"a"});
    // An answer that is no such record.
    AnswerNext("not an answer");
    EXPECT_EQ(Outcome(wall().FetchOffersData()), "InvalidJson");
    // No time passes between these three fetches, yet each one calls the backend, since a failure
    // begins no wait. With the start's fetch that makes four calls.
    AnswerNext(Offers({}));
    EXPECT_EQ(Outcome(wall().FetchOffersData()), "resolved");
    EXPECT_EQ(Functions().size(), 4u);
    EXPECT_TRUE(wall().GetOffers().empty());
}

TEST_F(KlemborOfferWallTest, ARowKeepsItsEntryAcrossAFetchThatReplacesTheList) {
    StartWith({{MakeOffer("a"), {}}});
    // The shared pointer keeps the old entry alive once the list has dropped it. A row may hold
    // such an entry, so a fetch must build new ones and not write into those already handed out.
    const std::shared_ptr<OfferData> kept = wall().GetOffers()[0];
    Wait(10);
    AnswerNext(Offers({{MakeOffer("a"), {.startTimestamp = Now()}}}));
    wall().FetchOffersData();
    EXPECT_EQ(kept->config.id, "a");
    // The fetched record has a start time, but the entry held from before still shows 0.
    EXPECT_EQ(kept->data.startTimestamp, 0);
    EXPECT_NE(wall().GetOffers()[0].get(), kept.get());
}

// Each record as the backend sends it: its status, the label of its row and what the row shows.
TEST_F(KlemborOfferWallTest, TheStatusComesFromTheState) {
    StartWith({});
    const std::int64_t now = Now();
    // The rows fix which state wins when several apply: deleted goes before completed, claimed
    // before merely completed, and completed before an expired limit. Time decides for an offer
    // that is accepted and not completed, and a limit of 0 hours never expires, even after 400
    // days. The limit itself is already too late: 24 hours after an accept with 24 hours the offer
    // is expired.
    const struct {
        const char* name;
        Offer offer;
        State state;
        OfferStatus status;
    } cases[] = {
        {"not started", MakeOffer("a", 24), {}, OfferStatus::Available},
        {"accepted, no limit, long ago",
         MakeOffer("b", 0),
         {.startTimestamp = now - 400 * 24 * 3600},
         OfferStatus::InProgress},
        {"accepted an hour ago with 24 hours",
         MakeOffer("c", 24),
         {.startTimestamp = now - 3600},
         OfferStatus::InProgress},
        {"accepted 25 hours ago with 24 hours",
         MakeOffer("d", 24),
         {.startTimestamp = now - 25 * 3600},
         OfferStatus::Expired},
        {"accepted exactly 24 hours ago",
         MakeOffer("e", 24),
         {.startTimestamp = now - 24 * 3600},
         OfferStatus::Expired},
        {"completed after its limit",
         MakeOffer("f", 24),
         {.startTimestamp = now - 25 * 3600, .completed = true},
         OfferStatus::RewardAvailable},
        {"completed, claimed",
         MakeOffer("g", 24),
         {.startTimestamp = now, .completed = true, .claimed = true},
         OfferStatus::Completed},
        {"deleted, completed", MakeOffer("h"), {.completed = true, .deleted = true}, OfferStatus::Deleted},
    };
    for (const auto& c : cases) {
        // The entry is built here and is not in the wall's list, so the status depends on the
        // record passed in and the clock alone.
        EXPECT_EQ(wall().GetStatus(OfferData{c.offer, StateOf(c.offer, c.state)}), c.status) << c.name;
    }
}

TEST_F(KlemborOfferWallTest, TheTimeLeftCountsDownFromTheLimitAndIsZeroWithout) {
    StartWith({});
    const std::int64_t now = Now();
    // Builds an unlisted entry with the given limit in hours and returns the seconds left on it.
    const auto left = [&](std::int32_t hours, State state) {
        const Offer offer = MakeOffer("a", hours);
        return wall().GetTimeLeft(OfferData{offer, StateOf(offer, state)}).TotalSeconds();
    };
    // One hour of 24 is used, which leaves 23. Below, 25 hours of 24 are used, and the result goes
    // negative and does not stop at zero.
    EXPECT_EQ(left(24, {.startTimestamp = now - 3600}), 23 * 3600);
    EXPECT_EQ(left(24, {.startTimestamp = now - 25 * 3600}), -3600);
    // Zero stands for no countdown: not accepted yet, no limit, or completed already.
    EXPECT_EQ(left(24, {}), 0);
    EXPECT_EQ(left(0, {.startTimestamp = now - 3600}), 0);
    EXPECT_EQ(left(24, {.startTimestamp = now - 3600, .completed = true}), 0);
    // Past what 32 bits of seconds hold.
    EXPECT_EQ(left(1'000'000, {.startTimestamp = now}), 3'600'000'000.0);
    // Past what a span holds: the longest span, either way.
    const double longest =
        static_cast<double>(Platform::TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max()).Ticks() /
                            Platform::TimeSpan::TicksPerSecond);
    // This many hours come to about 7.7 trillion seconds, while the longest span holds about 0.92
    // trillion.
    EXPECT_EQ(left(std::numeric_limits<std::int32_t>::max(), {.startTimestamp = now}), longest);
    // Subtracting the smallest 64-bit start time from the present would overflow, so the result
    // has to be held at the negative limit.
    EXPECT_EQ(left(24, {.startTimestamp = std::numeric_limits<std::int64_t>::min()}), -longest);
}

TEST_F(KlemborOfferWallTest, ADeletedOfferStaysInTheListButIsNotOffered) {
    StartWith({{MakeOffer("a"), {}}, {MakeOffer("b"), {.deleted = true}}, {MakeOffer("c"), {}}});
    EXPECT_EQ(OfferIds(), (Strings{"a", "c"}));
    // The backend answers with the record marked deleted. That mark is what takes the offer out of
    // GetOffers, with no new fetch.
    AnswerNext(Answer200(MakeOffer("c"), {.deleted = true}));
    EXPECT_RESOLVED(wall().DeleteOffer(MakeOffer("c")));
    EXPECT_EQ(Functions().back(), "DeleteOffer");
    EXPECT_EQ(OfferIds(), Strings{"a"});
}

TEST_F(KlemborOfferWallTest, AnAcceptReplacesTheEntrysStateAndResolvesBeforeTheStorePageOpens) {
    const Offer offer = MakeOffer("a", 24, 50, "https://store.example/a");
    StartWith({{offer, {}}});
    // Held from before the accept, to show below that the accept writes the new state into this
    // same entry and resolves with it, unlike a fetch.
    const std::shared_ptr<OfferData> entry = wall().GetOffers()[0];
    // With the answer held until Pump, the Done callback is in place before the promise resolves
    // and can see what has been opened by then.
    backend->delivery = Platform::Testing::ScriptedBackend::Delivery::OnPump;
    AnswerNext(Answer200(offer, {.startTimestamp = Now()}));
    // The placeholder makes the check for an empty list fail if the callback never runs.
    std::vector<std::string> openedWhenResolved{"not resolved"};
    std::shared_ptr<OfferData> accepted;
    wall().AcceptOffer(offer).Done([&](const std::shared_ptr<OfferData>& answer) {
        accepted = answer;
        openedWhenResolved = headless().openedUrls();
    });
    backend->Pump();
    EXPECT_EQ(accepted, entry);
    EXPECT_TRUE(openedWhenResolved.empty());
    // The page is open once Pump returns, so it opened after the callbacks of the accept had run.
    EXPECT_EQ(headless().openedUrls(), Strings{"https://store.example/a"});
    EXPECT_EQ(entry->data.startTimestamp, Now());
    EXPECT_EQ(wall().GetStatus(*entry), OfferStatus::InProgress);
    EXPECT_EQ(Arguments().back(), R"({"offerId":"a","titleId":"T-a"})");
}

TEST_F(KlemborOfferWallTest, AnOfferWithoutStorePageOpensNothing) {
    const Offer offer = MakeOffer("a");
    StartWith({{offer, {}}});
    AnswerNext(Answer200(offer, {.startTimestamp = Now()}));
    EXPECT_RESOLVED(wall().AcceptOffer(offer));
    EXPECT_TRUE(headless().openedUrls().empty());
}

TEST_F(KlemborOfferWallTest, AnAnswerForAnOfferNoLongerListedResolvesWithoutAnEntry) {
    const Offer gone = MakeOffer("gone", 0, 50, "https://store.example/gone");
    StartWith({{MakeOffer("a"), {}}});
    AnswerNext(Answer200(gone, {.startTimestamp = Now()}));
    // Starts as a real entry, so that the null below must have come from the answer.
    std::shared_ptr<OfferData> accepted = std::make_shared<OfferData>();
    wall().AcceptOffer(gone).Done([&](const std::shared_ptr<OfferData>& answer) { accepted = answer; });
    EXPECT_EQ(accepted, nullptr);
    // The store page opens even though the wall has no entry to update.
    EXPECT_EQ(headless().openedUrls().size(), 1u);

    AnswerNext(Answer200(gone, {.startTimestamp = Now(), .completed = true, .claimed = true}, 120));
    std::pair<Wallet, std::shared_ptr<OfferData>> claimed{{}, std::make_shared<OfferData>()};
    wall().ClaimOfferReward(gone).Done([&](const auto& answer) { claimed = answer; });
    // There is no entry to hand back, but the reward was paid, so the new balance of 120 still has
    // to reach the wallet.
    EXPECT_EQ(claimed.second, nullptr);
    EXPECT_EQ(claimed.first.rubyCredits, 120);
    EXPECT_EQ(walletModule().forcedRefreshes, std::vector<int>{120});
}

TEST_F(KlemborOfferWallTest, AFailedCallRejectsWithNoResponseTheAnswersErrorOrTheCodesName) {
    const Offer offer = MakeOffer("a", 0, 50, "https://store.example/a");
    StartWith({{offer, {}}});
    // The message is the answer's error text where it has one. Without any result it is a fixed
    // text, and without an error text it is a code's name, which reads OK here although the answer
    // says 403.
    const struct {
        const char* name;
        bool fails;
        boost::json::value answer;
        const char* outcome;
    } cases[] = {
        {"unreachable", true, nullptr, "No response"},
        {"no result", false, nullptr, "No response"},
        {"refused", false, {{"code", 400}, {"error", "Offer already accepted"}}, "Offer already accepted"},
        {"refused without a text", false, {{"code", 403}}, "OK"},
    };
    const std::pair<const char*, std::function<std::string()>> calls[] = {
        {"AcceptOffer", [&] { return Outcome(wall().AcceptOffer(offer)); }},
        {"ClaimOfferReward", [&] { return Outcome(wall().ClaimOfferReward(offer)); }},
        {"DeleteOffer", [&] { return Outcome(wall().DeleteOffer(offer)); }},
    };
    // Twelve failing calls run on the same offer. They can follow one another because a failure
    // leaves the entry as it was, which the checks after the loops confirm.
    for (const auto& c : cases) {
        for (const auto& [function, call] : calls) {
            if (c.fails) {
                FailNext();
            } else {
                AnswerNext(c.answer);
            }
            EXPECT_EQ(call(), c.outcome) << c.name << ", " << function;
            EXPECT_EQ(Functions().back(), function);
        }
    }
    EXPECT_TRUE(headless().openedUrls().empty());
    EXPECT_TRUE(walletModule().forcedRefreshes.empty());
    EXPECT_EQ(wall().GetStatus(*wall().GetOffers()[0]), OfferStatus::Available);
}

TEST_F(KlemborOfferWallTest, AClaimSetsTheBalanceBeforeTheEntryOnlyWhenTheAnswerHasAWallet) {
    const Offer offer = MakeOffer("a");
    StartWith({{offer, {.startTimestamp = 1, .completed = true}}});
    const std::shared_ptr<OfferData> entry = wall().GetOffers()[0];
    EXPECT_EQ(wall().GetStatus(*entry), OfferStatus::RewardAvailable);
    // Starts true, so it turns false only if the balance changes while the entry is still
    // unclaimed.
    bool claimedWhenPaid = true;
    const Platform::EventToken paid =
        walletModule().credits.AddOnValueChanged([&](const int&) { claimedWhenPaid = entry->data.claimed; });
    AnswerNext(Answer200(offer, {.startTimestamp = 1, .completed = true, .claimed = true}, 250));
    std::pair<Wallet, std::shared_ptr<OfferData>> claimed;
    wall().ClaimOfferReward(offer).Done([&](const auto& answer) { claimed = answer; });
    // The listener refers to locals of this test, so it is taken off as soon as the claim it
    // watches is over.
    walletModule().credits.RemoveOnValueChanged(paid);
    EXPECT_FALSE(claimedWhenPaid);
    EXPECT_EQ(claimed.first.rubyCredits, 250);
    EXPECT_EQ(claimed.first.country, "US");
    EXPECT_EQ(claimed.second, entry);
    EXPECT_EQ(wall().GetStatus(*entry), OfferStatus::Completed);

    // A code 200 without a wallet: the balance stays, and the wallet resolved is the one the module knows.
    walletModule().country = "DE";
    AnswerNext(boost::json::object{{"code", 200}, {"offer", Platform::Json::ToValue(entry->data)}});
    wall().ClaimOfferReward(offer).Done([&](const auto& answer) { claimed = answer; });
    // Still the one refresh of the first claim; an answer without a wallet must not set the
    // balance to a default of 0.
    EXPECT_EQ(walletModule().forcedRefreshes, std::vector<int>{250});
    EXPECT_EQ(claimed.first.rubyCredits, 250);
    EXPECT_EQ(claimed.first.country, "DE");
}

TEST_F(KlemborOfferWallTest, AnAnswerAfterTheModuleIsGoneReachesNothing) {
    StartWith({{MakeOffer("a"), {}}});
    backend->delivery = Platform::Testing::ScriptedBackend::Delivery::OnPump;
    AnswerNext(Answer200(MakeOffer("a"), {.startTimestamp = 1}));
    const IPromise<std::shared_ptr<OfferData>> accepted = wall().AcceptOffer(MakeOffer("a"));
    // The run ends while the answer is still held back, so Pump delivers it after the module is
    // gone. The promise then neither resolves nor rejects.
    EndRun();
    backend->Pump();
    EXPECT_PENDING(accepted);
}

}  // namespace
}  // namespace OfferWallTesting
