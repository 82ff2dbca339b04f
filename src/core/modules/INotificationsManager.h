#pragma once

// Local notifications, on the device's notification service: one made from a Notification asset that a
// NotificationLink names, or one made from two localization keys, at least the configured number of seconds
// ahead. A second schedule under the same id (link path or keys, followed by the extra id) replaces the first.
//
//     notifications->Schedule(questReminder, 6 * 3600, questId);
//     notifications->ScheduleDefault("#wheel_ready_title", "#wheel_ready_text", cooldownSeconds);
//
// Main thread only.

#include <cstdint>
#include <string_view>

#include "core/app/IModule.h"

namespace OrvaneFramework {

class ILink;

class INotificationsManager : public virtual IModule {
public:
    // `notificationLink` must be a NotificationLink (InvalidCastException otherwise).
    virtual void Schedule(const ILink& notificationLink, std::int64_t secondsDelay, std::string_view extraId = {}) = 0;
    virtual void ScheduleDefault(std::string_view titleKey, std::string_view messageKey, std::int64_t secondsDelay,
                                 std::string_view extraId = {}) = 0;
    // Cancels the linked notification scheduled under that extra id, if any.
    virtual void Cancel(const ILink& notificationLink, std::string_view extraId = {}) = 0;
    // Off: nothing new is scheduled (what is scheduled stays). Kept across runs.
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace OrvaneFramework
