/*
 * Tests the module that reports completed offers to the backend and keeps the ids in a stored
 * cache until they are confirmed. An id moves from the pending list to the completed one on a
 * confirmation, and stays pending after a failure. Pending ids are sent again at the start and
 * then every ten seconds. The tests therefore either fill the cache in an earlier run or let calls
 * fail, and then count calls as time passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "OfferWallTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "support/PromiseExpectations.h"

namespace OfferWallTesting {
namespace {

using Platform::Testing::ScriptedBackend;

boost::json::value Confirmed(int reward) { return boost::json::object{{"code", 200}, {"reward", reward}}; }
boost::json::value Refused(const char* error) { return boost::json::object{{"code", 400}, {"error", error}}; }

class OfferWallReceiverTest : public OfferWallTest {
protected:
    void SetUp() override {
        OfferWallTest::SetUp();
        modules.receiver = true;
    }
    // Stores the cache for the next run's start.
    void StoreCache(OfferWallReceiver::OfferWallCache cache) {
        // The serializer belongs to a running application, so a short run is needed to write the
        // cache. It has to end again, because the receiver reads the cache when it starts.
        StartRun();
        App<>::Core()->Serializator()->Serialize(cache, true);
        EndRun();
    }
    OfferWallReceiver::OfferWallCache Stored() {
        return App<>::Core()->Serializator()->Deserialize<OfferWallReceiver::OfferWallCache>().value();
    }
    void Record(const IPromise<>& promise, const std::string& name) {
        // The name is captured by value, since the callback may run long after Record has
        // returned.
        promise.Done([this, name] { outcomes.push_back(name + ": resolved"); });
        promise.Catch([this, name](const std::exception_ptr& error) {
            outcomes.push_back(name + ": " + TestSupport::MessageOf(error));
        });
    }
    std::size_t Calls() const { return Functions().size(); }

    Strings outcomes;
};

TEST_F(OfferWallReceiverTest, TheFirstRunStoresAnEmptyCacheAndCallsNothing) {
    StartRun();
    EXPECT_EQ(Platform::PlayerPrefs::GetString("OfferWallCache"), R"({"completedOffers":[],"pendingOffers":[]})");
    Wait(30);
    EXPECT_EQ(Calls(), 0u);
}

TEST_F(OfferWallReceiverTest, AConfirmationIsStoredBeforeItResolvesAndThenAnnounced) {
    StartRun();
    std::vector<std::pair<std::string, int>> announced;
    receiver().OnOfferCompleted().Add(
        [&](const std::string& id, std::int32_t reward) { announced.emplace_back(id, reward); });
    backend->delivery = ScriptedBackend::Delivery::OnPump;
    AnswerNext(Confirmed(75));
    const IPromise<> completed = receiver().CompleteOffer("wall-1");
    std::vector<std::string> storedWhenResolved;
    // Runs at the moment of resolving: the id must already be in the stored cache, and the event
    // must not have been raised yet.
    completed.Done([&] {
        storedWhenResolved = Stored().completedOffers;
        EXPECT_TRUE(announced.empty());
    });
    backend->Pump();
    EXPECT_RESOLVED(completed);
    EXPECT_EQ(storedWhenResolved, Strings{"wall-1"});
    EXPECT_EQ(announced, (std::vector<std::pair<std::string, int>>{{"wall-1", 75}}));
    EXPECT_EQ(Functions(), Strings{"CompleteOfferWallAction"});
    EXPECT_EQ(Arguments(), Strings{""});
    EXPECT_EQ(backend->Calls("ExecuteCloudScript")[0].request.at("GeneratePlayStreamEvent"), false);

    // The cache knows the id as completed, so this is rejected without a call.
    Record(receiver().CompleteOffer("wall-1"), "again");
    EXPECT_EQ(outcomes, Strings{"again: Offer already completed"});
    EXPECT_EQ(Calls(), 1u);
}

TEST_F(OfferWallReceiverTest, AFailureKeepsTheIdPendingAndRejectsWithTheErrorOrTheCodesName) {
    StartRun();
    AnswerNext(Refused("Too many completions"));
    Record(receiver().CompleteOffer("a"), "a");
    FailNext();
    Record(receiver().CompleteOffer("b"), "b");
    // An answer without a result counts as a failure too. The id fails for the second time here,
    // but is listed as pending once.
    AnswerNext(nullptr);
    Record(receiver().CompleteOffer("a"), "a again");
    EXPECT_EQ(outcomes, (Strings{"a: Too many completions", "b: NoInternet", "a again: EmptyResponse"}));
    EXPECT_EQ(Stored().pendingOffers, (Strings{"a", "b"}));
    EXPECT_TRUE(Stored().completedOffers.empty());
}

TEST_F(OfferWallReceiverTest, PendingIdsAreSentAtTheStartAndEveryTenSecondsWhileAnyIsPending) {
    StoreCache({.completedOffers = {"done"}, .pendingOffers = {"a", "b"}});
    // The start sends the ids in list order, so the failure goes to a and the confirmation to b.
    FailNext();
    AnswerNext(Confirmed(10));
    StartRun();
    EXPECT_EQ(Calls(), 2u);
    EXPECT_EQ(receiver().Cache().pendingOffers, Strings{"a"});
    EXPECT_EQ(receiver().Cache().completedOffers, (Strings{"done", "b"}));

    FailNext();
    // The next pass is due ten seconds after the start: nothing at 9.5, a call at 10. That call
    // fails, so another ten seconds follow.
    Wait(9.5f);
    EXPECT_EQ(Calls(), 2u);
    Wait(0.5f);
    EXPECT_EQ(Calls(), 3u);
    AnswerNext(Confirmed(10));
    Wait(9.5f);
    EXPECT_EQ(Calls(), 3u);
    Wait(1);
    EXPECT_EQ(Calls(), 4u);
    EXPECT_TRUE(receiver().Cache().pendingOffers.empty());
    // With nothing pending the passes stop, and 30 more seconds bring no call.
    Wait(30);
    EXPECT_EQ(Calls(), 4u);
    EXPECT_EQ(Stored().completedOffers, (Strings{"done", "b", "a"}));
}

// Answered inside the call, each confirmation of the pass takes its id off the list the pass was given.
TEST_F(OfferWallReceiverTest, APassThatEmptiesTheListAsItGoesSendsEachIdOnce) {
    StoreCache({.pendingOffers = {"a", "b", "c"}});
    AnswerEvery(Confirmed(5));
    StartRun();
    EXPECT_EQ(Calls(), 3u);
    EXPECT_EQ(receiver().Cache().completedOffers, (Strings{"a", "b", "c"}));
    Wait(20);
    EXPECT_EQ(Calls(), 3u);
}

TEST_F(OfferWallReceiverTest, ASecondCompletionOfAnIdUnderWaySharesItsOutcome) {
    StartRun();
    // Holds the answer back, so the first call is still under way when the second completion is
    // asked for.
    backend->delivery = ScriptedBackend::Delivery::OnPump;
    AnswerNext(Confirmed(30));
    Record(receiver().CompleteOffer("a"), "first");
    Record(receiver().CompleteOffer("a"), "second");
    EXPECT_EQ(Calls(), 1u);
    backend->Pump();
    EXPECT_EQ(outcomes, (Strings{"first: resolved", "second: resolved"}));
    EXPECT_EQ(Stored().completedOffers, Strings{"a"});
}

TEST_F(OfferWallReceiverTest, FirstFailuresOfTwoIdsStartOneRetry) {
    StartRun();
    backend->delivery = ScriptedBackend::Delivery::OnPump;
    // Two answers serve three completions, because the second one of a shares the call of the
    // first.
    AnswerNext(Refused("busy"));
    AnswerNext(Refused("busy"));
    Record(receiver().CompleteOffer("a"), "a");
    Record(receiver().CompleteOffer("a"), "a twice");
    Record(receiver().CompleteOffer("b"), "b");
    // Both failures arrive in one Pump. If each started a retry of its own, the ids would be sent
    // twice after the wait; the expected four calls are the two that failed and one pass over two
    // ids.
    backend->Pump();
    EXPECT_EQ(outcomes, (Strings{"a: busy", "a twice: busy", "b: busy"}));
    EXPECT_EQ(Stored().pendingOffers, (Strings{"a", "b"}));
    AnswerEvery(Confirmed(1));
    Wait(10.5f);
    // One pass: each id once.
    EXPECT_EQ(Calls(), 4u);
    Wait(30);
    EXPECT_EQ(Calls(), 4u);
    EXPECT_EQ(Stored().completedOffers, (Strings{"a", "b"}));
}

TEST_F(OfferWallReceiverTest, ACacheThatDoesNotReadStartsANewEmptyOne) {
    StartRun();
    // The text lacks its closing brace and has a number where a list belongs. It is saved before
    // the run ends, so that the next start reads it.
    Platform::PlayerPrefs::SetString("OfferWallCache", "{\"pendingOffers\": 7");
    Platform::PlayerPrefs::Save();
    EndRun();
    StartRun();
    EXPECT_TRUE(receiver().Cache().pendingOffers.empty());
    EXPECT_EQ(Platform::PlayerPrefs::GetString("OfferWallCache"), R"({"completedOffers":[],"pendingOffers":[]})");
    AnswerNext(Confirmed(1));
    // The receiver still works after it has replaced the unreadable cache.
    EXPECT_RESOLVED(receiver().CompleteOffer("a"));
}

}  // namespace
}  // namespace OfferWallTesting
