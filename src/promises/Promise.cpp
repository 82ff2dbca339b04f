#include "promises/Promise.h"

#include "platform/base/Format.h"

#include <cstdio>
#include "core/app/Dispatcher.h"

namespace OrvaneFramework {

namespace detail {

bool IsOnMainThread() noexcept { return Dispatcher::IsOnMainThread(); }

void PostToMainThread(Callback<void()> action) { Dispatcher::RunOnMainThread(std::move(action)); }

void LogPromiseError(std::string_view text, PromiseState state) {
    std::fprintf(stderr, "%s\n", Platform::Format(text, state).c_str());
}

void PromiseStartup::Run() { Promise<>::Init(); }

}  // namespace detail

void Promise<void>::Init() { detail::PromiseCore<void>::Fill(POOL_CAPACITY); }

}  // namespace OrvaneFramework
