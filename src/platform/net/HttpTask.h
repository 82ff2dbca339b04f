#pragma once

// Web requests as tasks.

#include <memory>

#include "platform/net/WebRequest.h"
#include "platform/tasks/Task.h"

namespace Platform::Net {

// Sends the request through Http::Client(). The task completes with the finished request, whatever its status, or
// fails with an IOException of the network error's text (WebRequest's k... texts). Main thread.
Task<std::shared_ptr<const WebRequest>> SendAsync(Request request);

}  // namespace Platform::Net
