#include "platform/device/NotificationService.h"

#include "platform/device/DesktopNotificationService.h"

namespace Platform::Device {

namespace {
std::shared_ptr<INotificationService>& Current() {
    static std::shared_ptr<INotificationService> service;
    return service;
}
}  // namespace

INotificationService& Notifications::Service() {
    auto& service = Current();
    if (!service) service = std::make_shared<DesktopNotificationService>();
    return *service;
}

void Notifications::SetService(std::shared_ptr<INotificationService> service) { Current() = std::move(service); }

void Notifications::Update() {
    if (const auto& service = Current()) service->Update();
}

}  // namespace Platform::Device
