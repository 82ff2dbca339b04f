/*
 * Registers the configuration, channel and notification types as asset classes.
 */
#include "core/services/NotificationsConfig.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::NotificationsConfig)
TOWER_ASSET_CLASS(OrvaneFramework::NotificationChannel)
TOWER_ASSET_CLASS(OrvaneFramework::Notification)
