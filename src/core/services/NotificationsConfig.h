#pragma once

// The notifications module's assets: its configuration (assets/Resources/Configs/NotificationsConfig.json), the
// channel it sends on and the notifications it is asked to schedule by link:
//
//     {"$type": "NotificationChannel", "id": "main", "nameKey": "#notifications_channel",
//      "description": "#notifications_channel_description", "importance": 2}
//     {"$type": "Notification", "titleKey": "#come_back_title", "textKey": "#come_back_text",
//      "smallIconId": "icon_small", "largeIconId": "icon_large"}
//     {"$type": "NotificationsConfig", "comeBackNotifications": [{"hours": 24, "notification": {"Path": "..."}}],
//      "defaultChannel": {"Path": "Notifications/MainChannel"}, "minSecondsUntilFirstNotification": 300}

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/app/Link.h"
#include "core/app/ModuleConfig.h"
#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// A channel's importance as configured.
enum class NotificationImportance : std::int32_t { None = 0, Low = 1, High = 2 };
BOOST_DESCRIBE_ENUM(NotificationImportance, None, Low, High)

struct NotificationChannel : Platform::ScriptableObject {
    std::string id;
    // Localization keys.
    std::string nameKey;
    std::string description;
    NotificationImportance importance = NotificationImportance::High;
};
BOOST_DESCRIBE_STRUCT(NotificationChannel, (), (id, nameKey, description, importance))

struct Notification : Platform::ScriptableObject {
    // Localization keys.
    std::string titleKey;
    std::string textKey;
    // Names of the app's icon resources.
    std::string smallIconId;
    std::string largeIconId;
};
BOOST_DESCRIBE_STRUCT(Notification, (), (titleKey, textKey, smallIconId, largeIconId))

class NotificationLink : public LinkTo<Notification> {
public:
    using LinkTo::LinkTo;
    // The notification's id: the link's path.
    const std::string& Id() const { return Path; }
};

class NotificationChannelLink : public LinkTo<NotificationChannel> {
public:
    using LinkTo::LinkTo;
};

// A reminder scheduled on every pause, `hours` after it.
struct ComeBackNotification {
    std::int32_t hours = 0;
    NotificationLink notification;
};
BOOST_DESCRIBE_STRUCT(ComeBackNotification, (), (hours, notification))

struct NotificationsConfig : ModuleConfig {
    std::vector<ComeBackNotification> comeBackNotifications;
    NotificationChannelLink defaultChannel;
    // The smallest delay of any notification.
    std::int32_t minSecondsUntilFirstNotification = 300;
    // The icons of notifications made from keys.
    std::string defaultSmallIcon = "icon_small";
    std::string defaultLargeIcon = "icon_large";

    const std::string& DefaultSmallIcon() const { return defaultSmallIcon; }
    const std::string& DefaultLargeIcon() const { return defaultLargeIcon; }
    std::int32_t MinSecondsUntilFirstNotification() const { return minSecondsUntilFirstNotification; }
    // The loaded channel asset, or null.
    NotificationChannel* MainChannel() const { return defaultChannel.Value(); }
    const std::vector<ComeBackNotification>& GetComeBackNotifications() const { return comeBackNotifications; }
};
BOOST_DESCRIBE_STRUCT(NotificationsConfig, (ModuleConfig),
                      (comeBackNotifications, defaultChannel, minSecondsUntilFirstNotification, defaultSmallIcon,
                       defaultLargeIcon))

}  // namespace OrvaneFramework
