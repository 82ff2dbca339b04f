/*
 * Checks an event that calls its handlers in the order they were added. A bound member is
 * identified by its object and method, a lambda only by the token that Add returns. Raising walks
 * a snapshot, so handlers may add and remove others while they run, and several threads may use
 * one event at once. The tests make handlers append to a string and compare it, which shows both
 * who ran and in what order.
 */
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace Platform {
namespace {

// Each method appends its letter and its argument, so "A1B1" means A ran before B, both with 1.
// The second log is mutable because the const method has to write to it.
struct Recorder {
    std::string log;
    void A(int v) { log += "A" + std::to_string(v); }
    void B(int v) { log += "B" + std::to_string(v); }
    void C(int v) const { constLog += "C" + std::to_string(v); }
    mutable std::string constLog;
};

TEST(EventTest, RaisingEmptyDoesNothing) {
    Event<void(int)> e;
    EXPECT_TRUE(e.Empty());
    e(1);
}

TEST(EventTest, HandlersRunInOrderAndDuplicatesRunTwice) {
    Event<void(int)> e;
    Recorder r;
    e.Add(&r, &Recorder::A);
    e.Add(&r, &Recorder::B);
    e.Add(&r, &Recorder::A);
    e(1);
    EXPECT_EQ(r.log, "A1B1A1");
}

TEST(EventTest, RemovalCases) {
    // The lambdas capture nothing and so convert to a plain function pointer, which also fixes the
    // types of their auto parameters.
    struct Case {
        const char* name;
        void (*act)(Event<void(int)>&, Recorder&);
        const char* expected;
    };
    const Case cases[] = {
        {"remove a bound member",
         [](auto& e, auto& r) {
             e.Add(&r, &Recorder::A);
             e.Add(&r, &Recorder::B);
             EXPECT_TRUE(e.Remove(&r, &Recorder::A));
         },
         "B1"},
        {"remove takes the latest equal addition",
         [](auto& e, auto& r) {
             e.Add(&r, &Recorder::A);
             e.Add(&r, &Recorder::B);
             e.Add(&r, &Recorder::A);
             // The later A goes, which leaves A1B1; taking the first one would leave B1A1.
             e.Remove(&r, &Recorder::A);
         },
         "A1B1"},
        {"removing an absent handler does nothing",
         [](auto& e, auto& r) {
             e.Add(&r, &Recorder::A);
             EXPECT_FALSE(e.Remove(&r, &Recorder::B));
             // A default token belongs to no handler, so nothing is removed.
             EXPECT_FALSE(e.Remove(EventToken{}));
         },
         "A1"},
        {"remove then add puts the handler last",
         [](auto& e, auto& r) {
             e.Add(&r, &Recorder::A);
             e.Add(&r, &Recorder::B);
             e.Remove(&r, &Recorder::A);
             e.Add(&r, &Recorder::A);
         },
         "B1A1"},
        {"a token removes its own lambda",
         [](auto& e, auto& r) {
             auto t = e.Add([&r](int v) { r.log += "L" + std::to_string(v); });
             e.Add(&r, &Recorder::B);
             EXPECT_TRUE(e.Remove(t));
             // A token is spent once its handler is gone.
             EXPECT_FALSE(e.Remove(t));
         },
         "B1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh event and recorder, so no handler or text carries over.
        Event<void(int)> e;
        Recorder r;
        c.act(e, r);
        e(1);
        EXPECT_EQ(r.log, c.expected);
    }
}

TEST(EventTest, ConstMembersHaveIdentityToo) {
    Event<void(int)> e;
    const Recorder r;
    e.Add(&r, &Recorder::C);
    e(2);
    EXPECT_TRUE(e.Remove(&r, &Recorder::C));
    e(3);
    EXPECT_EQ(r.constLog, "C2");
}

TEST(EventTest, RaisingWalksASnapshot) {
    Event<void()> e;
    std::string log;
    // Declared ahead of the first handler, which captures it by reference; it is assigned before
    // the event is first raised.
    EventToken second;
    e.Add([&] {
        log += "1";
        e.Remove(second);
        e.Add([&] { log += "3"; });
    });
    second = e.Add([&] { log += "2"; });
    // The first handler removes the second and adds a third, yet this raise still logs "12". The
    // next raise logs "13"; the further handler it adds would be heard one raise later.
    e();
    EXPECT_EQ(log, "12");
    log.clear();
    e();
    EXPECT_EQ(log, "13");
}

TEST(EventTest, ExceptionStopsLaterHandlers) {
    Event<void()> e;
    bool later = false;
    e.Add([] { throw std::runtime_error("boom"); });
    e.Add([&] { later = true; });
    // The exception passes through the raise to the caller, and the handlers after it are skipped.
    EXPECT_THROW(e(), std::runtime_error);
    EXPECT_FALSE(later);
}

// A handler may own something whose end unsubscribes (a watcher that removes its other handlers): the list it goes
// with ends outside the event's lock.
TEST(EventTest, AHandlerWhoseEndRemovesAnotherHandlerEndsAfterTheChange) {
    Event<void()> e;
    const EventToken other = e.Add([] {});
    struct Unsubscriber {
        Event<void()>& event;
        EventToken token;
        ~Unsubscriber() { event.Remove(token); }
    };
    auto owned = std::make_shared<Unsubscriber>(e, other);
    const EventToken owner = e.Add([owned] {});
    // The lambda now holds the last reference, so removing it destroys the Unsubscriber, whose
    // destructor calls Remove on the same event.
    owned.reset();
    EXPECT_TRUE(e.Remove(owner));
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, AddAndRemoveFromManyThreads) {
    Event<void()> e;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread removes just the tokens it was given, so the event must end up empty.
        // Raising in between makes snapshots while other threads change the list.
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto token = e.Add([] {});
                e();
                e.Remove(token);
            }
        });
    }
    // Joining comes first: the threads use the local event by reference, and the check needs them
    // finished.
    for (auto& t : threads) t.join();
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace Platform
