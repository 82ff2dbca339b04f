/*
 * Runs two button components in a headless UI, sending clicks through ClickOn and time through
 * frames and a controllable clock. The first fixture hands its button a promise factory and
 * watches two groups and a looping animation swap as the promise settles, fails or is never given.
 * The second builds badges whose visibility depends on a click time kept in PlayerPrefs under the
 * object's name plus "_reminder". Components do their start work on the frame after they are
 * added, so fields and stored values must be set before the first Frame call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Image.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/widgets/ClickReminder.h"
#include "ui/widgets/CustomLoopAnimation.h"

namespace WidgetTesting {
namespace {

using Platform::GameObject;
using Platform::LogType;
using Platform::Testing::ClickOn;

class AsyncButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* rect = MakeRect("Buy", MakeCanvas()->transform(), {200, 80});
        object = rect->gameObject();
        loading = MakeRect("Loading", rect)->gameObject();
        main = MakeRect("Main", rect)->gameObject();
        // Both groups begin in the opposite of the idle state, so the first ExpectLoading(false)
        // holds only if the component itself swapped them.
        loading->SetActive(true);
        main->SetActive(false);
        object->AddComponent<Platform::Image>();
        object->AddComponent<Platform::Button>();
        loop = object->AddComponent<CustomLoopAnimation>(
            [](CustomLoopAnimation& l) { l.curve = Platform::AnimationCurve::Linear(0, 1, 1, 2); });
        button = object->AddComponent<AsyncButton>([&](AsyncButton& b) {
            b.loadingGroup = loading;
            b.mainGroup = main;
        });
        Frame();
    }
    // Loading shown and main hidden, or the other way round, with the loop running only when idle.
    void ExpectLoading(bool expected) {
        EXPECT_EQ(loading->activeSelf(), expected);
        EXPECT_EQ(main->activeSelf(), !expected);
        EXPECT_EQ(loop->enabled(), !expected);
    }

    GameObject* object = nullptr;
    GameObject* loading = nullptr;
    GameObject* main = nullptr;
    CustomLoopAnimation* loop = nullptr;
    AsyncButton* button = nullptr;
};

TEST_F(AsyncButtonTest, AClickRunsTheActionOnceAndLoadsUntilItSettlesEitherWay) {
    ExpectLoading(false);
    // The click lands although Init has not been called; with no action to run, the button has to
    // stay idle.
    EXPECT_TRUE(ClickOn(object));
    ExpectLoading(false);

    int calls = 0;
    // The factory captures this variable by reference, so assigning a new promise to it further
    // down gives the next click a fresh one without another Init.
    auto pending = Promise<>::Create();
    button->Init([&] {
        ++calls;
        return IPromise<>(pending);
    });
    ClickOn(object);
    ExpectLoading(true);
    // The loop's curve leaves scale one while it runs, so stopping it must also put the scale
    // back, or the button would stay enlarged while loading.
    EXPECT_EQ(object->transform()->localScale(), Platform::Vector3::one());
    // This click falls while the promise is pending, so the factory must not run and the count
    // stays at 1.
    ClickOn(object);
    EXPECT_EQ(calls, 1);

    pending.Resolve();
    ExpectLoading(false);

    pending = Promise<>::Create();
    ClickOn(object);
    EXPECT_EQ(calls, 2);
    ExpectLoading(true);
    // A rejection has to free the button just as a resolve does; the click after it raises the
    // count from 2 to 3.
    pending.Reject(Platform::MakeError<Platform::InvalidOperationException>("declined"));
    ExpectLoading(false);
    ClickOn(object);
    EXPECT_EQ(calls, 3);
}

TEST_F(AsyncButtonTest, EnablingShowsTheMainGroupButAnActionUnderWayStillHoldsTheButton) {
    int calls = 0;
    auto pending = Promise<>::Create();
    button->Init([&] {
        ++calls;
        return IPromise<>(pending);
    });
    ClickOn(object);
    // Switching off and on resets what is shown but not the guard: the promise is still pending,
    // so the next click is ignored until Resolve.
    button->SetEnabled(false);
    button->SetEnabled(true);
    ExpectLoading(false);
    ClickOn(object);
    EXPECT_EQ(calls, 1);
    pending.Resolve();
    ClickOn(object);
    EXPECT_EQ(calls, 2);
}

TEST_F(AsyncButtonTest, AFactoryThatThrowsOrGivesNoPromiseLeavesTheButtonIdle) {
    int calls = 0;
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // returning void.
    button->Init([&]() -> IPromise<> {
        ++calls;
        throw Platform::InvalidOperationException("no offer");
    });
    ClickOn(object);
    ExpectLoading(false);
    EXPECT_TRUE(log().Contains(LogType::Exception, "InvalidOperationException: no offer"));

    // The counter carries on from the throwing factory: 1 call there plus 2 clicks here makes 3,
    // which shows that an empty promise does not leave the button locked.
    button->Init([&] {
        ++calls;
        return IPromise<>();
    });
    ClickOn(object);
    ClickOn(object);
    EXPECT_EQ(calls, 3);
    ExpectLoading(false);
    EXPECT_EQ(log().Messages(LogType::Error),
              (std::vector<std::string>{"AsyncButton Buy: its action gave no promise",
                                        "AsyncButton Buy: its action gave no promise"}));
}

TEST_F(AsyncButtonTest, ASettlementAfterTheButtonIsGoneReachesNothing) {
    auto pending = Promise<>::Create();
    button->Init([&] { return IPromise<>(pending); });
    ClickOn(object);
    // The frame after Destroy lets the removal take effect before the promise resolves. The body
    // has no expectation; the test is that Resolve gets through without touching the destroyed
    // button.
    Platform::Object::Destroy(object);
    Frame();
    pending.Resolve();
}

class ClickReminderTest : public WidgetTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        auto options = WidgetTest::Options();
        // The click test opens settings.db from the data folder, so the settings have to be
        // written to disk here.
        options.engine.persistentSettings = true;
        return options;
    }
    // A badge on an object of that name; its start comes with the next frame.
    ClickReminder* MakeReminder(const std::string& name) {
        auto* rect = MakeRect(name, MakeCanvas()->transform(), {100, 100});
        rect->gameObject()->AddComponent<Platform::Image>();
        auto* target = rect->gameObject()->AddComponent<Platform::Button>();
        auto* icon = MakeRect("Badge", rect, {10, 10})->gameObject();
        // Hidden at first, so a badge that is seen later was shown by the component.
        icon->SetActive(false);
        return rect->gameObject()->AddComponent<ClickReminder>([&](ClickReminder& r) {
            r.button = target;
            r.reminderIcon = icon;
        });
    }
    Platform::FakeDeviceClock& clock() { return headless().deviceClock(); }
};

TEST_F(ClickReminderTest, AClickHidesTheBadgeAndSavesTheTimeAtOnce) {
    auto* reminder = MakeReminder("DailyGift");
    Frame();
    EXPECT_TRUE(reminder->reminderIcon->activeSelf());
    // Read before the click and compared as exact text afterwards, which relies on the clock not
    // moving by itself in between.
    const auto clickedAt = Platform::DeviceClock::UtcNow();
    ASSERT_TRUE(ClickOn(reminder));
    EXPECT_FALSE(reminder->reminderIcon->activeSelf());

    const auto stored = Platform::PlayerPrefs::GetString("DailyGift_reminder");
    EXPECT_EQ(stored, clickedAt.ToString("o"));
    // Opening the file a second time reads what is on disk, so a value held only in memory would
    // fail here.
    auto file = Platform::SettingsStore::Open(headless().dataFolder() / "settings.db");
    EXPECT_EQ(file->GetString("DailyGift_reminder"), stored);
}

TEST_F(ClickReminderTest, TheStoredTimeDecidesTheBadgeAtStart) {
    const auto now = Platform::DeviceClock::UtcNow();
    // No duration is set, so the rows pin the default at 24 hours: an age of exactly 24 hours
    // still hides the badge and one millisecond more shows it. Unreadable text counts as no click,
    // and a time in the future hides the badge.
    const struct {
        std::string stored;
        bool shown;
    } cases[] = {
        {"", true},
        {"not a date", true},
        {now.ToString("o"), false},
        {now.AddHours(-23).ToString("o"), false},
        {now.AddHours(-24).ToString("o"), false},
        {now.AddHours(-24).AddMilliseconds(-1).ToString("o"), true},
        {now.AddDays(-30).ToString("o"), true},
        {now.AddHours(5).ToString("o"), false},
        {now.AddHours(-3).ToString(), false},
    };
    std::vector<ClickReminder*> reminders;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "Badge" + std::to_string(i);
        // An empty entry means the key is never written, which is the case of a button that was
        // not clicked before.
        if (!cases[i].stored.empty()) Platform::PlayerPrefs::SetString(name + "_reminder", cases[i].stored);
        reminders.push_back(MakeReminder(name));
    }
    // A frame of zero length keeps the clock at now; a longer one would push the row of exactly 24
    // hours over its limit.
    Frame(0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(reminders[i]->reminderIcon->activeSelf(), cases[i].shown) << cases[i].stored;
    }
}

TEST_F(ClickReminderTest, ABadgeStaysHiddenForItsHoursOnlyAfterTheClickAndReadsItsTimeOnlyAtStart) {
    auto* reminder = MakeReminder("Wheel");
    reminder->durationHours = 2;
    Frame();
    ClickOn(reminder);
    // This is 7,200,000 ms, exactly the two hours set above, counted from the click.
    clock().Advance(2 * 3'600'000);
    EXPECT_FALSE(reminder->reminderIcon->activeSelf());
    Platform::Object::Destroy(reminder->gameObject());
    Frame(0);

    // The same object name leads to the same stored key, so this new badge picks up the first
    // one's click. At exactly two hours it is still hidden.
    auto* again = MakeReminder("Wheel");
    again->durationHours = 2;
    Frame(0);
    EXPECT_FALSE(again->reminderIcon->activeSelf());
    // One millisecond past the limit, a badge that starts now is shown, while the one already
    // running keeps the state it chose at its start.
    clock().Advance(1);
    auto* later = MakeReminder("Wheel");
    later->durationHours = 2;
    Frame(0);
    EXPECT_TRUE(later->reminderIcon->activeSelf());
    EXPECT_FALSE(again->reminderIcon->activeSelf());
}

}  // namespace
}  // namespace WidgetTesting
