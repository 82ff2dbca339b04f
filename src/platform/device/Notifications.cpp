/*
 * Holds the process's notification service and ties its update to the engine's frame loop. A
 * static initializer registers a load hook, which adds the frame hook that calls Update on
 * whichever service is installed at that moment.
 */
#include "platform/device/NotificationService.h"

#include "platform/device/DesktopNotificationService.h"
#include "platform/engine/Engine.h"

namespace Platform::Device {

namespace {
std::shared_ptr<INotificationService>& Current() {
    static std::shared_ptr<INotificationService> service;
    return service;
}

// Due notifications arrive on the main thread, before the frame's updates.
const Engine::HookId kUpdateEachFrame = Engine::AddLoadHook(
    [] { Engine::Instance().AddFrameHook(FramePhase::EarlyUpdate, [] { Notifications::Update(); }); });
}  // namespace

INotificationService& Notifications::Service() {
    auto& service = Current();
    if (!service) service = std::make_shared<DesktopNotificationService>();
    return *service;
}

void Notifications::SetService(std::shared_ptr<INotificationService> service) { Current() = std::move(service); }

void Notifications::Update() {
    // Goes to Current() because Service() would create a service that nobody asked for.
    if (const auto& service = Current()) service->Update();
}

}  // namespace Platform::Device
