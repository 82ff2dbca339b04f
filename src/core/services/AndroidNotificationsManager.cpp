/*
 * Turns requests into device notifications and remembers the device id each one got, so that a
 * later request with the same id replaces the earlier one. A request goes through CanSchedule,
 * which decides whether and when it may fire, then through SendNotification, which cancels the old
 * notification, sends the new one and writes the cache. That cache is the state these steps share,
 * and it is loaded on first use. GetInitPromise has to come first, since it initializes the
 * service and registers the channel that everything is sent on.
 */
#include "core/services/AndroidNotificationsManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/app/IApp.h"
#include "core/app/Link.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"

namespace OrvaneFramework {

TOWER_MODULE(AndroidNotificationsManager, INotificationsManager)

namespace {

using Platform::Device::ChannelImportance;

ChannelImportance ToDeviceImportance(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::None: return ChannelImportance::None;
        case NotificationImportance::Low: return ChannelImportance::Low;
        case NotificationImportance::High: return ChannelImportance::High;
    }
    // Reached by a value that none of the cases above names.
    return ChannelImportance::Default;
}

// Looked up at each call; RemoveHandlers compares the answer with the service the handlers were
// added to.
Platform::Device::INotificationService& Service() { return Platform::Device::Notifications::Service(); }

// The last second that is a date (the end of the year 9999).
constexpr std::int64_t kLastUnixSecond =
    (Platform::DateTime::MaxTicks - Platform::DateTime::UnixEpochTicks) / Platform::TimeSpan::TicksPerSecond;

// The platform's default date-and-time text of the device-local time.
std::string LocalTimeText(std::int64_t unixSeconds) {
    // Used for log lines and intent data only; the fire time handed to the device stays in unix
    // seconds.
    return Platform::DateTime::FromUnixSeconds(unixSeconds).ToLocalTime().ToString();
}

}  // namespace

bool NotificationsCache::TryGetId(std::string_view notificationId, std::int32_t& id) const {
    for (const auto& entry : notifications) {
        if (entry.notificationId == notificationId) {
            id = entry.id;
            return true;
        }
    }
    // Overwrites what the caller had in `id`, so an old number cannot pass for a hit.
    id = -1;
    return false;
}

void NotificationsCache::SetId(std::string_view notificationId, std::int32_t id) {
    // Erasing before appending keeps at most one entry per id. The view is still read during the
    // erase and after it, so it must not point into an entry of this list.
    std::erase_if(notifications,
                  [&](const NotificationCache& entry) { return entry.notificationId == notificationId; });
    notifications.push_back({std::string(notificationId), id});
}

AndroidNotificationsManager::AndroidNotificationsManager(ModuleConfigLink config) : Module(std::move(config)) {}

const NotificationsConfig& AndroidNotificationsManager::Config() const {
    // A static, so the returned reference stays valid when the module has no configuration of this
    // type.
    static const NotificationsConfig defaults;
    const auto* config = GetModuleConfig<NotificationsConfig>();
    return config ? *config : defaults;
}

ILocalizationManager& AndroidNotificationsManager::Local() const {
    ILocalizationManager* local = app() ? app()->Local() : nullptr;
    if (!local) throw Platform::InvalidOperationException("Notifications need the localization module");
    return *local;
}

NotificationsCache& AndroidNotificationsManager::Cache() {
    if (!notificationsCache_) {
        ISerializator* serializator = app() ? app()->Serializator() : nullptr;
        // Without a serializator, or when nothing was stored, the cache starts as a default one:
        // enabled and with no entries.
        if (serializator) notificationsCache_ = serializator->Deserialize<NotificationsCache>();
        if (!notificationsCache_) notificationsCache_.emplace();
    }
    return *notificationsCache_;
}

void AndroidNotificationsManager::StoreCache() {
    // Without a serializator the cache lives in memory only and is lost at the end of the run.
    if (ISerializator* serializator = app() ? app()->Serializator() : nullptr) serializator->Serialize(Cache(), true);
}

IPromise<> AndroidNotificationsManager::GetInitPromise() {
    auto& service = Service();
    service.Initialize();
    const NotificationsConfig& config = Config();

    const NotificationChannel* channel = config.MainChannel();
    // Thrown before any handler is added or any notification cleared, so a configuration without a
    // main channel leaves nothing to undo here.
    if (!channel) throw Platform::NullReferenceException("NotificationsConfig has no default channel");
    ILocalizationManager& local = Local();
    // Name and description are translated once, in the language that is current at this moment.
    service.RegisterChannel({
        .id = channel->id,
        .name = local.GetText(channel->nameKey),
        .description = local.GetText(channel->description),
        .importance = ToDeviceImportance(channel->importance),
        .canBypassDnd = false,
        .canShowBadge = false,
        .enableLights = false,
        .enableVibration = false,
        .vibrationPattern = {},
        .lockScreenVisibility = 0,
    });

    // Only the device is cleared. The cache keeps its entries with their old device ids until
    // SetId replaces them.
    service.CancelAllDisplayed();
    service.CancelAllScheduled();
    service.CancelAll();

    service_ = &service;
    const std::weak_ptr<int> alive = alive_;
    // Captures no `this`: the service is fetched again inside, so the handler needs nothing from
    // the module but the sign that it still exists.
    cancelOnArrival_ = service.NotificationArrived.Add([alive](const Platform::Device::ArrivedNotification& arrived) {
        if (!alive.expired()) Service().Cancel(arrived.id);
    });
    if (const auto intent = service.LastIntent()) {
        Platform::Debug::Log(
            Platform::Format("app opened from notification: id {0} from channel {1}, intent data is: {2}", intent->id,
                             intent->channelId, intent->intentData));
    }
    logOnArrival_ = service.NotificationArrived.Add([alive](const Platform::Device::ArrivedNotification& arrived) {
        if (alive.expired()) return;
        Platform::Debug::Log(Platform::Format("Notification received : {0}\n", arrived.id) +
                             "\n Notification received: \n .Title: " + arrived.title + "\n .Body: " + arrived.text +
                             "\n .Channel: " + arrived.channelId);
    });
    boot_ = app() ? app()->Boot() : nullptr;
    // Without a boot object there is no pause event, and so no come-back reminder is scheduled.
    if (boot_) {
        onPaused_ = boot_->OnPaused().Add([this, alive] {
            if (!alive.expired()) OnPaused();
        });
    }

    // The id is built just as Schedule builds it for OnPaused, link id plus hours: a link id of
    // "x" with 24 hours gives "x24" in both places. If one side changes, the other must follow, or
    // the reminders are no longer found.
    for (const auto& comeBack : config.GetComeBackNotifications()) {
        CancelCached(comeBack.notification.Id() + std::to_string(comeBack.hours));
    }
    return Promise<>::Resolved();
}

std::optional<std::int64_t> AndroidNotificationsManager::CanSchedule(std::int64_t secondsDelay) {
    if (!Enabled()) return std::nullopt;
    // A short, zero or negative delay is raised to the configured minimum: with a minimum of 60, a
    // delay of 5 asked for at second 1000 fires at 1060.
    const std::int64_t delay = std::max<std::int64_t>(secondsDelay, Config().MinSecondsUntilFirstNotification());
    const std::int64_t now = Platform::DeviceClock::UnixSeconds();
    // Compared by subtraction because `now + delay` could overflow for a huge delay; past this
    // check the sum below fits.
    if (delay > kLastUnixSecond - now) {
        Platform::Debug::LogError(
            Platform::Format("Notification delay of {0} seconds goes past the last date; it is scheduled for {1}",
                             delay, LocalTimeText(kLastUnixSecond)));
        return kLastUnixSecond;
    }
    return now + delay;
}

void AndroidNotificationsManager::Schedule(const ILink& notificationLink, std::int64_t secondsDelay,
                                           std::string_view extraId) {
    const auto* link = dynamic_cast<const NotificationLink*>(&notificationLink);
    if (!link) throw Platform::InvalidCastException("Schedule needs a NotificationLink");
    // Asked before the asset is touched, so with notifications switched off nothing is loaded or
    // translated.
    const auto fireTime = CanSchedule(secondsDelay);
    if (!fireTime) return;
    const Notification* asset = link->Value();
    // A missing asset is an error line, not an exception: on a pause it would keep the later reminders and the
    // other pause handlers from running.
    if (!asset) {
        Platform::Debug::LogError("Cannot schedule notification " + link->Path + ": no Notification there");
        return;
    }
    // The extra id lets one link have several notifications pending at once; the same link with
    // the same extra id replaces its earlier one.
    SendNotification(link->Id() + std::string(extraId),
                     {.title = Local().GetText(asset->titleKey),
                      .text = Local().GetText(asset->textKey),
                      .smallIcon = asset->smallIconId,
                      .largeIcon = asset->largeIconId,
                      .fireTime = *fireTime,
                      .intentData = Platform::Format("type:{0} time:{1}", link->ToString(), LocalTimeText(*fireTime))});
}

void AndroidNotificationsManager::ScheduleDefault(std::string_view titleKey, std::string_view messageKey,
                                                  std::int64_t secondsDelay, std::string_view extraId) {
    const auto fireTime = CanSchedule(secondsDelay);
    if (!fireTime) return;
    const NotificationsConfig& config = Config();
    // The id is made of the keys, not the translated texts, so it stays the same when the language
    // changes: "#a", "#b" and "1" give "#a#b1".
    SendNotification(std::string(titleKey) + std::string(messageKey) + std::string(extraId),
                     {.title = Local().GetText(titleKey),
                      .text = Local().GetText(messageKey),
                      .smallIcon = config.DefaultSmallIcon(),
                      .largeIcon = config.DefaultLargeIcon(),
                      .fireTime = *fireTime,
                      .intentData = Platform::Format("type:{0} time:{1}", titleKey, LocalTimeText(*fireTime))});
}

void AndroidNotificationsManager::SendNotification(const std::string& id, Platform::Device::Notification notification) {
    // Has to precede SetId, which overwrites the old device id, the only handle by which the
    // earlier notification can be cancelled.
    CancelCached(id);
    const NotificationChannel* channel = Config().MainChannel();
    if (!channel) throw Platform::NullReferenceException("NotificationsConfig has no default channel");
    const int deviceId = Service().Send(notification, channel->id);
    Cache().SetId(id, deviceId);
    Platform::Debug::Log(
        Platform::Format("Notification scheduled: {0}, time: {1}", id, LocalTimeText(notification.fireTime)));
    // Written after every send, so that the next run can still find and cancel this notification.
    StoreCache();
}

void AndroidNotificationsManager::CancelCached(const std::string& id) {
    std::int32_t deviceId = -1;
    // An id that was never scheduled is ignored. The entry stays in the cache after the cancel;
    // only a new send replaces it.
    if (Cache().TryGetId(id, deviceId)) Service().Cancel(deviceId);
}

void AndroidNotificationsManager::Cancel(const ILink& notificationLink, std::string_view extraId) {
    const auto* link = dynamic_cast<const NotificationLink*>(&notificationLink);
    if (!link) throw Platform::InvalidCastException("Cancel needs a NotificationLink");
    // The extra id must be the one given to Schedule, or the lookup finds nothing and nothing is
    // cancelled.
    CancelCached(link->Id() + std::string(extraId));
}

bool AndroidNotificationsManager::Enabled() { return Cache().enabled; }

void AndroidNotificationsManager::SetEnabled(bool enabled) {
    // An unchanged value costs no write. Switching off only stops later scheduling; what is
    // already pending on the device stays there.
    if (Cache().enabled == enabled) return;
    Cache().enabled = enabled;
    StoreCache();
}

void AndroidNotificationsManager::OnPaused() {
    for (const auto& comeBack : Config().GetComeBackNotifications()) {
        // Each pause replaces the reminder of the previous one, so the hours count from the latest
        // pause. They are widened to 64 bits before the multiplication: 24 hours become 86400
        // seconds.
        Schedule(comeBack.notification, std::int64_t{comeBack.hours} * 3600, std::to_string(comeBack.hours));
    }
}

void AndroidNotificationsManager::RemoveHandlers() {
    // The kept pointer is followed only if it is still the current service; a replaced one may be
    // gone, and its handlers with it. The boot object is checked the same way below.
    if (service_ && service_ == &Service()) {
        service_->NotificationArrived.Remove(cancelOnArrival_);
        service_->NotificationArrived.Remove(logOnArrival_);
    }
    if (boot_ && app() && app()->Boot() == boot_) boot_->OnPaused().Remove(onPaused_);
    // With the pointers cleared, a second call does nothing.
    service_ = nullptr;
    boot_ = nullptr;
    cancelOnArrival_ = logOnArrival_ = onPaused_ = {};
}

void AndroidNotificationsManager::Unload() {
    // Comes before the base unload because the removal still asks app() for the boot object.
    RemoveHandlers();
    Module::Unload();
}

}  // namespace OrvaneFramework
