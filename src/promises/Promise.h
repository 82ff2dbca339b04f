#pragma once

#include "promises/PromiseState.h"
#include "promises/detail/PromiseCore.h"

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <ranges>
#include <type_traits>

namespace OrvaneFramework {

template <class T = void>
class Promise;

namespace detail {

// Either branch is tested only for its own kind of promise, so a generic lambda is never tried with a placeholder.
template <class F, class T>
concept DoneCallback = (std::is_void_v<T> && std::is_invocable_v<std::decay_t<F>&>) ||
                       (!std::is_void_v<T> && std::is_invocable_v<std::decay_t<F>&, const ResultSlot<T>&>);

// Always keeps one copy for each outcome.
template <class F, class T>
concept AlwaysCallback = DoneCallback<F, T> && std::copy_constructible<std::decay_t<F>>;

template <class F>
concept ProgressCallback = (std::invocable<std::decay_t<F>&, float>);

template <class F>
concept FailCallback = (std::invocable<std::decay_t<F>&, const std::exception_ptr&>);

// Runs the start-up fill of the value-less pool (an engine load hook).
struct PromiseStartup {
    static void Run();
};

}  // namespace detail

// What every promise handle answers, whatever its result type: a const IBasePromise& binds to any of them.
class IBasePromise {
public:
    std::int32_t Id() const noexcept { return Base()->Id(); }
    PromiseState CurrentState() const noexcept { return Base()->State(); }

protected:
    // Every operation needs a promise behind the handle; only the test for emptiness does not.
    detail::PromiseCoreBase* Base() const noexcept {
        assert(core_ != nullptr && "operation on an empty promise handle (default-made or moved from)");
        return core_;
    }

    IBasePromise() noexcept = default;
    explicit IBasePromise(detail::PromiseCoreBase* core) noexcept : core_(core) {}
    // Only the handles count references: a copy of the base alone would not.
    IBasePromise(const IBasePromise&) noexcept = default;
    IBasePromise& operator=(const IBasePromise&) noexcept = default;
    ~IBasePromise() = default;

    detail::PromiseCoreBase* core_ = nullptr;
};

// A handle to a promise for everyone but its producer: register callbacks, read the state and the Id, chain.
// Handles share one pooled state; copying a handle is cheap. IPromise<T> does not convert to IPromise<>. A handle
// made empty or moved from refers to no promise: only operator bool may be asked of it (debug builds assert).
//
// What holds a state: every handle to it, the producer's and the consumers', and those that callbacks captured, on
// this promise or on others (the promise that Then returns is held by the callbacks on its source). A promise
// releases its callbacks once it settles, and when it goes back to its pool, so a callback may hold its own promise
// when that promise is sure to settle. A pending promise whose only handles are inside its own callbacks is never
// settled and never freed: its producer keeps its handle until it settles it.
//
// Callbacks run synchronously on the thread that settles the promise, in registration order; what a callback
// throws is not caught and leaves the settling call. A registration after settlement runs at once or is dropped:
//
//               while Pending         once Resolved               once Rejected
//   Done        appended              runs with the result        dropped
//   Progress    appended              runs with the last report   dropped
//   Catch       appended              dropped                     runs with the exception
//   Always      appended (both ways)  runs with the result        runs with T's default value
template <class T = void>
class IPromise : public IBasePromise {
public:
    using ValueType = T;

    // An empty handle, refers to no promise.
    IPromise() noexcept = default;
    IPromise(const IPromise& other) noexcept;
    IPromise(IPromise&& other) noexcept;
    IPromise& operator=(IPromise other) noexcept;
    ~IPromise();

    explicit operator bool() const noexcept { return core_ != nullptr; }

    template <detail::DoneCallback<T> F>
    void Done(F&& action) const;
    template <detail::ProgressCallback F>
    void Progress(F&& action) const;
    template <detail::FailCallback F>
    void Catch(F&& action) const;
    template <detail::AlwaysCallback<T> F>
    void Always(F&& action) const;

    // A new value-less promise that reports this one's progress, resolves after onSuccess ran and is rejected
    // with the same exception after onError ran. Either callback may be left out (nullptr); no value is passed on.
    template <class S = std::nullptr_t, class E = std::nullptr_t>
    IPromise<> Then(S&& onSuccess = nullptr, E&& onError = nullptr) const;

protected:
    template <class>
    friend class IPromise;

    explicit IPromise(detail::PromiseCore<T>* adopted) noexcept : IBasePromise(adopted) {}

    detail::PromiseCore<T>* Core() const noexcept { return static_cast<detail::PromiseCore<T>*>(Base()); }
};

// The producer's handle of a promise with a result of type T: it settles the promise once.
template <class T>
class Promise : public IPromise<T> {
public:
    // Callbacks of each kind that a promise keeps without allocating.
    static constexpr std::int32_t ACTIONS_CAPACITY = detail::CallbackList<void()>::kInlineCount;

    // An empty handle; promises are made by Create.
    Promise() noexcept = default;

    // From T's pool, or new when the pool is empty.
    static Promise Create();
    static IPromise<T> Resolved(T result);
    static IPromise<T> Rejected(std::exception_ptr exception);

    // With waitForMainThread off the main thread, the call is handed to the main thread as it is, and the state
    // is tested there.
    void Resolve(T result, bool waitForMainThread = false) const;
    void Reject(std::exception_ptr exception, bool waitForMainThread = false) const;
    void ReportProgress(float progress) const;

    // Settles like the first of the inputs to settle, with its value; never settles when there are none.
    template <std::ranges::input_range R>
    static IPromise<T> Race(R&& promises);

private:
    explicit Promise(detail::PromiseCore<T>* adopted) noexcept : IPromise<T>(adopted) {}
};

// The producer's handle of a value-less promise, and the combinators.
template <>
class Promise<void> : public IPromise<void> {
public:
    // The start-up fill of the value-less pool.
    static constexpr std::int32_t POOL_CAPACITY = 8;
    static constexpr std::int32_t ACTIONS_CAPACITY = detail::CallbackList<void()>::kInlineCount;

    Promise() noexcept = default;

    static Promise Create();
    static IPromise<> Resolved();
    static IPromise<> Rejected(std::exception_ptr exception);

    void Resolve() const;
    // Tests the state first, on the calling thread; only a pending promise is handed to the main thread.
    void Reject(std::exception_ptr exception, bool waitForMainThread = false) const;
    // Hands Resolve to the main thread, whatever the thread and the state.
    void ResolveOnMainThread() const;
    void ReportProgress(float progress) const;

    // Resolves when every input has resolved, is rejected with the first rejection. progress, when given, is
    // called with resolved/total after each resolution (also after a rejection). With no inputs: resolved at once.
    // The inputs may be promises of any one result type; their values are not collected.
    template <std::ranges::forward_range R, class F = std::nullptr_t>
    static IPromise<> All(R&& promises, F&& progress = nullptr);

    // Settles like the first of the inputs (promises of any one result type) to settle; never settles when there
    // are none.
    template <std::ranges::input_range R>
    static IPromise<> Race(R&& promises);

private:
    friend struct detail::PromiseStartup;

    explicit Promise(detail::PromiseCore<void>* adopted) noexcept : IPromise<void>(adopted) {}

    // The start-up fill of the value-less pool.
    static void Init();
};

}  // namespace OrvaneFramework

#include "promises/Promise-inl.h"
