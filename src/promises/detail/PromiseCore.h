#pragma once

#include "promises/PromiseState.h"
#include "promises/detail/CallbackList.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

namespace OrvaneFramework::detail {

// The one Id counter of every promise type; advanced from whichever thread makes or returns a promise.
inline std::atomic<std::int32_t> autoId{0};

inline std::int32_t NextPromiseId() noexcept { return autoId.fetch_add(1, std::memory_order_relaxed); }

// Writes `text` with {0} replaced by the state's name as an error line to the engine log.
void LogPromiseError(std::string_view text, PromiseState state);

// The pool's lock: held for a pop or a push only, so a spin that yields beats a mutex's two read-modify-writes.
class SpinLock {
public:
    void lock() noexcept {
        while (locked_.exchange(true, std::memory_order_acquire)) {
            while (locked_.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};

// Whether a settling call must hold the state itself: a callback may drop the handle that the call came through.
// Callbacks registered by Then hold the promise they settle, so they need not.
enum class Hold { Call, Owner };

struct NoResult {};

// What every promise state answers, whatever its result type.
class PromiseCoreBase {
public:
    std::int32_t Id() const noexcept { return id_; }
    PromiseState State() const noexcept { return state_.load(std::memory_order_acquire); }

protected:
    explicit PromiseCoreBase(std::int32_t id) noexcept : id_(id) {}

    std::int32_t id_;
    std::atomic<PromiseState> state_{PromiseState::Pending};
};

template <class T>
using ResultSlot = std::conditional_t<std::is_void_v<T>, NoResult, T>;

template <class T>
struct DoneSignatureOf {
    using type = void(const T&);
};
template <>
struct DoneSignatureOf<void> {
    using type = void();
};

// The shared state behind the promise handles: counted by the handles, taken from and returned to the pool of
// its result type. It has no lock: one thread at a time settles it and registers on it.
template <class T>
class PromiseCore : public PromiseCoreBase {
public:
    using DoneSignature = typename DoneSignatureOf<T>::type;
    using ProgressSignature = void(float);
    using FailSignature = void(const std::exception_ptr&);

    PromiseCore(const PromiseCore&) = delete;
    PromiseCore& operator=(const PromiseCore&) = delete;

    // Pops the pool's top (it keeps the Id given at its return) or makes a new state with the next Id. The
    // caller owns the one reference.
    static PromiseCore* Take() {
        auto& pool = PoolOf();
        {
            std::lock_guard lock(pool.locker);
            if (auto* top = pool.top) {
                pool.top = top->next_;
                return top;
            }
        }
        return new PromiseCore(NextPromiseId());
    }

    // Makes `count` new states and pushes them onto the pool.
    static void Fill(int count) {
        auto& pool = PoolOf();
        for (int i = 0; i < count; ++i) {
            auto* core = new PromiseCore(NextPromiseId());
            std::lock_guard lock(pool.locker);
            core->next_ = pool.top;
            pool.top = core;
        }
    }

    void AddRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }

    // The last release resets the state and returns it to its pool with a new Id, the first time; the second
    // time it is freed. A count of 1 is the caller's own reference: nobody else can take one meanwhile.
    void Release() noexcept {
        if (refs_.load(std::memory_order_acquire) != 1 && refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        if (recycled_) {
            delete this;
            return;
        }
        Dispose();
        recycled_ = true;
        refs_.store(1, std::memory_order_relaxed);
        auto& pool = PoolOf();
        std::lock_guard lock(pool.locker);
        id_ = NextPromiseId();
        next_ = pool.top;
        pool.top = this;
    }

    template <class F>
    void Done(F&& action) {
        if (!IsGiven(action)) return;
        switch (State()) {
            case PromiseState::Pending: doneActions_.Add(std::forward<F>(action)); break;
            case PromiseState::Resolved: {
                KeepAlive keep(this);
                CallDone(action);
                break;
            }
            case PromiseState::Rejected: break;
        }
    }

    template <class F>
    void Progress(F&& action) {
        if (!IsGiven(action)) return;
        switch (State()) {
            case PromiseState::Pending: progressActions_.Add(std::forward<F>(action)); break;
            case PromiseState::Resolved: {
                KeepAlive keep(this);
                action(progress_);
                break;
            }
            case PromiseState::Rejected: break;
        }
    }

    template <class F>
    void Catch(F&& action) {
        if (!IsGiven(action)) return;
        switch (State()) {
            case PromiseState::Pending: failActions_.Add(std::forward<F>(action)); break;
            case PromiseState::Resolved: break;
            case PromiseState::Rejected: {
                KeepAlive keep(this);
                action(std::as_const(exception_));
                break;
            }
        }
    }

    // The action runs on resolution with the result, on rejection with no value or T's default value.
    template <class F>
    void Always(F&& action) {
        if (!IsGiven(action)) return;
        if (State() == PromiseState::Pending) {
            using Fn = std::decay_t<F>;
            doneActions_.Add(Fn(action));
            failActions_.Add([fn = Fn(std::forward<F>(action))](const std::exception_ptr&) mutable {
                if constexpr (std::is_void_v<T>) {
                    fn();
                } else {
                    fn(T{});
                }
            });
            return;
        }
        KeepAlive keep(this);
        CallDone(action);
    }

    // Settling: a promise that has settled already writes the error line and stays as it is.
    void Resolve(ResultSlot<T> result, Hold hold) {
        if (const auto state = State(); state != PromiseState::Pending) {
            LogPromiseError("Trying to relolve promise with state: {0}", state);
            return;
        }
        result_ = std::move(result);
        state_.store(PromiseState::Resolved, std::memory_order_release);
        if (Idle()) return;
        SettleScope scope(this, hold);
        for (std::uint32_t i = 0; i < doneActions_.Size(); ++i) {
            if constexpr (std::is_void_v<T>) {
                doneActions_[i]();
            } else {
                doneActions_[i](std::as_const(result_));
            }
        }
    }

    void Reject(std::exception_ptr exception, Hold hold) {
        if (const auto state = State(); state != PromiseState::Pending) {
            LogPromiseError("Trying to reject promise with state: {0}", state);
            return;
        }
        exception_ = std::move(exception);
        state_.store(PromiseState::Rejected, std::memory_order_release);
        if (Idle()) return;
        SettleScope scope(this, hold);
        for (std::uint32_t i = 0; i < failActions_.Size(); ++i) failActions_[i](std::as_const(exception_));
    }

    void ReportProgress(float progress, Hold hold) {
        if (const auto state = State(); state != PromiseState::Pending) {
            LogPromiseError(std::is_void_v<T> ? "Trying to report progress on promise with state: {0}"
                                              : "Trying to report progress on promise with state {0}",
                            state);
            return;
        }
        progress_ = progress;
        if (progressActions_.Empty()) return;
        ProgressScope scope(this, hold);
        for (std::uint32_t i = 0; i < progressActions_.Size(); ++i) progressActions_[i](progress);
    }

private:
    struct Pool {
        SpinLock locker;
        PromiseCore* top = nullptr;
    };

    // Never destroyed: the last handle of a promise may go after static destruction has begun.
    static Pool& PoolOf() {
        static Pool* const pool = new Pool;
        return *pool;
    }

    // A callback may drop the handle that it was reached through; the state lives until the callback is done.
    struct KeepAlive {
        explicit KeepAlive(PromiseCore* core, Hold hold = Hold::Call) noexcept : core(core), held(hold == Hold::Call) {
            if (held) core->AddRef();
        }
        ~KeepAlive() {
            if (held) core->Release();
        }
        KeepAlive(const KeepAlive&) = delete;
        KeepAlive& operator=(const KeepAlive&) = delete;
        PromiseCore* core;
        bool held;
    };

    // A settled promise never runs its lists again, so they are released as soon as the settling walk ends,
    // also when a callback threw; a callback that captures its own promise then no longer keeps it alive. The
    // three lists go together (the callbacks of one Then share one hold on their promise), after the outermost
    // progress walk when the promise settled inside one.
    struct SettleScope : KeepAlive {
        using KeepAlive::KeepAlive;
        ~SettleScope() {
            if (this->core->progressWalks_ == 0) this->core->ReleaseLists();
        }
    };

    struct ProgressScope : KeepAlive {
        ProgressScope(PromiseCore* core, Hold hold) noexcept : KeepAlive(core, hold) { ++core->progressWalks_; }
        ~ProgressScope() {
            if (--this->core->progressWalks_ == 0 && this->core->State() != PromiseState::Pending) {
                this->core->ReleaseLists();
            }
        }
    };

    explicit PromiseCore(std::int32_t id) noexcept : PromiseCoreBase(id) {}
    ~PromiseCore() = default;

    bool Idle() const noexcept { return doneActions_.Empty() && failActions_.Empty() && progressActions_.Empty(); }

    template <class F>
    void CallDone(F& action) {
        if constexpr (std::is_void_v<T>) {
            action();
        } else {
            action(std::as_const(result_));
        }
    }

    void ReleaseLists() noexcept {
        doneActions_.Clear();
        progressActions_.Clear();
        failActions_.Clear();
    }

    void Dispose() noexcept {
        progress_ = 0;
        result_ = ResultSlot<T>{};
        ReleaseLists();
        state_.store(PromiseState::Pending, std::memory_order_relaxed);
        exception_ = nullptr;
    }

    std::atomic<std::uint32_t> refs_{1};
    bool recycled_ = false;
    std::uint32_t progressWalks_ = 0;
    CallbackList<DoneSignature> doneActions_;
    CallbackList<ProgressSignature> progressActions_;
    CallbackList<FailSignature> failActions_;
    std::exception_ptr exception_;
    [[no_unique_address]] ResultSlot<T> result_{};
    float progress_ = 0;
    PromiseCore* next_ = nullptr;
};

}  // namespace OrvaneFramework::detail
