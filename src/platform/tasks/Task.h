#pragma once

// Asynchronous tasks as C++20 coroutines: an operation that completes later with a value or fails with an
// exception, and code that awaits it and goes on on the main thread.
//
//     Task<std::string> LoadName(std::string url) {
//         auto done = co_await Net::SendAsync(Net::Request::Get(url));   // the request runs on the HTTP worker
//         co_return std::string(done->text());                           // back on the main thread
//     }
//     Task<> Show() {
//         try {
//             label->SetText(co_await LoadName(url));
//         } catch (const Exception& e) { Debug::LogError(e.Message()); }
//     }
//
// - A task coroutine starts at once and runs inside the call up to its first co_await of a task that is not done.
// - Awaiting a task that is not done suspends the coroutine; once the task completes (on any thread), the rest of
//   the coroutine runs on the main thread, posted through Net::MainThread. Awaiting a done task goes on at once.
// - A task is awaited once: its value is moved out to the awaiter. Awaiting it a second time while the first
//   waits is an InvalidOperationException.
// - Nothing has to keep the Task: a coroutine that nobody awaits runs to its end on its own. A failure that no one
//   observed (by awaiting the task, or reading Exception()) goes to the engine log as an exception entry when the
//   last Task of it goes.
// - A coroutine whose first parameter is an engine object (every member coroutine of a component or an asset, whose
//   first parameter is the object itself) ends with that object: once the object is destroyed, it never resumes;
//   its frame is destroyed with its locals instead, and its task stays pending.
// - An operation that can no longer complete (its TaskSource was dropped unset) leaves its task pending for ever;
//   the coroutines waiting for it are destroyed on the main thread without running further.
//
// Coroutines, Task and TaskSource are main-thread objects, except that a TaskSource may be set from any thread.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/base/Exception.h"
#include "platform/engine/Object.h"

namespace Platform {

template <class T = void>
class Task;
template <class T = void>
class TaskSource;

namespace detail {

struct TaskPromiseBase;

// Writes an unobserved failure to the engine log; posts work to the main thread. Out of line, so that this header
// needs neither the log nor the queue.
void LogUnobservedTaskFailure(const std::exception_ptr& error) noexcept;
void PostToMainThread(std::function<void()> work);

// Runs a suspended coroutine once, on the main thread; a coroutine that can never run on (dropped unrun, or its
// owner destroyed) is destroyed instead.
class Resumption {
public:
    Resumption(std::coroutine_handle<> handle, TaskPromiseBase* promise) : handle_(handle), promise_(promise) {}
    Resumption(const Resumption&) = delete;
    Resumption& operator=(const Resumption&) = delete;
    ~Resumption() {
        if (handle_) handle_.destroy();
    }
    inline void Run();
    // For a coroutine that goes on by itself after all.
    void Disarm() noexcept { handle_ = {}; }

private:
    std::coroutine_handle<> handle_;
    TaskPromiseBase* promise_;
};

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    ~TaskStateBase() {
        if (error_ && !observed_) LogUnobservedTaskFailure(error_);
        // A coroutine that waited for an operation that can no longer end goes on the main thread, where its
        // locals were made.
        if (continuation_) PostToMainThread([dropped = std::move(continuation_)] {});
    }

    bool IsDone() const {
        std::lock_guard lock(mutex_);
        return done_;
    }
    bool IsFaulted() const {
        std::lock_guard lock(mutex_);
        return done_ && error_ != nullptr;
    }
    std::exception_ptr Error() {
        std::lock_guard lock(mutex_);
        observed_ = true;
        return error_;
    }

    enum class AwaitOutcome { Suspended, Done, AwaitedAlready };
    // Keeps the resumption only when it suspends.
    AwaitOutcome Await(const std::shared_ptr<Resumption>& resumption) {
        std::lock_guard lock(mutex_);
        observed_ = true;
        if (done_) return AwaitOutcome::Done;
        if (awaited_) return AwaitOutcome::AwaitedAlready;
        awaited_ = true;
        continuation_ = [resumption] { resumption->Run(); };
        return AwaitOutcome::Suspended;
    }

    // False when the task was done already.
    bool Fail(std::exception_ptr error) {
        return Finish([&] { error_ = std::move(error); });
    }

protected:
    template <class Set>
    bool Finish(Set&& set) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (done_) return false;
            set();
            done_ = true;
            next = std::move(continuation_);
            continuation_ = nullptr;
        }
        // The posted work keeps the state until the awaiter has taken the outcome.
        if (next) PostToMainThread([self = shared_from_this(), next = std::move(next)] { next(); });
        return true;
    }

    mutable std::mutex mutex_;
    bool done_ = false;
    bool observed_ = false;
    bool awaited_ = false;
    std::exception_ptr error_;
    std::function<void()> continuation_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    bool Succeed(Value value) {
        return Finish([&] { value_.emplace(std::move(value)); });
    }

    // Done only. Rethrows the failure; moves the value out.
    Value Take() {
        std::lock_guard lock(mutex_);
        observed_ = true;
        if (error_) std::rethrow_exception(error_);
        return std::move(*value_);
    }

private:
    std::optional<Value> value_;
};

struct TaskPromiseBase {
    TaskPromiseBase() = default;
    // The engine object that the coroutine belongs to: its first parameter.
    template <class First, class... Rest>
    explicit TaskPromiseBase(First& first, Rest&...) {
        if constexpr (std::is_base_of_v<Object, First> && !std::is_const_v<First>) owner.emplace(&first);
    }

    bool OwnerGone() const { return owner && !owner->get(); }

    std::optional<ObjectPtr<Object>> owner;
};

inline void Resumption::Run() {
    auto handle = std::exchange(handle_, {});
    if (!handle) return;
    if (promise_->OwnerGone()) {
        handle.destroy();
    } else {
        handle.resume();
    }
}

template <class T>
struct TaskPromise;

template <class T>
struct TaskPromiseResult {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    template <class U>
    void return_value(U&& value) {
        state->Succeed(T(std::forward<U>(value)));
    }
};
template <>
struct TaskPromiseResult<void> {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() { state->Succeed({}); }
};

template <class T>
struct TaskPromise final : TaskPromiseBase, TaskPromiseResult<T> {
    using TaskPromiseBase::TaskPromiseBase;

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }

    // The task completed in return_value or unhandled_exception; what awaited it runs later, on the main thread,
    // so the frame can go at once.
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { this->state->Fail(std::current_exception()); }
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Value = typename detail::TaskState<T>::Value;

    // An empty task: not valid, never done.
    Task() = default;

    static Task FromException(std::exception_ptr error) {
        TaskSource<T> source;
        source.SetException(std::move(error));
        return source.task();
    }

    bool valid() const noexcept { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->IsDone(); }
    bool IsFaulted() const { return state_ && state_->IsFaulted(); }
    // The failure (null while pending or after success); reading it counts as observing it.
    std::exception_ptr Exception() const { return state_ ? state_->Error() : nullptr; }
    // Done only: the value, moved out, or the failure rethrown.
    Value Result() { return state_->Take(); }

    // Not an aggregate: GCC 12 destroys a brace-initialized aggregate awaiter twice when the coroutine resumes.
    struct Awaiter {
        explicit Awaiter(std::shared_ptr<detail::TaskState<T>> awaited) : state(std::move(awaited)) {}

        std::shared_ptr<detail::TaskState<T>> state;
        // While suspended the awaiter does not own the state: the operation's owners do, and the resumption that
        // its completion posts. So an operation that can never end is freed, and the waiting coroutine with it.
        detail::TaskState<T>* waitingFor = nullptr;

        bool await_ready() const { return state->IsDone(); }
        template <class P>
        requires std::is_base_of_v<detail::TaskPromiseBase, P>
        bool await_suspend(std::coroutine_handle<P> handle) {
            using Outcome = detail::TaskStateBase::AwaitOutcome;
            auto resumption = std::make_shared<detail::Resumption>(handle, &handle.promise());
            const Outcome outcome = state->Await(resumption);
            if (outcome != Outcome::Suspended) {
                // The coroutine goes on (or fails) now: the resumption made for nothing must not destroy it.
                resumption->Disarm();
                if (outcome == Outcome::AwaitedAlready) {
                    throw InvalidOperationException("A task is awaited once at a time");
                }
                return false;
            }
            waitingFor = state.get();
            state.reset();
            return true;
        }
        T await_resume() {
            auto& from = state ? *state : *waitingFor;
            if constexpr (std::is_void_v<T>) {
                from.Take();
            } else {
                return from.Take();
            }
        }
    };
    Awaiter operator co_await() && { return Awaiter(std::move(state_)); }
    Awaiter operator co_await() & { return Awaiter(state_); }

private:
    friend struct detail::TaskPromise<T>;
    friend class TaskSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> state_;
};

// The producer's side of a task that is not a coroutine: an operation that ends in a callback, on any thread.
// Copies share one task; only the first setting counts.
template <class T>
class TaskSource {
public:
    using Value = typename detail::TaskState<T>::Value;

    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> task() const { return Task<T>(state_); }

    // Any thread. False when the task was done already.
    bool SetResult(Value value = {}) const
    requires std::is_void_v<T>
    {
        return state_->Succeed(value);
    }
    bool SetResult(Value value) const
    requires(!std::is_void_v<T>)
    {
        return state_->Succeed(std::move(value));
    }
    bool SetException(std::exception_ptr error) const { return state_->Fail(std::move(error)); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    return Task<T>(this->state);
}

}  // namespace Platform
