#pragma once

// The process's backend client, drained by the engine loop once per frame. Main thread.

#include <memory>

#include "platform/backend/IBackendClient.h"

namespace Platform::Backend {

class Backend {
public:
    // The client installed last, else an HttpBackendClient for the service made on first use.
    static IBackendClient& Client();
    // Installs a client; null goes back to the default one.
    static void SetClient(std::shared_ptr<IBackendClient> client);
    // Drains the client in use, which stays alive while its callbacks run (one may install another); makes none
    // when none was made yet.
    static std::size_t Drain();
};

}  // namespace Platform::Backend
