/*
 * Handles forward their calls to the shared PromiseCore they point to, and copying, moving or
 * destroying a handle keeps that core's reference count right. Then makes a second promise and
 * registers callbacks on the source that settle it, so progress, completion and rejection travel
 * down a chain. Race and All are built from Then followed by Catch, and their callbacks hold the
 * combined promise through captured handles or a shared counter. Settling can be moved to the main
 * thread by posting a lambda that owns a copy of the handle.
 */
#pragma once

// Template bodies of Promise.h.

#include "promises/detail/MainThread.h"

#include <memory>
#include <utility>

namespace OrvaneFramework {

namespace detail {

// The primary template stays undefined, so a range of anything but promise handles does not
// compile. Promise<U> needs its own specialization because the one for IPromise<U> does not match
// a derived class.
template <class P>
struct PromiseValueOf;
template <class U>
struct PromiseValueOf<IPromise<U>> {
    using type = U;
};
template <class U>
struct PromiseValueOf<Promise<U>> {
    using type = U;
};

// The result type of the promises of a range of handles.
template <class R>
using RangePromiseValue = typename PromiseValueOf<std::remove_cvref_t<std::ranges::range_value_t<R>>>::type;

}  // namespace detail

// IPromise

template <class T>
IPromise<T>::IPromise(const IPromise& other) noexcept : IBasePromise(other) {
    // The base copies only the pointer; without AddRef both handles would later release the same
    // reference.
    if (core_) Core()->AddRef();
}

// The reference moves along with the pointer, so the count stays as it is and the emptied handle's
// destructor releases nothing.
template <class T>
IPromise<T>::IPromise(IPromise&& other) noexcept : IBasePromise(std::exchange(other.core_, nullptr)) {}

// The by-value parameter is already a copy or a moved handle. After the swap it holds the old core
// and releases it when it goes, so self-assignment needs no test.
template <class T>
IPromise<T>& IPromise<T>::operator=(IPromise other) noexcept {
    std::swap(core_, other.core_);
    return *this;
}

template <class T>
IPromise<T>::~IPromise() {
    if (core_) Core()->Release();
}

template <class T>
template <detail::DoneCallback<T> F>
void IPromise<T>::Done(F&& action) const {
    Core()->Done(std::forward<F>(action));
}

template <class T>
template <detail::ProgressCallback F>
void IPromise<T>::Progress(F&& action) const {
    Core()->Progress(std::forward<F>(action));
}

template <class T>
template <detail::FailCallback F>
void IPromise<T>::Catch(F&& action) const {
    Core()->Catch(std::forward<F>(action));
}

template <class T>
template <detail::AlwaysCallback<T> F>
void IPromise<T>::Always(F&& action) const {
    Core()->Always(std::forward<F>(action));
}

template <class T>
template <class S, class E>
IPromise<> IPromise<T>::Then(S&& onSuccess, E&& onError) const {
    // A literal nullptr is sorted out at compile time. IsGiven tests again at run time, and a
    // callback that fails that test is treated as left out.
    constexpr bool hasSuccess = !std::is_same_v<std::decay_t<S>, std::nullptr_t>;
    constexpr bool hasError = !std::is_same_v<std::decay_t<E>, std::nullptr_t>;
    static_assert(!hasSuccess || detail::DoneCallback<S, T>, "onSuccess must take what Done callbacks take");
    static_assert(!hasError || detail::FailCallback<E>, "onError must take the exception");
    using detail::Hold;

    auto* const source = Core();
    // A settled source runs onSuccess or onError inside this call, and they may drop the source's last handle:
    // the source must stay out of its pool until the last registration below is done.
    const IPromise keep = source->State() == PromiseState::Pending ? IPromise() : *this;
    auto next = Promise<>::Create();
    // The Done callback holds next; the other two reach it through that hold, since a promise releases its
    // three lists together.
    auto* const target = next.Core();
    // Registered first, so that on a resolved source the last report reaches next while it is
    // still pending.
    source->Progress([target](float progress) { target->ReportProgress(progress, Hold::Owner); });

    if constexpr (hasSuccess) {
        if (detail::IsGiven(onSuccess)) {
            source->Done([owner = next, onSuccess = std::decay_t<S>(std::forward<S>(onSuccess))]<class... V>(
                             const V&... value) mutable {
                onSuccess(value...);
                owner.Core()->Resolve({}, Hold::Owner);
            });
        } else {
            source->Done([owner = next]<class... V>(const V&...) { owner.Core()->Resolve({}, Hold::Owner); });
        }
    } else {
        source->Done([owner = next]<class... V>(const V&...) { owner.Core()->Resolve({}, Hold::Owner); });
    }

    // Rejection passes through even without onError. Race and All rely on this, since their Catch
    // sits on the promise that Then returns and not on the input.
    auto reject = [target](const std::exception_ptr& exception) { target->Reject(exception, Hold::Owner); };
    if constexpr (hasError) {
        if (detail::IsGiven(onError)) {
            source->Catch([target, onError = std::decay_t<E>(std::forward<E>(onError))](
                              const std::exception_ptr& exception) mutable {
                // onError only observes: the same exception goes on to next, so a Catch registered
                // there runs too.
                onError(exception);
                target->Reject(exception, Hold::Owner);
            });
        } else {
            source->Catch(reject);
        }
    } else {
        source->Catch(reject);
    }
    return next;
}

// Promise<T>

template <class T>
Promise<T> Promise<T>::Create() {
    // The handle adopts what Take returns without AddRef; its destructor gives that reference back
    // through Release.
    return Promise(detail::PromiseCore<T>::Take());
}

template <class T>
IPromise<T> Promise<T>::Resolved(T result) {
    auto promise = Create();
    promise.Resolve(std::move(result));
    return promise;
}

template <class T>
IPromise<T> Promise<T>::Rejected(std::exception_ptr exception) {
    auto promise = Create();
    promise.Reject(std::move(exception));
    return promise;
}

template <class T>
void Promise<T>::Resolve(T result, bool waitForMainThread) const {
    // Fetched before any posting, so that the assert for an empty handle fires in the calling
    // thread.
    auto* const core = this->Core();
    if (waitForMainThread && !detail::IsOnMainThread()) {
        // The copied handle keeps the promise alive until the main thread gets to it. The second
        // call passes false and settles there; mutable lets it move the result out.
        detail::PostToMainThread(
            [self = *this, result = std::move(result)]() mutable { self.Resolve(std::move(result), false); });
        return;
    }
    core->Resolve(std::move(result), detail::Hold::Call);
}

template <class T>
void Promise<T>::Reject(std::exception_ptr exception, bool waitForMainThread) const {
    auto* const core = this->Core();
    if (waitForMainThread && !detail::IsOnMainThread()) {
        detail::PostToMainThread(
            [self = *this, exception = std::move(exception)]() mutable { self.Reject(std::move(exception), false); });
        return;
    }
    core->Reject(std::move(exception), detail::Hold::Call);
}

template <class T>
void Promise<T>::ReportProgress(float progress) const {
    this->Core()->ReportProgress(progress, detail::Hold::Call);
}

template <class T>
template <std::ranges::input_range R>
IPromise<T> Promise<T>::Race(R&& promises) {
    static_assert(std::is_same_v<detail::RangePromiseValue<R>, T>, "Race takes promises of its own result type");
    auto race = Create();
    for (auto&& input : promises) {
        input
            .Then([race](const T& value) {
                // Later inputs still run their callbacks but find race settled. If one input
                // resolves with 7 and another later with 9, race keeps 7.
                if (race.CurrentState() == PromiseState::Pending) race.Resolve(value);
            })
            .Catch([race](const std::exception_ptr& exception) {
                if (race.CurrentState() == PromiseState::Pending) race.Reject(exception);
            });
    }
    return race;
}

// Promise<>

inline Promise<> Promise<void>::Create() { return Promise(detail::PromiseCore<void>::Take()); }

inline IPromise<> Promise<void>::Resolved() {
    auto promise = Create();
    promise.Resolve();
    return promise;
}

inline IPromise<> Promise<void>::Rejected(std::exception_ptr exception) {
    auto promise = Create();
    promise.Reject(std::move(exception));
    return promise;
}

inline void Promise<void>::Resolve() const { Core()->Resolve({}, detail::Hold::Call); }

inline void Promise<void>::Reject(std::exception_ptr exception, bool waitForMainThread) const {
    auto* const core = Core();
    // The posted call comes through here again on the main thread, so a promise settled in the
    // meantime is logged there and not rejected a second time.
    if (const auto state = core->State(); state != PromiseState::Pending) {
        detail::LogPromiseError("Trying to reject promise with state: {0}", state);
        return;
    }
    if (waitForMainThread && !detail::IsOnMainThread()) {
        detail::PostToMainThread(
            [self = *this, exception = std::move(exception)]() mutable { self.Reject(std::move(exception), false); });
        return;
    }
    core->Reject(std::move(exception), detail::Hold::Call);
}

inline void Promise<void>::ResolveOnMainThread() const {
    // An empty handle is caught here rather than later on the main thread.
    Core();
    detail::PostToMainThread([self = *this] { self.Resolve(); });
}

inline void Promise<void>::ReportProgress(float progress) const {
    Core()->ReportProgress(progress, detail::Hold::Call);
}

template <std::ranges::forward_range R, class F>
IPromise<> Promise<void>::All(R&& promises, F&& progress) {
    using Progress = detail::Callback<void(float)>;
    constexpr bool hasProgress = !std::is_same_v<std::decay_t<F>, std::nullptr_t>;
    static_assert(!hasProgress || detail::ProgressCallback<F>, "progress must take a float");
    using Value = detail::RangePromiseValue<R>;

    // Counted before any callback is registered, which takes a second pass and so a forward range.
    // Inputs that are already resolved run their callback inside the loop below; a total that grew
    // with the loop would be reached at the first of them.
    const auto total = static_cast<std::int32_t>(std::ranges::distance(promises));
    if (total == 0) return Resolved();

    struct Count {
        std::int32_t total;
        std::int32_t current = 0;
        Progress progress;
        Promise<> all;
    };
    auto count = std::make_shared<Count>(Count{total, 0, {}, Create()});
    if constexpr (hasProgress) {
        if (detail::IsGiven(progress)) count->progress = Progress(std::forward<F>(progress));
    }
    auto all = count->all;

    // Each input gets a copy of this lambda, and all copies share one Count. With four inputs the
    // second resolution reports 0.5. A rejected input never adds to current, so after one
    // rejection it stops at 3 and Resolve is not reached. Progress is called before Resolve, so
    // 1.0 arrives while all is still pending.
    auto resolved = [count]<class... V>(const V&...) {
        ++count->current;
        if (count->progress) {
            count->progress(static_cast<float>(count->current) / static_cast<float>(count->total));
        }
        if (count->current == count->total && count->all.CurrentState() == PromiseState::Pending) {
            count->all.Resolve();
        }
    };
    for (auto&& input : promises) {
        static_assert(std::is_same_v<typename std::remove_cvref_t<decltype(input)>::ValueType, Value>);
        input.Then(resolved).Catch([all](const std::exception_ptr& exception) {
            if (all.CurrentState() == PromiseState::Pending) all.Reject(exception);
        });
    }
    return all;
}

template <std::ranges::input_range R>
IPromise<> Promise<void>::Race(R&& promises) {
    using Value = detail::RangePromiseValue<R>;
    auto race = Create();
    for (auto&& input : promises) {
        static_assert(std::is_same_v<typename std::remove_cvref_t<decltype(input)>::ValueType, Value>);
        input
            .Then([race]<class... V>(const V&...) {
                if (race.CurrentState() == PromiseState::Pending) race.Resolve();
            })
            .Catch([race](const std::exception_ptr& exception) {
                if (race.CurrentState() == PromiseState::Pending) race.Reject(exception);
            });
    }
    return race;
}

}  // namespace OrvaneFramework
