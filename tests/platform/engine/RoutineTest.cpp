/*
 * Checks in which frame a coroutine resumes, what ends it and what happens to its exceptions. The
 * routines write to a list of strings, often with the frame count, and the tests compare that list
 * after a number of frames. The first step runs inside StartCoroutine, and later steps run during
 * frames. Routines hold a raw pointer to their list, so the list has to live for as long as a
 * routine can still write to it, including the entry an EndMark leaves on destruction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Exception.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class RoutineTest : public EngineTest {
protected:
    struct Host : Behaviour {};
    Host* NewHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
    std::vector<std::string> trace;
};

// Marks the end of a routine's frame: its destructor runs when the routine ends for any reason.
struct EndMark {
    std::vector<std::string>* trace;
    ~EndMark() { trace->push_back("frame gone"); }
};

// Notes the frame count before and after a single wait, so the two entries give its length. The
// wait is a by-value parameter and therefore lives in the coroutine's frame for as long as it is
// needed.
template <class W>
Routine WaitOnce(std::vector<std::string>* trace, W wait) {
    trace->push_back("begin " + std::to_string(Time::frameCount()));
    co_await wait;
    trace->push_back("resumed " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, WaitsEndInTheRightFrame) {
    // Started between frames 0 and 1; each frame is 0.25 s.
    struct Case {
        const char* name;
        std::function<Routine(std::vector<std::string>*)> start;
        // The frame count at which the wait should end.
        int frame;
    };
    int polls = 0;
    // With frames of 0.25 s, 0.5 s is reached in frame 2, while 0.6 s needs frame 3, at 0.75 s.
    // The predicate is polled once per frame, beginning with frame 1, so its third poll falls in
    // frame 3.
    const Case cases[] = {
        {"next frame", [](auto* t) { return WaitOnce(t, nullptr); }, 1},
        {"NextFrame", [](auto* t) { return WaitOnce(t, NextFrame{}); }, 1},
        {"end of frame", [](auto* t) { return WaitOnce(t, WaitForEndOfFrame{}); }, 1},
        {"0 s", [](auto* t) { return WaitOnce(t, WaitForSeconds{0}); }, 1},
        {"0.5 s", [](auto* t) { return WaitOnce(t, WaitForSeconds{0.5f}); }, 2},
        {"0.6 s", [](auto* t) { return WaitOnce(t, WaitForSeconds{0.6f}); }, 3},
        {"0.5 s real", [](auto* t) { return WaitOnce(t, WaitForSecondsRealtime{0.5f}); }, 2},
        {"until the third poll", [&](auto* t) { return WaitOnce(t, WaitUntil{[&] { return ++polls == 3; }}); }, 3},
        {"while under 2 frames", [](auto* t) { return WaitOnce(t, WaitWhile{[] { return Time::frameCount() < 2; }}); },
         2},
    };
    for (const auto& c : cases) {
        // Each case gets its own engine, so its frame count starts at 0.
        HeadlessEngine headless;
        // Destroyed before the engine above it, so a routine with an EndMark could not be used in
        // this loop.
        std::vector<std::string> log;
        polls = 0;
        GameObject::Create("host")->AddComponent<Host>()->StartCoroutine(c.start(&log));
        EXPECT_EQ(log, std::vector<std::string>{"begin 0"}) << c.name << ": the first step runs at once";
        // One frame more than the longest case needs, so an unexpected second resume would show in
        // the log.
        headless.Frames(4, 0.25f);
        EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "resumed " + std::to_string(c.frame)})) << c.name;
    }
}

// The parameter, both lambdas and the waits made from them each share ownership of the token, so
// its use count drops to one only when all of them are destroyed.
Routine WaitForToken(std::shared_ptr<int> token) {
    auto ready = [token] { return *token > 0; };
    co_await WaitUntil{ready};
    auto busy = [token] { return *token < 2; };
    co_await WaitWhile{busy};
}

TEST_F(RoutineTest, APredicateHoldingAnOwnerIsReleasedOnceItsWaitEnds) {
    auto token = std::make_shared<int>(0);
    NewHost()->StartCoroutine(WaitForToken(token));
    // The token is still 0, so the first wait goes on. At 1 the second frame ends it and enters
    // the second wait, which the third frame ends at 2.
    Frame();
    *token = 1;
    Frame();
    *token = 2;
    Frame();
    EXPECT_EQ(token.use_count(), 1);
}

// Has no end of its own: it runs until it is stopped or its host's object goes.
Routine Count(std::vector<std::string>* trace, const char* tag) {
    for (int i = 0;; ++i) {
        trace->push_back(std::string(tag) + std::to_string(i));
        co_await nullptr;
    }
}

TEST_F(RoutineTest, StartedInsideAFrameTheNextFrameWaitSkipsTheRestOfIt) {
    struct Starter : Behaviour {
        std::vector<std::string>* trace;
        void Update() override {
            if (Time::frameCount() != 1) return;
            StartCoroutine(Count(trace, "n"));
            StartCoroutine(WaitOnce(trace, WaitForEndOfFrame{}));
        }
    };
    GameObject::Create("starter")->AddComponent<Starter>()->trace = &trace;
    Frame();
    // Both routines start during frame 1. The end of that frame still lies ahead, so the second
    // one resumes in it, whereas the next-frame wait holds "n1" back until frame 2.
    EXPECT_EQ(trace, (std::vector<std::string>{"n0", "begin 1", "resumed 1"}));
    Frame();
    EXPECT_EQ(trace.back(), "n1");
}

TEST_F(RoutineTest, GameTimeWaitsStopWithTheTimeScaleAndRealTimeWaitsDoNot) {
    Host* host = NewHost();
    host->StartCoroutine(WaitOnce(&trace, WaitForSeconds{1}));
    host->StartCoroutine(WaitOnce(&trace, WaitForSecondsRealtime{1}));
    Time::SetTimeScale(0);
    // Eight frames are 2 s of real time, so the real-time wait of 1 s ends in frame 4 while game
    // time stays at 0. The four frames at scale 1 then supply the missing second of game time, up
    // to frame 12.
    Frames(8, 0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"begin 0", "begin 0", "resumed 4"}));
    Time::SetTimeScale(1);
    Frames(4, 0.25f);
    EXPECT_EQ(trace.back(), "resumed 12");
}

// Writes nothing while it lives, so an empty list means running and a single entry means ended.
Routine Guarded(std::vector<std::string>* trace) {
    EndMark mark{trace};
    while (true) co_await nullptr;
}

TEST_F(RoutineTest, ARoutineDiesWithItsHostsObjectButNotWithADisabledHost) {
    struct Case {
        const char* name;
        std::function<void(Host&)> act;
        bool dies;
    };
    const Case cases[] = {
        {"host deactivated", [](Host& h) { h.gameObject()->SetActive(false); }, true},
        {"parent deactivated", [](Host& h) { h.transform()->parent()->gameObject()->SetActive(false); }, true},
        {"host destroyed", [](Host& h) { Object::Destroy(h.gameObject()); }, true},
        {"component destroyed", [](Host& h) { Object::Destroy(&h); }, true},
        {"host disabled", [](Host& h) { h.SetEnabled(false); }, false},
        {"stopped", [](Host& h) { h.StopAllCoroutines(); }, true},
    };
    for (const auto& c : cases) {
        // Declared outside the engine's block because the routine of the disabled host writes its
        // end mark when the engine is destroyed.
        std::vector<std::string> log;
        {
            HeadlessEngine headless;
            GameObject* parent = GameObject::Create("parent");
            auto* host = GameObject::Create("host", parent->transform())->AddComponent<Host>();
            host->StartCoroutine(Guarded(&log));
            headless.Frame();
            c.act(*host);
            // Needed for the cases that call Destroy, which takes effect at the end of a frame.
            headless.Frame();
            EXPECT_EQ(log.size(), c.dies ? 1u : 0u) << c.name;
        }
        EXPECT_EQ(log.size(), 1u) << c.name << ": the engine's end ends every routine";
    }
}

Routine StopsItself(std::vector<std::string>* trace, Behaviour* host) {
    EndMark mark{trace};
    // Reached inside StartCoroutine, during the routine's first step. A running coroutine cannot
    // be destroyed in the middle of a step, so the stop takes effect at the co_await below.
    host->StopAllCoroutines();
    trace->push_back("runs on to its next wait");
    co_await nullptr;
    trace->push_back("never");
}

TEST_F(RoutineTest, StopEndsOneRoutineAndAStopFromInsideEndsAtTheNextWait) {
    Host* host = NewHost();
    Coroutine a = host->StartCoroutine(Count(&trace, "a"));
    host->StartCoroutine(Count(&trace, "b"));
    host->StopCoroutine(a);
    // Stopping a routine that has already ended, or an empty Coroutine, has no effect.
    host->StopCoroutine(a);
    host->StopCoroutine(Coroutine{});
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "b1"}));

    trace.clear();
    Host* self = NewHost("self");
    self->StartCoroutine(StopsItself(&trace, self));
    EXPECT_EQ(trace, (std::vector<std::string>{"runs on to its next wait", "frame gone"}));
    Frame();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "never"), 0);
}

// With 0 steps it throws during StartCoroutine itself; with 2 steps it throws while the engine
// resumes it in the second frame.
Routine Throws(std::vector<std::string>* trace, int steps) {
    EndMark mark{trace};
    for (int i = 0; i < steps; ++i) co_await nullptr;
    throw InvalidOperationException("step " + std::to_string(steps));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedNeverThrown) {
    Host* host = NewHost();
    Coroutine first;
    EXPECT_NO_THROW(first = host->StartCoroutine(Throws(&trace, 0)));
    // The handle is valid even though the routine has already ended with its exception.
    EXPECT_TRUE(first);
    host->StartCoroutine(Throws(&trace, 2));
    // The return type has to be written out, because a lambda that only throws would be deduced to
    // return void.
    host->StartCoroutine(WaitOnce(&trace, WaitUntil{[]() -> bool { throw ArgumentException("predicate"); }}));
    Frames(3);
    // In order of time: "step 0" at the start, the predicate at its first poll in frame 1, "step
    // 2" in frame 2.
    EXPECT_EQ(log().Messages(LogType::Exception),
              (std::vector<std::string>{"InvalidOperationException: step 0", "ArgumentException: predicate",
                                        "InvalidOperationException: step 2"}));
    // Both routines made by Throws are unwound, so their locals are destroyed; the third routine
    // has no EndMark.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "frame gone"), 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "resumed 1"), 0);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    Host* host = NewHost("sleeping");
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(Guarded(&trace)));
    // Had the body been entered, its EndMark would have left an entry when the refused routine was
    // dropped.
    EXPECT_TRUE(trace.empty()) << "not a step runs";
    EXPECT_EQ(
        log().Messages(LogType::Error),
        std::vector<std::string>{"Coroutine couldn't be started because the game object 'sleeping' is inactive!"});
}

}  // namespace
}  // namespace Platform::Testing
