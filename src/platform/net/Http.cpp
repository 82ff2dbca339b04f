#include "platform/net/Http.h"

#include "platform/engine/Engine.h"
#include "platform/net/CompletionQueue.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/MainThread.h"

namespace Platform::Net {

namespace {
std::shared_ptr<IHttpClient>& Current() {
    static std::shared_ptr<IHttpClient> client;
    return client;
}

CompletionQueue& MainThreadQueue() {
    static CompletionQueue queue;
    return queue;
}

// Finished requests reach the system on the main thread, before the frame's updates, and the work they post runs
// right after them.
const Engine::HookId kDrainEachFrame = Engine::AddLoadHook([] {
    MainThread::Clear();
    Engine::Instance().AddFrameHook(FramePhase::EarlyUpdate, [] {
        Http::Drain();
        MainThread::Drain();
    });
});
}  // namespace

void MainThread::Post(std::function<void()> work) { MainThreadQueue().Push(std::move(work)); }

std::size_t MainThread::Drain() { return MainThreadQueue().Drain(); }

void MainThread::Clear() {
    // Dropping work can drop more: a coroutine that never resumes lets go of the one that awaited it.
    while (MainThreadQueue().Size() > 0) MainThreadQueue().Clear();
}

std::size_t MainThread::Pending() { return MainThreadQueue().Size(); }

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
