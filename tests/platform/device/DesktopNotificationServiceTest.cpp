/*
 * Drives the desktop notification service through scheduling, showing, cancelling and restarting,
 * with a clock that the tests set by hand. A service must be initialised and know a channel before
 * it can send; a sent notification then waits in the scheduled list until Update finds it due,
 * moves it to the displayed list and raises NotificationArrived. A restart is imitated by creating
 * another service on the same folder, which has to find the channels, lists and id counter again.
 * The last test puts the service behind the engine loop, where frames take the place of direct
 * Update calls.
 */
#include "platform/device/DesktopNotificationService.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exception.h"
#include "support/HeadlessEngine.h"

namespace Platform::Device {
namespace {

// 2023-11-14 22:13:20 UTC in seconds since 1970; fixed so that log texts with a time can be
// compared.
constexpr std::int64_t kStart = 1'700'000'000;

Notification Note(std::string title, std::int64_t fireTime, std::string intentData = {}) {
    // Built before the title is moved from below; the other way round it would start from an
    // unspecified string.
    auto text = title + " text";
    return Notification{std::move(title), std::move(text), "icon_small", "icon_large", fireTime, std::move(intentData)};
}

NotificationChannel Channel(std::string id, std::string name = {}) {
    // Fields that are not named here, such as the importance, keep their defaults.
    return {.id = std::move(id), .name = std::move(name)};
}

DesktopNotificationOptions Options(std::filesystem::path folder, std::function<std::int64_t()> clock) {
    // Swallows the log by default; Run replaces the sink when a test wants the lines.
    return {.folder = std::move(folder), .clock = std::move(clock), .log = [](std::string_view) {}};
}

// Holds what outlives a single service: the folder, the clock and the records of log lines and
// arrivals. Services made here keep lambdas that point back to the fixture, so they must not
// outlive the test body.
class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep test processes that run side by side out of each other's
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("tower-notifications-" + std::to_string(::getpid()) + "-" + test->name());
        // Clears what an earlier run with the same process id may have left after a crash.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A new run of the app on the same folder: initialised, with the channel "main" registered.
    std::unique_ptr<DesktopNotificationService> Run(bool persistent = true) {
        // The lambda reads the member on each call, so assigning to now moves the time for
        // services that already exist.
        auto options = Options(persistent ? folder : std::filesystem::path(), [this] { return now; });
        // Set before the service is made, so that messages written during Initialize are caught as
        // well.
        options.log = [this](std::string_view line) { lines.emplace_back(line); };
        auto service = std::make_unique<DesktopNotificationService>(options);
        service->Initialize();
        service->RegisterChannel(Channel("main", "Main"));
        service->NotificationArrived.Add([this](const ArrivedNotification& n) { arrived.push_back(n); });
        return service;
    }

    // Keeps the order of the list, which lets the tests check order and content in one comparison.
    std::vector<int> Ids(const std::vector<DeviceNotification>& list) {
        std::vector<int> ids;
        for (const auto& n : list) ids.push_back(n.id);
        return ids;
    }

    std::filesystem::path folder;
    std::int64_t now = kStart;
    // Lines and arrivals pile up over several runs within one test; clear them before checking a
    // later run on its own.
    std::vector<std::string> lines;
    std::vector<ArrivedNotification> arrived;
};

TEST_F(DesktopNotificationServiceTest, NotificationsArriveAtTheirFireTimeInFireTimeOrder) {
    auto service = Run();
    const int late = service->Send(Note("late", kStart + 60), "main");
    const int early = service->Send(Note("early", kStart + 30), "main");
    const int middle = service->Send(Note("middle", kStart + 45), "main");
    // Ids follow the order of sending, not that of the fire times.
    EXPECT_LT(late, early);
    EXPECT_LT(early, middle);
    // 45 seconds after 22:13:20 is 22:14:05.
    EXPECT_EQ(lines.back(), "Notification " + std::to_string(middle) +
                                " scheduled on channel main for 2023-11-14 22:14:05 UTC: middle");

    service->Update();
    now = kStart + 29;
    service->Update();
    EXPECT_TRUE(arrived.empty());

    // The fire time itself counts as due; one second earlier nothing was shown.
    now = kStart + 30;
    service->Update();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], (ArrivedNotification{early, "main", "early", "early text"}));
    EXPECT_EQ(lines.back(), "Notification " + std::to_string(early) + " shown on channel main: early - early text");

    // Both remaining notifications are overdue by now, and a single Update delivers them by fire
    // time: middle at +45, then late at +60, although late was sent first.
    now = kStart + 100;
    service->Update();
    ASSERT_EQ(arrived.size(), 3u);
    EXPECT_EQ(arrived[1].id, middle);
    EXPECT_EQ(arrived[2].id, late);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_EQ(Ids(service->Displayed()), (std::vector<int>{early, middle, late}));
}

TEST_F(DesktopNotificationServiceTest, AFireTimeInThePastArrivesOnTheNextUpdate) {
    auto service = Run();
    service->Send(Note("past", kStart - 1000), "main");
    // Send never raises the event itself, even for a time long past; delivery waits for Update.
    EXPECT_TRUE(arrived.empty());
    service->Update();
    EXPECT_EQ(arrived.size(), 1u);
}

TEST_F(DesktopNotificationServiceTest, CancelFormsRemoveTheirKind) {
    const struct {
        std::string name;
        // Lambdas without captures convert to this plain function pointer, so both ids have to be
        // passed in, and each case uses the one it needs.
        void (*cancel)(DesktopNotificationService&, int scheduledId, int displayedId);
        bool scheduledStays;
        bool displayedStays;
    } cases[] = {
        {"Cancel scheduled", [](auto& s, int id, int) { s.Cancel(id); }, false, true},
        {"Cancel displayed", [](auto& s, int, int id) { s.Cancel(id); }, true, false},
        {"Cancel unknown", [](auto& s, int, int) { s.Cancel(9999); }, true, true},
        {"CancelAllDisplayed", [](auto& s, int, int) { s.CancelAllDisplayed(); }, true, false},
        {"CancelAllScheduled", [](auto& s, int, int) { s.CancelAllScheduled(); }, false, true},
        {"CancelAll", [](auto& s, int, int) { s.CancelAll(); }, false, false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder and the initial time, or the notifications of the
        // case before would be loaded again.
        std::filesystem::remove_all(folder);
        now = kStart;
        auto service = Run();
        const int displayed = service->Send(Note("shown", kStart), "main");
        // Updating between the two sends leaves one notification displayed and one scheduled, so
        // each cancel form can be seen to spare the other kind.
        service->Update();
        const int scheduled = service->Send(Note("waiting", kStart + 10), "main");
        c.cancel(*service, scheduled, displayed);
        EXPECT_EQ(Ids(service->Scheduled()), c.scheduledStays ? std::vector<int>{scheduled} : std::vector<int>{})
            << c.name;
        EXPECT_EQ(Ids(service->Displayed()), c.displayedStays ? std::vector<int>{displayed} : std::vector<int>{})
            << c.name;
        // What is cancelled is gone for good, also after a restart.
        arrived.clear();
        now = kStart + 10;
        // The first service is still alive here, so the new one can only see what was saved at the
        // time of each change, not at destruction.
        auto rerun = Run();
        rerun->Update();
        // The displayed notification does not arrive a second time after the restart, so only a
        // surviving scheduled one counts.
        EXPECT_EQ(arrived.size(), c.scheduledStays ? 1u : 0u) << c.name;
    }
}

TEST_F(DesktopNotificationServiceTest, HandlersMayCancelWhatArrivesAndWhatIsDue) {
    auto service = Run();
    const int first = service->Send(Note("first", kStart + 1), "main");
    const int second = service->Send(Note("second", kStart + 2), "main");
    // Both notifications are due in the same Update, and the handler for the first cancels the
    // second before its turn. Update must therefore check again after each event instead of
    // walking a list fixed beforehand. Cancelling n.id also works at this point, so the
    // notification is already on the displayed list when handlers run.
    service->NotificationArrived.Add([&](const ArrivedNotification& n) {
        service->Cancel(n.id);
        service->Cancel(second);
    });
    now = kStart + 5;
    service->Update();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].id, first);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_TRUE(service->Displayed().empty());
}

TEST_F(DesktopNotificationServiceTest, ChannelsNotificationsAndIdsSurviveARestart) {
    int shown = 0;
    int waiting = 0;
    {
        auto service = Run();
        auto quests = Channel("quests");
        quests.importance = ChannelImportance::High;
        service->RegisterChannel(quests);
        shown = service->Send(Note("shown", kStart), "main");
        service->Update();
        waiting = service->Send(Note("waiting", kStart + 10, "type:x"), "quests");
    }
    // Built without Run, which would register "main" again and hide whether the channels were
    // really read from the file.
    auto service = std::make_unique<DesktopNotificationService>(Options(folder, [this] { return now; }));
    service->Initialize();
    ASSERT_EQ(service->Channels().size(), 2u);
    EXPECT_EQ(service->Channels()[1].importance, ChannelImportance::High);
    EXPECT_EQ(Ids(service->Displayed()), std::vector<int>{shown});
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(Ids(service->Scheduled()), std::vector<int>{waiting});
    EXPECT_EQ(service->Scheduled()[0].channelId, "quests");
    EXPECT_EQ(service->Scheduled()[0].notification.intentData, "type:x");
    // The counter goes on from the stored value, so an id handed out before the restart is not
    // given to another notification.
    EXPECT_GT(service->Send(Note("new", kStart), "main"), waiting);
}

TEST_F(DesktopNotificationServiceTest, TheNotificationShownLastOpensTheNextStartOnce) {
    {
        auto service = Run();
        EXPECT_EQ(service->LastIntent(), std::nullopt);
        service->Send(Note("a", kStart, "type:a"), "main");
        const int b = service->Send(Note("b", kStart + 1, "type:b"), "main");
        now = kStart + 1;
        service->Update();
        // The run that shows a notification does not receive it as an intent; only a later start
        // does.
        EXPECT_EQ(service->LastIntent(), std::nullopt);

        auto next = Run();
        // Both were shown in one Update, and b is chosen because its fire time made it the last.
        EXPECT_EQ(next->LastIntent(), (NotificationIntent{b, "main", "type:b"}));
    }
    // The start before this one has used the intent up, so a third start finds none.
    EXPECT_EQ(Run()->LastIntent(), std::nullopt);
}

TEST_F(DesktopNotificationServiceTest, AnUnreadableFileGivesAnEmptyStartAndIsReplaced) {
    std::filesystem::create_directories(folder);
    // JSON cut off after a key. The temporary stream closes at the end of the statement, so the
    // text is on disk before the service reads it.
    std::ofstream(folder / DesktopNotificationService::kFileName) << "{\"lastId\":";
    auto service = Run();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Notifications could not be read"), std::string::npos) << lines.front();
    EXPECT_TRUE(service->Scheduled().empty());
    // Sending saves the lists again and thereby replaces the broken file, which the second run
    // proves by loading the id.
    const int id = service->Send(Note("a", kStart + 5), "main");

    lines.clear();
    auto rerun = Run();
    EXPECT_EQ(lines.front().find("could not be read"), std::string::npos) << lines.front();
    EXPECT_EQ(Ids(rerun->Scheduled()), std::vector<int>{id});
}

TEST_F(DesktopNotificationServiceTest, AHandEditedFileKeepsEveryEntryThatStillReads) {
    std::filesystem::create_directories(folder);
    // The entries that must be dropped have an id of the wrong type, beyond int, negative or
    // already used: the second "main", the second 5, and the displayed 5 that collides with a
    // scheduled one. Those beside them stay, among them the largest int and entries without a
    // notification. The counter and the last shown entry are of the wrong type too, and must not
    // spoil the rest.
    std::ofstream(folder / DesktopNotificationService::kFileName)
        << R"({"lastId":"x","channels":[{"id":"main"},{"id":7},{"id":"main","name":"again"}],)"
        << R"("scheduled":[{"id":2147483647,"channelId":"main","notification":{"title":"max"}},)"
        << R"({"id":99999999999,"channelId":"main"},{"id":"3"},{"id":5,"channelId":"main"},)"
        << R"({"id":5,"channelId":"main"},{"id":-1,"channelId":"main"}],)"
        << R"("displayed":[{"id":5,"channelId":"main"},{"id":1,"channelId":"main"}],"shownLast":7})";
    DesktopNotificationService service(Options(folder, [this] { return now; }));
    service.Initialize();
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(Ids(service.Scheduled()), (std::vector<int>{2147483647, 5}));
    EXPECT_EQ(Ids(service.Displayed()), std::vector<int>{1});

    // Counting on from 2147483647 would overflow, so numbering resumes at the low end; 1 belongs
    // to the displayed notification, which makes 2 the first free id.
    const int next = service.Send(Note("a", kStart + 5), "main");
    EXPECT_EQ(next, 2);
    EXPECT_EQ(service.Send(Note("b", kStart + 5), "main"), 3);
    service.Cancel(5);
    EXPECT_EQ(Ids(service.Scheduled()), (std::vector<int>{2147483647, 2, 3}));
}

TEST_F(DesktopNotificationServiceTest, WithoutAFolderNothingOutlivesTheRun) {
    // An empty folder path turns storage off, so the second run knows nothing of the first, and
    // the fixture's folder is never created.
    Run(false)->Send(Note("a", kStart), "main");
    EXPECT_TRUE(Run(false)->Scheduled().empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(DesktopNotificationServiceTest, MisuseIsRefused) {
    DesktopNotificationService fresh(Options(folder, [this] { return now; }));
    EXPECT_THROW(fresh.Send(Note("a", kStart), "main"), InvalidOperationException);
    EXPECT_THROW(fresh.LastIntent(), InvalidOperationException);
    // Unlike Send and LastIntent, Update before Initialize is allowed and must not throw, so a
    // loop may call it early.
    fresh.Update();

    auto service = Run();
    EXPECT_THROW(service->Send(Note("a", kStart), "other"), ArgumentException);
    // Registering a known id changes that channel in place and adds no second one.
    service->RegisterChannel(Channel("main", "Renamed"));
    ASSERT_EQ(service->Channels().size(), 1u);
    EXPECT_EQ(service->Channels()[0].name, "Renamed");
}

TEST(NotificationsTest, TheEngineLoopShowsWhatIsDueAndTheEngineLogTellsOfIt) {
    Testing::HeadlessEngine headless;
    // The service's clock refers to this local variable, so the service must not be updated after
    // the test has returned.
    std::int64_t now = kStart;
    auto service =
        std::make_shared<DesktopNotificationService>(DesktopNotificationOptions{.clock = [&] { return now; }});
    Notifications::SetService(service);
    EXPECT_EQ(&Notifications::Service(), service.get());
    service->Initialize();
    service->RegisterChannel(Channel("main"));
    int arrivals = 0;
    service->NotificationArrived.Add([&](const ArrivedNotification&) { ++arrivals; });
    const int id = service->Send(Note("a", kStart + 1), "main");

    // No direct Update call here: the frame itself has to reach the service that was set above.
    headless.Frame();
    EXPECT_EQ(arrivals, 0);
    now = kStart + 1;
    headless.Frame();
    EXPECT_EQ(arrivals, 1);
    // No log function was given in the options, so the line has to appear in the engine log.
    EXPECT_TRUE(headless.log().Contains(LogType::Log,
                                        "Notification " + std::to_string(id) + " shown on channel main: a - a text"));
    // Takes the service out of the global slot while the local clock still exists; later frames or
    // tests would otherwise reach a dangling reference.
    Notifications::SetService(nullptr);
}

}  // namespace
}  // namespace Platform::Device
