/*
 * Tests ScriptedBackend, a fake that answers calls with reactions queued under the call's name. A
 * test queues them with Answer, Fail, Hang or Throw, makes the calls, and pumps to have the
 * answers delivered. The login comes first, as the later calls carry the ticket it gave.
 */
#include "support/ScriptedBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/Wait.h"

namespace Platform::Testing {
namespace {

using Backend::BackendError;
using Backend::GetTitleDataResult;
using Delivery = ScriptedBackend::Delivery;

// The fake hands answers over as the real clients do: whatever thread makes them, they arrive on the draining one.
TEST(ScriptedBackendTest, AnswersArriveOnTheDrainingThreadInEachDeliveryMode) {
    for (Delivery delivery : {Delivery::Inline, Delivery::OnPump, Delivery::FromThread}) {
        ScriptedBackend backend;
        backend.delivery = delivery;
        backend.Answer("LoginWithCustomID", ScriptedBackend::LoginAnswer("P1"));
        backend.LoginWithCustomID({.CustomId = "device"}, {}, {});
        // Pumps repeatedly because an answer made on another thread may not be there at the first
        // pump.
        ASSERT_TRUE(WaitUntil([&] {
            backend.Pump();
            return backend.IsClientLoggedIn();
        }));

        std::vector<std::thread::id> answeredOn;
        for (int i = 0; i < 20; ++i) {
            backend.Answer("GetTitleData", {{"Data", {{"n", std::to_string(i)}}}});
            backend.GetTitleData(
                {}, [&](const GetTitleDataResult&) { answeredOn.push_back(std::this_thread::get_id()); }, {});
        }
        ASSERT_TRUE(WaitUntil([&] {
            backend.Pump();
            return answeredOn.size() == 20;
        }));
        for (const auto& id : answeredOn) EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_EQ(backend.Calls("GetTitleData").size(), 20u);
        EXPECT_EQ(backend.Calls("GetTitleData")[0].sessionTicket, "P1-ticket");
    }
}

TEST(ScriptedBackendTest, ReactionsAreUsedInOrderThenTheDefault) {
    ScriptedBackend backend;
    backend.Answer("LoginWithCustomID", ScriptedBackend::LoginAnswer("P1"));
    backend.LoginWithCustomID({.CustomId = "device"}, {}, {});
    backend.Pump();
    std::vector<std::string> seen;
    const auto ask = [&] {
        backend.GetTitleData(
            {}, [&](const GetTitleDataResult& r) { seen.push_back(r.Data ? r.Data->at("k") : "none"); },
            [&](const BackendError& e) { seen.push_back(e.error); });
    };
    // The five asks below meet, in order, a delayed answer, a failure, silence, a throw and, with
    // the queue used up, the default. Only the throw leaves the call itself.
    backend.Answer("GetTitleData", {{"Data", {{"k", "late"}}}}, 2)
        .Fail("GetTitleData", BackendError::Unavailable("down"))
        .Hang("GetTitleData")
        .Throw("GetTitleData", MakeError<InvalidOperationException>("refused"))
        .SetDefault("GetTitleData", {{"Data", {{"k", "default"}}}});
    ask();
    ask();
    ask();
    EXPECT_THROW(ask(), InvalidOperationException);
    ask();
    backend.Pump();
    // The first ask is answered last: its delay of 2 holds it back beyond this pump, and it is in
    // after two more. The hung call shows only in HungCount.
    EXPECT_EQ(seen, (std::vector<std::string>{"ServiceUnavailable", "default"}));
    backend.Pump();
    backend.Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"ServiceUnavailable", "default", "late"}));
    EXPECT_EQ(backend.HungCount(), 1u);
    EXPECT_EQ(backend.Calls("GetTitleData").size(), 5u);
}

}  // namespace
}  // namespace Platform::Testing
