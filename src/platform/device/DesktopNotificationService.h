#pragma once

// Local notifications on the desktop. Channels and notifications, shown or not, are kept in notifications.json in
// the given folder (replaced whole on every change), so they survive a restart. A notification is shown while the
// game runs, by the first Update() at or after its fire time: it moves to the displayed ones, is written to the log
// and raises NotificationArrived. The desktop has no tray to tap, so the notification shown last counts as the one
// the player tapped: the next start answers it as LastIntent(), once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/device/NotificationService.h"

namespace Platform::Device {

struct DesktopNotificationOptions {
    // Where notifications.json lives; empty: nothing is kept on disk.
    std::filesystem::path folder{};
    // The device clock in unix seconds; empty: the system clock.
    std::function<std::int64_t()> clock{};
    // Receives every line the service writes; empty: the engine log.
    std::function<void(std::string_view)> log{};
};

// A notification the device holds, scheduled or shown.
struct DeviceNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
};
BOOST_DESCRIBE_STRUCT(DeviceNotification, (), (id, channelId, notification))

class DesktopNotificationService final : public INotificationService {
public:
    explicit DesktopNotificationService(DesktopNotificationOptions options = {});

    void Initialize() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    void CancelAll() override;
    int Send(const Notification& notification, std::string_view channelId) override;
    void Cancel(int id) override;
    std::optional<NotificationIntent> LastIntent() const override;
    void Update() override;

    // What the device holds now: scheduled in the order sent, displayed in the order shown.
    const std::vector<NotificationChannel>& Channels() const noexcept { return channels_; }
    const std::vector<DeviceNotification>& Scheduled() const noexcept { return scheduled_; }
    const std::vector<DeviceNotification>& Displayed() const noexcept { return displayed_; }

    static constexpr std::string_view kFileName = "notifications.json";

private:
    void RequireInitialized() const;
    void Log(std::string_view line) const;
    void Load();
    void Save();
    int NextId() const;

    DesktopNotificationOptions options_;
    bool initialized_ = false;
    int lastId_ = 0;
    std::vector<NotificationChannel> channels_;
    std::vector<DeviceNotification> scheduled_;
    std::vector<DeviceNotification> displayed_;
    // The notification shown last, kept for the next start.
    std::optional<NotificationIntent> shownLast_;
    std::optional<NotificationIntent> openedBy_;
};

}  // namespace Platform::Device
