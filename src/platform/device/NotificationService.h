#pragma once

// Local notifications: the device service that shows a notification at a given time on a channel, tells the app
// about notifications that arrive while it runs, and names the notification that opened the app.
//
// Main thread only; arrivals are raised on the main thread, from Update(), which the engine loop calls once per
// frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/base/Event.h"

namespace Platform::Device {

// The importance levels of a channel, by the device's numbers.
enum class ChannelImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

// Fields left out of a designated initializer take these values.
struct NotificationChannel {
    std::string id{};
    std::string name{};
    std::string description{};
    ChannelImportance importance = ChannelImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern{};
    // The device's numbers: 1 public, 0 private, -1 secret.
    int lockScreenVisibility = 0;
};
BOOST_DESCRIBE_STRUCT(NotificationChannel, (),
                      (id, name, description, importance, canBypassDnd, canShowBadge, enableLights, enableVibration,
                       vibrationPattern, lockScreenVisibility))

struct Notification {
    std::string title;
    std::string text;
    // Names of icon resources of the app.
    std::string smallIcon;
    std::string largeIcon;
    // Unix seconds; a time that has passed shows the notification at once.
    std::int64_t fireTime = 0;
    // Handed back through the intent when the notification opens the app.
    std::string intentData;
};
BOOST_DESCRIBE_STRUCT(Notification, (), (title, text, smallIcon, largeIcon, fireTime, intentData))

// The notification that opened the app.
struct NotificationIntent {
    int id = 0;
    std::string channelId;
    std::string intentData;

    bool operator==(const NotificationIntent&) const = default;
};
BOOST_DESCRIBE_STRUCT(NotificationIntent, (), (id, channelId, intentData))

// A notification that arrived while the app runs.
struct ArrivedNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;

    bool operator==(const ArrivedNotification&) const = default;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;

    // Before any other call; again does nothing. The other calls throw InvalidOperationException before it.
    virtual void Initialize() = 0;
    // A channel of an id registered again is replaced.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Removes the notifications already shown.
    virtual void CancelAllDisplayed() = 0;
    // Removes the notifications not shown yet.
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAll() = 0;
    // Schedules the notification on a registered channel (ArgumentException for another) and returns its id, which
    // no other notification of the app has had.
    virtual int Send(const Notification& notification, std::string_view channelId) = 0;
    // Removes the notification, shown or not; an unknown id does nothing.
    virtual void Cancel(int id) = 0;
    // The notification that opened the app in this run, if one did.
    virtual std::optional<NotificationIntent> LastIntent() const = 0;

    // Shows what has become due. Once per frame, by the engine loop.
    virtual void Update() = 0;

    Event<void(const ArrivedNotification&)> NotificationArrived;
};

// The process's notification service.
class Notifications {
public:
    // The service installed last, else one in memory made on first use.
    static INotificationService& Service();
    // Null goes back to the default one.
    static void SetService(std::shared_ptr<INotificationService> service);
    // Updates the service in use; makes none when none was made yet.
    static void Update();
};

}  // namespace Platform::Device
