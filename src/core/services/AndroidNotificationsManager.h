#pragma once

// Local notifications through the device's notification service (platform/device), on the configuration's main
// channel. At its start it clears every notification of the app, cancels each notification that arrives while
// the app runs (and logs it), and from then on schedules the configured come-back reminders on every pause.
// Which device notification belongs to which id is kept across runs in the local cache ("NotificationsCache").
// Every line goes straight to the engine log. On unload it removes every handler it added.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/IBoot.h"
#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/INotificationsManager.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/ISerializator.h"
#include "core/services/NotificationsConfig.h"
#include "platform/base/Event.h"
#include "platform/device/NotificationService.h"

namespace OrvaneFramework {

struct NotificationCache {
    std::string notificationId;
    // The device's id of the notification.
    std::int32_t id = 0;
};
BOOST_DESCRIBE_STRUCT(NotificationCache, (), (notificationId, id))

// One entry per notification id ever scheduled, searched in order.
struct NotificationsCache {
    bool enabled = true;
    std::vector<NotificationCache> notifications;

    // The device id of the first entry of the notification id; false and -1 when there is none.
    bool TryGetId(std::string_view notificationId, std::int32_t& id) const;
    // Replaces every entry of the notification id by one at the end.
    void SetId(std::string_view notificationId, std::int32_t id);
};
BOOST_DESCRIBE_STRUCT(NotificationsCache, (), (enabled, notifications))

class AndroidNotificationsManager : public Module, public virtual INotificationsManager {
public:
    using DependsOnModules = ModuleList<ILocalizationManager, ISerializator>;
    using Configurable = NotificationsConfig;

    // Only from its configuration: a slot without one is a module that cannot be made.
    explicit AndroidNotificationsManager(ModuleConfigLink config);

    void Schedule(const ILink& notificationLink, std::int64_t secondsDelay, std::string_view extraId = {}) override;
    void ScheduleDefault(std::string_view titleKey, std::string_view messageKey, std::int64_t secondsDelay,
                         std::string_view extraId = {}) override;
    void Cancel(const ILink& notificationLink, std::string_view extraId = {}) override;
    bool Enabled() override;
    void SetEnabled(bool enabled) override;
    void Unload() override;

protected:
    IPromise<> GetInitPromise() override;

private:
    const NotificationsConfig& Config() const;
    ILocalizationManager& Local() const;
    NotificationsCache& Cache();
    void StoreCache();
    // The fire time in unix seconds, at the latest the last second of the date range; nothing when scheduling is off.
    std::optional<std::int64_t> CanSchedule(std::int64_t secondsDelay);
    void SendNotification(const std::string& id, Platform::Device::Notification notification);
    void CancelCached(const std::string& id);
    void OnPaused();
    void RemoveHandlers();

    std::optional<NotificationsCache> notificationsCache_;
    // The service the handlers were added to, and their tokens.
    Platform::Device::INotificationService* service_ = nullptr;
    Platform::EventToken cancelOnArrival_;
    Platform::EventToken logOnArrival_;
    IBoot* boot_ = nullptr;
    Platform::EventToken onPaused_;
    // Handlers that run after the module is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
