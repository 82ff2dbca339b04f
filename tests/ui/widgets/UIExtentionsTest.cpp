/*
 * Checks the text helpers for times, durations and multipliers, mostly with tables of input and
 * expected text, and a helper that keeps a label in step with an event's value. Time helpers
 * accept a span or a number of seconds, and the tests cover both ways in because fractional
 * seconds are rounded on conversion. Duration texts take their words from a localization object,
 * which the fixture fills and passes directly, so no application is started.
 */
#include "ui/widgets/UIExtentions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "WidgetTestSupport.h"

namespace WidgetTesting {
namespace {

using Platform::TimeSpan;

TimeSpan Span(int days, int hours, int minutes, int seconds, int milliseconds = 0) {
    return TimeSpan(days, hours, minutes, seconds, milliseconds);
}

TEST(UIExtentionsTest, TimerStrings) {
    // The total picks the form: minutes and seconds below an hour, hours in front below a day,
    // then days and hours only. Fields are cut, not rounded, so 59:59.999 stays 59:59, and they
    // are padded to two digits but may grow wider, as in 100d05h. For minus 1:02:05 the short form
    // drops the hour and leaves -02:-05.
    const struct {
        TimeSpan span;
        std::string text;
    } cases[] = {
        {TimeSpan::Zero(), "00:00"},
        {Span(0, 0, 5, 9), "05:09"},
        {Span(0, 0, 59, 59, 999), "59:59"},
        {Span(0, 1, 0, 0), "01:00:00"},
        {Span(0, 1, 2, 3), "01:02:03"},
        {Span(0, 23, 59, 59, 999), "23:59:59"},
        {Span(1, 0, 0, 0), "01d00h"},
        {Span(3, 4, 5, 6), "03d04h"},
        {Span(100, 5, 0, 0), "100d05h"},
        {Span(12345, 23, 59, 59), "12345d23h"},
        // Each field of a negative span keeps its own sign, and a negative total never reaches the longer forms.
        {-Span(0, 0, 0, 5), "00:-05"},
        {-Span(0, 0, 1, 5), "-01:-05"},
        {-Span(0, 1, 2, 5), "-02:-05"},
        {-Span(2, 0, 0, 0), "00:00"},
        {-Span(0, 0, 0, 0, 900), "00:00"},
    };
    // The span is added to the failure message because the loop alone would not tell which row
    // failed.
    for (const auto& c : cases) EXPECT_EQ(UIExtentions::ToTimerString(c.span), c.text) << c.span.ToString();
}

TEST(UIExtentionsTest, TimerStringsOfSecondCounts) {
    // Floats become spans rounded to the millisecond, halves away from zero.
    EXPECT_EQ(UIExtentions::ToTimerString(0.0f), "00:00");
    EXPECT_EQ(UIExtentions::ToTimerString(65.0f), "01:05");
    EXPECT_EQ(UIExtentions::ToTimerString(59.9994f), "00:59");
    // Rounding to 60.000 seconds happens before the fields are split, so it carries into the
    // minute; 59.9994 becomes 59.999 and does not.
    EXPECT_EQ(UIExtentions::ToTimerString(59.9995f), "01:00");
    EXPECT_EQ(UIExtentions::ToTimerString(-59.9995f), "-01:00");
    // Half a second survives the conversion and is then cut, so the text does not tip over into
    // the hour form.
    EXPECT_EQ(UIExtentions::ToTimerString(3599.5f), "59:59");
    // 90061 = 86400 + 3600 + 60 + 1: one day and one hour, with the minute and the second left
    // out.
    EXPECT_EQ(UIExtentions::ToTimerString(std::int64_t{90061}), "01d01h");
    EXPECT_EQ(UIExtentions::ToTimerString(std::int64_t{8'640'000}), "100d00h");
    EXPECT_EQ(UIExtentions::ToTimerString(std::int64_t{-5}), "00:-05");
    EXPECT_EQ(UIExtentions::ToTimerString(3725), "01:02:05");
}

class DurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        localization.texts = {{"#days", "{0} days"},
                              {"#hours", "{0} hours"},
                              {"#minutes", "{0} minutes"},
                              {"#seconds", "{0} seconds"},
                              {"#ago", "ago"}};
    }
    TestLocalization localization;
};

TEST_F(DurationTest, TheLargestWholeUnitWithItsComponentTruncated) {
    // The number is the unit's own component, not the total: 1 day 23 hours gives 1, and minus 90
    // seconds gives -30, the part left beside a whole minute. Minus three days has no seconds left
    // over, hence 0.
    const struct {
        TimeSpan span;
        std::string text;
    } cases[] = {
        {TimeSpan::Zero(), "0 seconds"},
        {Span(0, 0, 0, 59, 999), "59 seconds"},
        {Span(0, 0, 1, 0), "1 minutes"},
        {Span(0, 0, 1, 30), "1 minutes"},
        {Span(0, 0, 59, 59), "59 minutes"},
        {Span(0, 1, 0, 0), "1 hours"},
        {Span(0, 23, 59, 59), "23 hours"},
        {Span(1, 0, 0, 0), "1 days"},
        {Span(1, 23, 0, 0), "1 days"},
        {Span(100, 5, 0, 0), "100 days"},
        // A negative span never holds a whole unit: its seconds, with their sign.
        {-Span(0, 0, 1, 30), "-30 seconds"},
        {-Span(3, 0, 0, 0), "0 seconds"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIExtentions::ToDurationString(c.span, localization), c.text) << c.span.ToString();
    }
}

TEST_F(DurationTest, SecondCountsAndTimeAgo) {
    EXPECT_EQ(UIExtentions::ToDurationString(90.5f, localization), "1 minutes");
    // Rounded to 60.000 before the unit is chosen, so this is a minute and not 59 seconds.
    EXPECT_EQ(UIExtentions::ToDurationString(59.9995f, localization), "1 minutes");
    EXPECT_EQ(UIExtentions::ToDurationString(std::int64_t{3600}, localization), "1 hours");
    EXPECT_EQ(UIExtentions::ToDurationString(86400 * 2, localization), "2 days");
    EXPECT_EQ(UIExtentions::ToTimeAgoString(Span(0, 2, 0, 0), localization), "2 hours ago");
    EXPECT_EQ(UIExtentions::ToTimeAgoString(Span(0, 0, 0, 7), localization), "7 seconds ago");
}

TEST_F(DurationTest, KeysWithoutTextsComeBackAsTheyAre) {
    localization.texts.clear();
    // A bare key has no placeholder, so the 3 has nowhere to go and drops out of the text.
    EXPECT_EQ(UIExtentions::ToTimeAgoString(Span(0, 0, 3, 0), localization), "#minutes #ago");
}

TEST(UIExtentionsTest, MultiplierStrings) {
    // Zero of either sign gives an empty text, and whole numbers get no decimal. Both are decided
    // before rounding: 0.04 still prints as 0.0 and 2.96 as 3.0.
    const struct {
        float multiplier;
        std::string text;
    } cases[] = {
        {0.0f, ""},
        {-0.0f, ""},
        {3.0f, "x 3"},
        {100.0f, "x 100"},
        {1.5f, "x 1.5"},
        {0.5f, "x 0.5"},
        {-1.5f, "x -1.5"},
        // One decimal, rounded in the runtime's two steps: seven significant digits first, then halves away from
        // zero, so a float just below the half still rounds up.
        {1.25f, "x 1.3"},
        {1.35f, "x 1.4"},
        {2.05f, "x 2.1"},
        {0.05f, "x 0.1"},
        {0.04f, "x 0.0"},
        {2.96f, "x 3.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(UIExtentions::ToMultiplierString(c.multiplier), c.text) << c.multiplier;
    EXPECT_EQ(UIExtentions::ToMultiplierString(2), "x 2");
    EXPECT_EQ(UIExtentions::ToMultiplierString(0), "");
    EXPECT_EQ(UIExtentions::ToMultiplierString(std::int64_t{-7}), "x -7");
    // The count passes through a float, which cannot hold 16777217 and stores 16777216; seven
    // significant digits then turn that into 16777220.
    EXPECT_EQ(UIExtentions::ToMultiplierString(std::int64_t{16'777'217}), "x 16777220");
}

class SubscribeToEventTest : public Platform::Testing::UiTest {};

TEST_F(SubscribeToEventTest, TheLabelFollowsEverySetAndOutlivesNothing) {
    auto* label = MakeRect("Amount", MakeCanvas()->transform())->gameObject()->AddComponent<Platform::Text>();
    StatefulEvent<BigNumber> amount(BigNumber(1500));
    UIExtentions::SubscribeToEvent(*label, amount);
    // Subscribing writes the current value at once, before any SetValue.
    EXPECT_EQ(label->text(), BigNumber(1500).ToString());
    amount.SetValue(BigNumber("123456789012345678901234567890"));
    EXPECT_EQ(label->text(), BigNumber("123456789012345678901234567890").ToString());

    // Only the label goes; the event lives on and is set once more. There is no expectation after
    // it: the test passes if that last set does not reach for the destroyed label.
    Platform::Object::Destroy(label);
    Frame();
    amount.SetValue(BigNumber(7));
}

}  // namespace
}  // namespace WidgetTesting
