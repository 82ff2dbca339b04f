#include "core/app/Dispatcher.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "promises/Promise.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace OrvaneFramework {

namespace {

struct Queue {
    Queue() {
        backlog.reserve(8);
        actions.reserve(8);
    }

    std::atomic<std::thread::id> mainThread{};
    std::atomic<Dispatcher*> instance{nullptr};
    // Set after an append under the lock, read without it once per frame.
    std::atomic<bool> queued{false};
    std::mutex lock;
    std::vector<Dispatcher::Action> backlog;
    // The batch being run; swapped with the backlog, so a steady stream of posts allocates nothing.
    std::vector<Dispatcher::Action> actions;
};

// Never destroyed: posts and promise releases may come while static destruction runs.
Queue& TheQueue() {
    static Queue* const queue = new Queue;
    return *queue;
}

}  // namespace

Dispatcher::~Dispatcher() {
    auto* self = this;
    TheQueue().instance.compare_exchange_strong(self, nullptr);
}

void Dispatcher::Initialize() {
    auto& q = TheQueue();
    if (q.instance.load()) return;
    auto* object = Platform::GameObject::Create("Dispatcher");
    auto* dispatcher = object->AddComponent<Dispatcher>();
    // A new dispatcher learns the main thread anew at its first update.
    q.mainThread.store(std::thread::id());
    q.instance.store(dispatcher);
    Platform::Object::DontDestroyOnLoad(object);
}

void Dispatcher::RunOnMainThread(Action action) {
    auto& q = TheQueue();
    std::lock_guard lock(q.lock);
    q.backlog.push_back(std::move(action));
    q.queued.store(true);
}

bool Dispatcher::IsOnMainThread() noexcept {
    auto& q = TheQueue();
    return q.instance.load() != nullptr && q.mainThread.load() == std::this_thread::get_id();
}

void Dispatcher::RunAsync(std::function<void()> action) {
    std::thread([action = std::move(action)] {
        try {
            action();
        } catch (...) {
            Platform::Debug::LogException(std::current_exception());
        }
    }).detach();
}

void Dispatcher::Process() {
    auto& q = TheQueue();
    if (q.mainThread.load() == std::thread::id()) q.mainThread.store(std::this_thread::get_id());
    if (!q.queued.load()) return;
    {
        std::lock_guard lock(q.lock);
        std::swap(q.backlog, q.actions);
        q.queued.store(false);
    }
    for (auto& action : q.actions) {
        try {
            action();
        } catch (...) {
            Platform::Debug::LogException(std::current_exception());
        }
    }
    q.actions.clear();
}

void Dispatcher::Update() { Process(); }

namespace {

// Before the first scene: the dispatcher's scene object, then the value-less promises of the start-up fill.
const auto dispatcherHook = Platform::Engine::AddLoadHook(&Dispatcher::Initialize);
const auto promiseHook = Platform::Engine::AddLoadHook(&detail::PromiseStartup::Run);

}  // namespace

}  // namespace OrvaneFramework
