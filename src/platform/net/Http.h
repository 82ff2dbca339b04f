#pragma once

// The process's HTTP client, drained by the engine loop once per frame. Main thread.

#include <memory>

#include "platform/net/WebRequest.h"

namespace Platform::Net {

class Http {
public:
    // The client installed last, else a CurlHttpClient with default options made on first use.
    static IHttpClient& Client();
    // Installs a client; null goes back to the default one. A replaced client stops when its last owner lets it go.
    static void SetClient(std::shared_ptr<IHttpClient> client);

    static std::shared_ptr<WebRequest> Send(Request request, Completion onComplete = {});
    // Drains the client in use; makes none when none was made yet.
    static std::size_t Drain();
};

}  // namespace Platform::Net
