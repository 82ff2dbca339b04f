#pragma once

// Routines: work that runs across frames, written as C++20 coroutines.
//
//     Routine Blink(float period) {            // a member function of a Behaviour, or a free function
//         while (true) {
//             image->SetEnabled(!image->enabled());
//             co_await WaitForSeconds{period};
//         }
//     }
//     Coroutine blinking = StartCoroutine(Blink(0.5f));
//     ...
//     StopCoroutine(blinking);
//
// A routine is started on a host behaviour (Behaviour::StartCoroutine). Its first step runs at once, inside the
// start call, up to its first co_await; the engine resumes it in later frames, after the Updates:
//
//     co_await nullptr;  or  co_await NextFrame{};   the next frame
//     co_await WaitForSeconds{s};                    s seconds of game time (scaled by Time's timeScale)
//     co_await WaitForSecondsRealtime{s};            s seconds of real time
//     co_await WaitUntil{predicate};                 the first frame in which predicate() is true
//     co_await WaitWhile{predicate};                 the first frame in which predicate() is false
//     co_await WaitForEndOfFrame{};                  the end of this frame, after it is drawn
//
// Every wait but WaitForEndOfFrame ends in a later frame than the one it began in, so WaitForSeconds{0} lasts one
// frame; a predicate is first asked in the next frame. A routine ends when its body returns, when it is stopped
// (StopCoroutine, StopAllCoroutines), or when its host's object is deactivated or destroyed; disabling the host
// behaviour does not stop it. An exception thrown by any step, the first one included, ends that routine and goes
// to the engine log as an exception entry; it never reaches the starter or the engine.
//
// Lifetime: the engine owns a started routine and destroys its coroutine frame (running the destructors of its
// locals) when the routine ends. A routine stopped while it runs (it stops itself or deactivates its own host)
// runs on to its next co_await and ends there. Parameters are copied into the frame: pass values, not references
// to locals. A coroutine lambda must not capture anything (its captures die with the lambda object); use a member
// function or a free function with parameters instead. Main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Platform {

class Behaviour;

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
// Not aggregates: GCC 12 destroys a brace-initialized aggregate operand of co_await twice when the routine resumes.
// For the same reason a predicate that captures by value something with a destructor (a handle, a shared pointer)
// is made before the co_await, not written inside it:  auto ready = [handle] {...};  co_await WaitUntil{ready};
struct WaitUntil {
    WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}  // NOLINT: WaitUntil{lambda}
    std::function<bool()> predicate;
};
struct WaitWhile {
    WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}  // NOLINT: WaitWhile{lambda}
    std::function<bool()> predicate;
};

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, While };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
};

struct RoutinePromise;

// What a routine asks for when it suspends; the scheduler reads it after each step.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> handle) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace detail

// The return type of a routine body. A Routine that is never started is destroyed without running.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

private:
    friend struct detail::RoutinePromise;
    friend struct EngineAccess;
    explicit Routine(std::coroutine_handle<detail::RoutinePromise> handle) : handle_(handle) {}
    void Reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    std::coroutine_handle<detail::RoutinePromise> handle_;
};

// The handle of a started routine; empty when the start failed. Stopping an ended routine does nothing.
class Coroutine {
public:
    Coroutine() = default;
    explicit operator bool() const noexcept { return id_ != 0; }
    bool operator==(const Coroutine&) const = default;

private:
    friend struct EngineAccess;
    explicit Coroutine(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

namespace detail {

struct RoutinePromise {
    Wait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(std::nullptr_t) { return {Wait{WaitKind::NextFrame, 0, {}}}; }
    WaitAwaiter await_transform(NextFrame) { return {Wait{WaitKind::NextFrame, 0, {}}}; }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {Wait{WaitKind::EndOfFrame, 0, {}}}; }
    WaitAwaiter await_transform(WaitForSeconds w) { return {Wait{WaitKind::GameTime, w.seconds, {}}}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {Wait{WaitKind::RealTime, w.seconds, {}}}; }
    WaitAwaiter await_transform(WaitUntil w) { return {Wait{WaitKind::Until, 0, std::move(w.predicate)}}; }
    WaitAwaiter await_transform(WaitWhile w) { return {Wait{WaitKind::While, 0, std::move(w.predicate)}}; }
};

inline void WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> handle) noexcept {
    handle.promise().wait = std::move(wait);
}

}  // namespace detail

}  // namespace Platform
