#pragma once

#include "promises/detail/Callback.h"

namespace OrvaneFramework::detail {

// The promises' way to the main thread: the dispatcher's, without its engine side in every includer.
bool IsOnMainThread() noexcept;
void PostToMainThread(Callback<void()> action);

}  // namespace OrvaneFramework::detail
