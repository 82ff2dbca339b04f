#include "platform/net/Http.h"

#include "platform/engine/Engine.h"
#include "platform/net/CurlHttpClient.h"

namespace Platform::Net {

namespace {
std::shared_ptr<IHttpClient>& Current() {
    static std::shared_ptr<IHttpClient> client;
    return client;
}

// Finished requests reach the system on the main thread, before the frame's updates.
const Engine::HookId kDrainEachFrame =
    Engine::AddLoadHook([] { Engine::Instance().AddFrameHook(FramePhase::EarlyUpdate, [] { Http::Drain(); }); });
}  // namespace

IHttpClient& Http::Client() {
    auto& client = Current();
    if (!client) client = std::make_shared<CurlHttpClient>();
    return *client;
}

void Http::SetClient(std::shared_ptr<IHttpClient> client) { Current() = std::move(client); }

std::shared_ptr<WebRequest> Http::Send(Request request, Completion onComplete) {
    return Client().Send(std::move(request), std::move(onComplete));
}

std::size_t Http::Drain() {
    const auto& client = Current();
    return client ? client->Drain() : 0;
}

}  // namespace Platform::Net
