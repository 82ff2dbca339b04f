#pragma once

#include "promises/detail/Callback.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace OrvaneFramework::detail {

// The callbacks of one kind registered on a promise, in registration order. The first two live inside the list;
// later ones are boxed, so an entry never moves while it runs, even when it registers another entry.
template <class Signature>
class CallbackList {
public:
    static constexpr std::uint32_t kInlineCount = 2;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    std::uint32_t Size() const noexcept { return size_; }
    bool Empty() const noexcept { return size_ == 0; }

    Callback<Signature>& operator[](std::uint32_t i) noexcept {
        return i < kInlineCount ? inline_[i] : *overflow_[i - kInlineCount];
    }

    template <class F>
    void Add(F&& f) {
        if (size_ < kInlineCount) {
            inline_[size_].Emplace(std::forward<F>(f));
        } else {
            overflow_.push_back(std::make_unique<Callback<Signature>>(std::forward<F>(f)));
        }
        ++size_;
    }

    // Ends every callback and what it captured.
    void Clear() noexcept {
        const auto count = std::exchange(size_, 0);
        for (std::uint32_t i = 0; i < count && i < kInlineCount; ++i) inline_[i].Reset();
        if (!overflow_.empty()) std::vector<std::unique_ptr<Callback<Signature>>>().swap(overflow_);
    }

private:
    Callback<Signature> inline_[kInlineCount];
    std::vector<std::unique_ptr<Callback<Signature>>> overflow_;
    std::uint32_t size_ = 0;
};

}  // namespace OrvaneFramework::detail
