/*
 * Type-erased storage for one callable in an object of fixed size. Construction and Emplace choose
 * a table of functions for the callable's decayed type, and later calls, moves and destruction go
 * through that table without knowing the type. A null ops_ is the one mark of emptiness: storage_
 * holds a live callable or heap pointer only while ops_ is set, so each step that ends or hands
 * over the callable must clear it.
 */
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace OrvaneFramework::detail {

// False for what stands for "no callback": nullptr, an empty std::function, a null function pointer.
template <class F>
bool IsGiven(const F& f) noexcept {
    if constexpr (std::is_same_v<std::decay_t<F>, std::nullptr_t>) {
        return false;
    } else if constexpr (std::is_constructible_v<bool, const F&>) {
        // A captureless lambda also lands here through its conversion to a function pointer, and
        // yields true.
        return static_cast<bool>(f);
    } else {
        return true;
    }
}

template <class Signature>
class Callback;

// A callable that a Callback<R(Args...)> can hold (and not a Callback itself).
template <class F, class C>
concept StoredAs = !std::is_same_v<std::remove_cvref_t<F>, C> && C::template kAccepts<std::decay_t<F>>;

// A move-only callable that keeps captures of up to kInlineSize bytes inside itself, so that storing a small
// lambda allocates nothing; larger ones go to the heap.
template <class R, class... Args>
class Callback<R(Args...)> {
public:
    // With 8-byte pointers this is 40 bytes: a lambda capturing five pointers stays inline, one
    // capturing six is allocated.
    static constexpr std::size_t kInlineSize = 5 * sizeof(void*);

    // Tested as an lvalue because that is how invoke calls the stored object.
    template <class Fn>
    static constexpr bool kAccepts = std::is_invocable_r_v<R, Fn&, Args...>;

    Callback() noexcept = default;

    template <StoredAs<Callback> F>
    Callback(F&& f) {
        Construct(std::forward<F>(f));
    }

    // Replaces the callable in place.
    template <StoredAs<Callback> F>
    void Emplace(F&& f) {
        // The old callable ends first, so f must not refer into it. If construction then throws,
        // the Callback is left empty.
        Reset();
        Construct(std::forward<F>(f));
    }

    Callback(Callback&& other) noexcept : ops_(other.ops_) {
        if (ops_) {
            ops_->relocate(storage_, other.storage_);
            // relocate has already ended the callable in other; with its table kept, other's
            // destructor would destroy it again.
            other.ops_ = nullptr;
        }
    }

    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->relocate(storage_, other.storage_);
                ops_ = std::exchange(other.ops_, nullptr);
            }
        }
        return *this;
    }

    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;

    ~Callback() { Reset(); }

    void Reset() noexcept {
        // ops_ is cleared before the destructor runs, so a callable whose destruction reaches back
        // here finds an empty Callback.
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // Precondition: a callable is held, as ops_ is dereferenced without a check.
    R operator()(Args... args) { return ops_->invoke(storage_, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*invoke)(void*, Args...);
        // Moves the callable from src into the raw storage dst and ends src's callable.
        void (*relocate)(void* dst, void* src) noexcept;
        void (*destroy)(void*) noexcept;
    };

    template <class F>
    void Construct(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (FitsInline<Fn>()) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &kInlineOps<Fn>;
        } else {
            *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
            ops_ = &kHeapOps<Fn>;
        }
    }

    template <class Fn>
    static constexpr bool FitsInline() {
        // relocate is noexcept, so a type whose move may throw goes to the heap, where moving
        // copies only the pointer.
        return sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(void*) && std::is_nothrow_move_constructible_v<Fn>;
    }

    template <class Fn>
    static constexpr Ops kInlineOps{
        [](void* s, Args... args) -> R {
            return std::invoke(*std::launder(reinterpret_cast<Fn*>(s)), std::forward<Args>(args)...);
        },
        [](void* dst, void* src) noexcept {
            // A trivially copyable type has a trivial destructor, so the source needs no ending
            // call.
            if constexpr (std::is_trivially_copyable_v<Fn>) {
                std::memcpy(dst, src, sizeof(Fn));
            } else {
                Fn* from = std::launder(reinterpret_cast<Fn*>(src));
                ::new (dst) Fn(std::move(*from));
                from->~Fn();
            }
        },
        [](void* s) noexcept { std::launder(reinterpret_cast<Fn*>(s))->~Fn(); },
    };

    template <class Fn>
    static constexpr Ops kHeapOps{
        [](void* s, Args... args) -> R {
            return std::invoke(**reinterpret_cast<Fn**>(s), std::forward<Args>(args)...);
        },
        [](void* dst, void* src) noexcept { std::memcpy(dst, src, sizeof(Fn*)); },
        [](void* s) noexcept { delete *reinterpret_cast<Fn**>(s); },
    };

    alignas(void*) unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace OrvaneFramework::detail
