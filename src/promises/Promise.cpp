/*
 * Ties promises to the application: thread tests and posting go to Dispatcher, errors to the
 * engine's log, and PromiseStartup::Run fills the pool of value-less promises, using
 * POOL_CAPACITY.
 */
#include "promises/Promise.h"

#include "core/app/Dispatcher.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework {

namespace detail {

bool IsOnMainThread() noexcept { return Dispatcher::IsOnMainThread(); }

void PostToMainThread(Callback<void()> action) { Dispatcher::RunOnMainThread(std::move(action)); }

void LogPromiseError(std::string_view text, PromiseState state) {
    Platform::Debug::LogError(Platform::Format(text, state));
}

void PromiseStartup::Run() { Promise<>::Init(); }

}  // namespace detail

void Promise<void>::Init() { detail::PromiseCore<void>::Fill(POOL_CAPACITY); }

}  // namespace OrvaneFramework
