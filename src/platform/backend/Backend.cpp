/*
 * Holds the one backend client and drains it early in each frame. Client creates an HTTP client on
 * first use unless SetClient has supplied another.
 */
#include "platform/backend/Backend.h"

#include "platform/backend/HttpBackendClient.h"
#include "platform/engine/Engine.h"

namespace Platform::Backend {

namespace {

std::shared_ptr<IBackendClient>& Current() {
    static std::shared_ptr<IBackendClient> client;
    return client;
}

// Answers reach the system on the main thread, before the frame's updates.
const Engine::HookId kDrainEachFrame =
    Engine::AddLoadHook([] { Engine::Instance().AddFrameHook(FramePhase::EarlyUpdate, [] { Backend::Drain(); }); });

}  // namespace

IBackendClient& Backend::Client() {
    auto& client = Current();
    if (!client) client = std::make_shared<HttpBackendClient>();
    return *client;
}

void Backend::SetClient(std::shared_ptr<IBackendClient> client) { Current() = std::move(client); }

std::size_t Backend::Drain() {
    // The copy keeps the client alive if SetClient replaces it during the drain. Without a client
    // nothing is created and the result is 0.
    const std::shared_ptr<IBackendClient> client = Current();
    return client ? client->Drain() : 0;
}

}  // namespace Platform::Backend
