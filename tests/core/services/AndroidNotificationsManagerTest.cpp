/*
 * Runs the notifications module inside a headless app against a desktop notification service that
 * keeps its data in the test's folder. A notification comes in as an asset link or as text keys,
 * is localized, and ends up in the service's scheduled list, while its string id and the service's
 * number go into a stored cache. `Start` makes a new run of the app, so assets must be changed
 * before it, and a second call within a test acts as a restart. Fire times are compared with the
 * device clock, which the tests move forward themselves.
 */
#include "core/services/AndroidNotificationsManager.h"

#include "ServiceTestSupport.h"
#include "support/ScriptedNetworkManager.h"

#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "platform/base/DateTime.h"
#include "platform/device/DesktopNotificationService.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::LogType;
using Platform::Device::ChannelImportance;
using Platform::Device::DesktopNotificationService;
using Platform::Device::DeviceNotification;

// A tab-separated table with a header row: the key comes first, then its English text. The assets
// and calls below name only keys, so seeing "Wheel ready" on the device proves that the lookup of
// "#wheel_title" took place.
const std::string kTexts =
    "Key\tEnglish\n"
    "#channel\tReminders\n"
    "#channel_about\tAbout rewards\n"
    "#come_back_title\tCome back!\n"
    "#come_back_text\tYour tower waits\n"
    "#wheel_title\tWheel ready\n"
    "#wheel_text\tSpin it\n";

// Intent data and log lines carry local time as text. Building the expected text through the same
// conversion keeps the tests independent of the machine's time zone.
std::string LocalText(std::int64_t unixSeconds) {
    return Platform::DateTime::FromUnixSeconds(unixSeconds).ToLocalTime().ToString();
}

class AndroidNotificationsManagerTest : public ServiceTesting::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        channel.id = "main";
        channel.nameKey = "#channel";
        channel.description = "#channel_about";
        reminder.titleKey = "#come_back_title";
        reminder.textKey = "#come_back_text";
        reminder.smallIconId = "tower_small";
        reminder.largeIconId = "tower_large";
        config.defaultChannel = NotificationChannelLink("Tests/Channel");
        // The fixture's own objects are served by address, so a test can still change the channel
        // or the configuration after this and have the next `Start` see it.
        Serve("Tests/Channel", &channel);
        Serve("Tests/Reminder", &reminder);
        Serve("Tests/NotificationsConfig", &config);
        ProvideText("localization", kTexts);
        factory.Add<JsonSerializator, ISerializator>();
        // LocalizationManager is configurable and cannot be made without an asset, so it gets one
        // with default values.
        Provide("Tests/LocalizationConfig", LocalizationConfig{});
        factory.Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                             ModuleConfigLink("Tests/LocalizationConfig")));
        factory.Add(ModuleLink::Create<INotificationsManager>(ModuleRegistry::Class<AndroidNotificationsManager>(), {},
                                                              ModuleConfigLink("Tests/NotificationsConfig")));
    }
    void TearDown() override {
        // The service is set globally, not per app, so it is taken out here to keep it from
        // reaching the next test.
        Platform::Device::Notifications::SetService(nullptr);
        ServiceTest::TearDown();
    }
    // A run of the app on a device whose notifications are kept in the test's folder.
    INotificationsManager& Start() {
        StartRun();
        // Each run gets a new service object over the same folder, which is how a later run can
        // know what an earlier one displayed. Its clock is the device clock, so advancing that
        // makes notifications due.
        service = std::make_shared<DesktopNotificationService>(Platform::Device::DesktopNotificationOptions{
            .folder = folder / "device",
            .clock = [] { return Platform::DeviceClock::UnixSeconds(); },
            .log = [](std::string_view) {},
        });
        // Must come before the app is created: on its start the module already registers its
        // channel and clears old notifications through this service.
        Platform::Device::Notifications::SetService(service);
        EXPECT_RESOLVED(CreateApp());
        auto* notifications = app().GetModule<INotificationsManager>();
        EXPECT_NE(notifications, nullptr);
        return *notifications;
    }
    // Reads the service of the current run. `Start` replaces that service, so a reference taken
    // from here must not be used past the next `Start`.
    const std::vector<DeviceNotification>& Scheduled() const { return service->Scheduled(); }
    std::int64_t Now() const { return Platform::DeviceClock::UnixSeconds(); }
    // Reads the stored cache through the app's own serializer, not from the module's memory. A
    // cache that was never written gives an empty list.
    std::vector<NotificationCache> CachedIds() {
        const auto cache = app().Serializator()->Deserialize<NotificationsCache>();
        return cache ? cache->notifications : std::vector<NotificationCache>{};
    }

    NotificationChannel channel;
    Notification reminder;
    NotificationsConfig config;
    NotificationLink link{"Tests/Reminder"};
    std::shared_ptr<DesktopNotificationService> service;
};

TEST_F(AndroidNotificationsManagerTest, TheStartRegistersTheMainChannelWithItsImportance) {
    struct Case {
        NotificationImportance importance;
        ChannelImportance device;
    };
    // The last value, 7, is no named importance and has to fall back to Default.
    for (const Case& c : {Case{NotificationImportance::None, ChannelImportance::None},
                          Case{NotificationImportance::Low, ChannelImportance::Low},
                          Case{NotificationImportance::High, ChannelImportance::High},
                          Case{static_cast<NotificationImportance>(7), ChannelImportance::Default}}) {
        channel.importance = c.importance;
        Start();
        // Holds on all four passes, so registering "main" again on a restart must not add a second
        // channel.
        ASSERT_EQ(service->Channels().size(), 1u);
        const auto& registered = service->Channels()[0];
        EXPECT_EQ(registered.id, "main");
        EXPECT_EQ(registered.name, "Reminders");
        EXPECT_EQ(registered.description, "About rewards");
        EXPECT_EQ(registered.importance, c.device);
        EXPECT_FALSE(registered.canBypassDnd || registered.canShowBadge || registered.enableLights ||
                     registered.enableVibration);
        EXPECT_EQ(registered.lockScreenVisibility, 0);
    }
}

TEST_F(AndroidNotificationsManagerTest, ANotificationGoesAtLeastTheConfiguredDelayAhead) {
    INotificationsManager& notifications = Start();
    struct Case {
        std::int64_t delay;
        std::int64_t ahead;
    };
    // A different extra id for each pass keeps the notifications apart; under one id each would
    // replace the one before.
    int extra = 0;
    // The floor is 300 seconds: 10 and even -5 are raised to it, 300 stays, and 301 passes through
    // unchanged.
    for (const Case& c : {Case{10, 300}, Case{-5, 300}, Case{300, 300}, Case{301, 301}, Case{86'400, 86'400}}) {
        notifications.ScheduleDefault("#wheel_title", "#wheel_text", c.delay, std::to_string(extra++));
        EXPECT_EQ(Scheduled().back().notification.fireTime, Now() + c.ahead) << c.delay;
    }
}

TEST_F(AndroidNotificationsManagerTest, ADelayPastTheLastDateFiresOnItWithAnErrorLine) {
    INotificationsManager& notifications = Start();
    constexpr std::int64_t kLastSecond = 253'402'300'799;
    // Adding the largest 64-bit value to the current time would overflow, so the limit has to be
    // applied without forming that sum.
    notifications.Schedule(link, std::numeric_limits<std::int64_t>::max());
    // 2^40 is 1,099,511,627,776 seconds. The sum fits in 64 bits but lies beyond `kLastSecond`, so
    // this covers the limit without the overflow.
    notifications.ScheduleDefault("#wheel_title", "#wheel_text", std::int64_t{1} << 40);
    ASSERT_EQ(Scheduled().size(), 2u);
    EXPECT_EQ(Scheduled()[0].notification.fireTime, kLastSecond);
    EXPECT_EQ(Scheduled()[1].notification.fireTime, kLastSecond);
    const auto errors = log().Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Notification delay of 9223372036854775807 seconds goes past the last date"))
        << errors[0];
    // Lands 60 seconds before the limit, so it is neither moved nor reported and the error count
    // stays at two. The extra id keeps it from replacing the earlier notification with the same
    // keys.
    notifications.ScheduleDefault("#wheel_title", "#wheel_text", kLastSecond - Now() - 60, "last hour");
    EXPECT_LT(Scheduled().back().notification.fireTime, kLastSecond);
    EXPECT_EQ(log().Count(LogType::Error), 2u);
}

TEST_F(AndroidNotificationsManagerTest, WhatIsSentAndLogged) {
    INotificationsManager& notifications = Start();
    notifications.Schedule(link, 3600, "q1");
    notifications.ScheduleDefault("#wheel_title", "#wheel_text", 600);
    ASSERT_EQ(Scheduled().size(), 2u);

    const auto& fromLink = Scheduled()[0];
    EXPECT_EQ(fromLink.channelId, "main");
    EXPECT_EQ(fromLink.notification.title, "Come back!");
    EXPECT_EQ(fromLink.notification.text, "Your tower waits");
    EXPECT_EQ(fromLink.notification.smallIcon, "tower_small");
    EXPECT_EQ(fromLink.notification.largeIcon, "tower_large");
    // The slash of the asset path becomes a dash in the intent data, and the extra id "q1" is left
    // out. The log line below has both the slash and the id.
    EXPECT_EQ(fromLink.notification.intentData, "type:Tests-Reminder time:" + LocalText(Now() + 3600));

    const auto& fromKeys = Scheduled()[1];
    EXPECT_EQ(fromKeys.notification.title, "Wheel ready");
    // Text keys come without a Notification asset to take icons from, so fixed icon names are
    // used.
    EXPECT_EQ(fromKeys.notification.smallIcon, "icon_small");
    EXPECT_EQ(fromKeys.notification.largeIcon, "icon_large");
    EXPECT_EQ(fromKeys.notification.intentData, "type:#wheel_title time:" + LocalText(Now() + 600));

    EXPECT_TRUE(
        log().Contains(LogType::Log, "Notification scheduled: Tests/Reminderq1, time: " + LocalText(Now() + 3600)));
    // Without a link the id is made of the title key, the text key and the extra id, here an empty
    // one.
    EXPECT_TRUE(log().Contains(LogType::Log,
                               "Notification scheduled: #wheel_title#wheel_text, time: " + LocalText(Now() + 600)));
}

TEST_F(AndroidNotificationsManagerTest, ASecondScheduleUnderOneIdReplacesTheFirst) {
    INotificationsManager& notifications = Start();
    notifications.Schedule(link, 600, "a");
    notifications.Schedule(link, 900, "a");
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].notification.fireTime, Now() + 900);
    const auto cached = CachedIds();
    ASSERT_EQ(cached.size(), 1u);
    // The cache key is the link's path with the extra id directly behind it: "Tests/Reminder" and
    // "a" give "Tests/Remindera". The number beside it must be that of the replacement, or a later
    // cancel would miss it.
    EXPECT_EQ(cached[0].notificationId, "Tests/Remindera");
    EXPECT_EQ(cached[0].id, Scheduled()[0].id);

    // Same keys but different extra ids, so both are added to the one already there: three in all.
    notifications.ScheduleDefault("#wheel_title", "#wheel_text", 600, "1");
    notifications.ScheduleDefault("#wheel_title", "#wheel_text", 600, "2");
    EXPECT_EQ(Scheduled().size(), 3u);
}

TEST_F(AndroidNotificationsManagerTest, CancelRemovesTheLinkedNotificationOfThatExtraId) {
    INotificationsManager& notifications = Start();
    notifications.Schedule(link, 600, "a");
    notifications.Schedule(link, 600, "b");
    notifications.Cancel(link, "a");
    // Neither an unknown extra id nor an unknown link is an error; both calls leave the list as it
    // is.
    notifications.Cancel(link, "never");
    notifications.Cancel(NotificationLink("Tests/Other"), "a");
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].notification.fireTime, Now() + 600);
    // Cancelling takes the notification off the device but leaves its cache entry, hence one
    // scheduled and two cached.
    EXPECT_EQ(CachedIds().size(), 2u);
}

TEST_F(AndroidNotificationsManagerTest, ALinkThatIsNoNotificationLinkIsAnInvalidCast) {
    INotificationsManager& notifications = Start();
    // The path is a valid one; what counts is the class of the link object, and no other link type
    // is accepted in its place.
    const Link plain("Tests/Reminder");
    const SpriteLink sprite("Tests/Reminder");
    EXPECT_THROW(notifications.Schedule(plain, 600, "a"), Platform::InvalidCastException);
    EXPECT_THROW(notifications.Schedule(sprite, 600, "a"), Platform::InvalidCastException);
    EXPECT_THROW(notifications.Cancel(plain, "a"), Platform::InvalidCastException);
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(AndroidNotificationsManagerTest, AReminderWithoutItsNotificationIsAnErrorLineAndTheOthersGoOn) {
    config.comeBackNotifications = {{12, NotificationLink("Tests/Missing")}, {24, link}};
    Start();
    int laterHandlers = 0;
    // Added after the module's own handler, so it shows that the missing asset does not stop the
    // rest of the pause event.
    boot.onPaused.Add([&] { ++laterHandlers; });
    boot.onPaused.Invoke();
    EXPECT_EQ(laterHandlers, 1);
    ASSERT_EQ(Scheduled().size(), 1u);
    // The configured number is in hours: 24 gives 86,400 seconds after the pause.
    EXPECT_EQ(Scheduled()[0].notification.fireTime, Now() + 24 * 3600);
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Cannot schedule notification Tests/Missing: no Notification there"});
}

TEST_F(AndroidNotificationsManagerTest, EveryPauseMovesTheComeBackRemindersToTheirHoursAfterIt) {
    config.comeBackNotifications = {{24, link}, {72, link}};
    Start();
    boot.onPaused.Invoke();
    ASSERT_EQ(Scheduled().size(), 2u);
    EXPECT_EQ(Scheduled()[0].notification.fireTime, Now() + 24 * 3600);
    EXPECT_EQ(Scheduled()[1].notification.fireTime, Now() + 72 * 3600);
    const auto cached = CachedIds();
    ASSERT_EQ(cached.size(), 2u);
    // The hour count serves as the extra id, which lets one link be used for several reminders
    // without them replacing each other.
    EXPECT_EQ(cached[0].notificationId, "Tests/Reminder24");
    EXPECT_EQ(cached[1].notificationId, "Tests/Reminder72");

    // One hour in milliseconds. The second pause must find the same ids and move both reminders,
    // so the list stays at two with later times.
    headless().deviceClock().Advance(3'600'000);
    boot.onPaused.Invoke();
    ASSERT_EQ(Scheduled().size(), 2u);
    EXPECT_EQ(Scheduled()[0].notification.fireTime, Now() + 24 * 3600);
    EXPECT_EQ(Scheduled()[1].notification.fireTime, Now() + 72 * 3600);
}

TEST_F(AndroidNotificationsManagerTest, AStartClearsEveryNotificationOfTheAppAndKeepsTheCache) {
    Start().Schedule(link, 600, "quest");
    app().GetModule<INotificationsManager>()->ScheduleDefault("#wheel_title", "#wheel_text", 600);
    Start();
    EXPECT_TRUE(Scheduled().empty());
    // Only the device's list is cleared on a start; both ids from the earlier run can still be
    // read from the cache.
    EXPECT_EQ(CachedIds().size(), 2u);
}

TEST_F(AndroidNotificationsManagerTest, WhenDisabledNothingNewIsScheduledAndWhatIsScheduledStays) {
    INotificationsManager& notifications = Start();
    EXPECT_TRUE(notifications.Enabled());
    notifications.SetEnabled(true);
    // Setting the value it already has must not write anything to the preferences.
    EXPECT_FALSE(Platform::PlayerPrefs::HasKey("NotificationsCache"));

    notifications.Schedule(link, 600, "a");
    const int first = Scheduled()[0].id;
    notifications.SetEnabled(false);
    // Uses the id of the first notification, so if this got through it would replace it. The
    // unchanged number below shows that disabling stops the replacement too.
    notifications.Schedule(link, 900, "a");
    notifications.ScheduleDefault("#wheel_title", "#wheel_text", 600);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].id, first);
    // The switch is remembered across runs: a new start comes up disabled.
    EXPECT_FALSE(Start().Enabled());
}

TEST_F(AndroidNotificationsManagerTest, ANotificationArrivingWhileTheAppRunsIsCancelledAndLogged) {
    Start().ScheduleDefault("#wheel_title", "#wheel_text", 300);
    // The number and the intent data are copied now, because the entry leaves the scheduled list
    // once it fires.
    const int id = Scheduled()[0].id;
    const std::string intentData = Scheduled()[0].notification.intentData;
    // 301 seconds, one past the fire time of 300. The frame that follows gives the service its
    // chance to deliver.
    headless().deviceClock().Advance(301'000);
    Frames(1);
    EXPECT_TRUE(Scheduled().empty());
    // The module cancels what arrives while the app is running, so it does not stay on display.
    EXPECT_TRUE(service->Displayed().empty());
    EXPECT_TRUE(log().Contains(LogType::Log, "Notification received : " + std::to_string(id) +
                                                 "\n\n Notification received: \n .Title: Wheel ready\n .Body: Spin "
                                                 "it\n .Channel: main"));

    // The desktop counts the notification shown last as the one that opened the app.
    Start();
    EXPECT_TRUE(log().Contains(LogType::Log, "app opened from notification: id " + std::to_string(id) +
                                                 " from channel main, intent data is: " + intentData));
}

TEST_F(AndroidNotificationsManagerTest, AnUnloadedModuleHearsNeitherPausesNorArrivals) {
    config.comeBackNotifications = {{24, link}};
    INotificationsManager& notifications = Start();
    notifications.ScheduleDefault("#wheel_title", "#wheel_text", 300);
    notifications.Unload();
    boot.onPaused.Invoke();
    // Only the wheel notification is there: the pause did not add the 24-hour reminder. Unloading
    // leaves what is already scheduled in place.
    EXPECT_EQ(Scheduled().size(), 1u);
    log().Clear();
    headless().deviceClock().Advance(301'000);
    Frames(1);
    // With the module no longer listening, nothing cancels the arrival and it stays displayed,
    // unlike in the test before.
    EXPECT_EQ(service->Displayed().size(), 1u);
    EXPECT_FALSE(log().Contains(LogType::Log, "Notification received : " + std::to_string(service->Displayed()[0].id) +
                                                  "\n\n Notification received: \n .Title: Wheel ready\n .Body: Spin "
                                                  "it\n .Channel: main"));
}

}  // namespace
