#pragma once

#include "promises/PromiseState.h"
#include "promises/detail/CallbackList.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

namespace OrvaneFramework::detail {

// The one Id counter of every promise type; advanced from whichever thread makes or returns a promise.
inline std::atomic<std::int32_t> autoId{0};

inline std::int32_t NextPromiseId() noexcept { return autoId.fetch_add(1, std::memory_order_relaxed); }

// Writes `text` with {0} replaced by the state's name as an error line to the engine log.
void LogPromiseError(std::string_view text, PromiseState state);

struct NoResult {};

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
class PromiseCore {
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
    // time it is freed.
    void Release() noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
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

    std::int32_t Id() const noexcept { return id_; }
    PromiseState State() const noexcept { return state_.load(std::memory_order_acquire); }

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

    // The settling steps after the caller's checks; the state is Pending.
    void Resolve(ResultSlot<T> result) {
        result_ = std::move(result);
        state_.store(PromiseState::Resolved, std::memory_order_release);
        if (Idle()) return;
        SettleScope scope(this);
        for (std::uint32_t i = 0; i < doneActions_.Size(); ++i) {
            if constexpr (std::is_void_v<T>) {
                doneActions_[i]();
            } else {
                doneActions_[i](std::as_const(result_));
            }
        }
    }

    void Reject(std::exception_ptr exception) {
        exception_ = std::move(exception);
        state_.store(PromiseState::Rejected, std::memory_order_release);
        if (Idle()) return;
        SettleScope scope(this);
        for (std::uint32_t i = 0; i < failActions_.Size(); ++i) failActions_[i](std::as_const(exception_));
    }

    void ReportProgress(float progress) {
        progress_ = progress;
        if (progressActions_.Empty()) return;
        ProgressScope scope(this);
        for (std::uint32_t i = 0; i < progressActions_.Size(); ++i) progressActions_[i](progress);
    }

private:
    struct Pool {
        std::mutex locker;
        PromiseCore* top = nullptr;
    };

    // Never destroyed: the last handle of a promise may go after static destruction has begun.
    static Pool& PoolOf() {
        static Pool* const pool = new Pool;
        return *pool;
    }

    // A callback may drop the handle that it was reached through; the state lives until the callback is done.
    struct KeepAlive {
        explicit KeepAlive(PromiseCore* core) noexcept : core(core) { core->AddRef(); }
        ~KeepAlive() { core->Release(); }
        KeepAlive(const KeepAlive&) = delete;
        KeepAlive& operator=(const KeepAlive&) = delete;
        PromiseCore* core;
    };

    // A settled promise never runs its lists again, so they are released as soon as the settling walk ends,
    // also when a callback threw; a callback that captures its own promise then no longer keeps it alive. A
    // progress walk that settled the promise from inside releases the progress list when it ends.
    struct SettleScope : KeepAlive {
        using KeepAlive::KeepAlive;
        ~SettleScope() {
            this->core->doneActions_.Clear();
            this->core->failActions_.Clear();
            if (this->core->progressWalks_ == 0) this->core->progressActions_.Clear();
        }
    };

    struct ProgressScope : KeepAlive {
        explicit ProgressScope(PromiseCore* core) noexcept : KeepAlive(core) { ++core->progressWalks_; }
        ~ProgressScope() {
            if (--this->core->progressWalks_ == 0 && this->core->State() != PromiseState::Pending) {
                this->core->progressActions_.Clear();
            }
        }
    };

    explicit PromiseCore(std::int32_t id) noexcept : id_(id) {}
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

    void Dispose() noexcept {
        progress_ = 0;
        result_ = ResultSlot<T>{};
        doneActions_.Clear();
        progressActions_.Clear();
        failActions_.Clear();
        state_.store(PromiseState::Pending, std::memory_order_relaxed);
        exception_ = nullptr;
    }

    std::atomic<std::uint32_t> refs_{1};
    std::int32_t id_;
    std::atomic<PromiseState> state_{PromiseState::Pending};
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
