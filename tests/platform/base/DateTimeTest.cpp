/*
 * Checks dates and time spans that are counted in ticks, and their conversions to and from Unix
 * time, calendar parts, text and local time. Most conversions are tested in both directions, so
 * that one side confirms the other. Local time depends on shared state, namely an offset source
 * that can be replaced and, by default, the time zone of the process. Tests that change either one
 * must put it back, or later tests would see the wrong offset.
 */
#include "platform/base/DateTime.h"

#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace Platform {
namespace {

TEST(DateTimeTest, UnixSecondsGiveTheCalendarParts) {
    struct Case {
        std::int64_t unix;
        int year, month, day, hour, minute, second;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // The rows sit on calendar edges. 29 February 2000 is day 31 + 29 = 60, and 1 March 2100 is
    // day 60 too, as 31 + 28 + 1, because 2100 is no leap year. The last two rows are the final
    // second of year 9999 and the first of year 1.
    const Case cases[] = {
        {0, 1970, 1, 1, 0, 0, 0, DayOfWeek::Thursday, 1},
        {-1, 1969, 12, 31, 23, 59, 59, DayOfWeek::Wednesday, 365},
        {1798247736, 2026, 12, 26, 1, 15, 36, DayOfWeek::Saturday, 360},
        {951782400, 2000, 2, 29, 0, 0, 0, DayOfWeek::Tuesday, 60},
        {4107542400, 2100, 3, 1, 0, 0, 0, DayOfWeek::Monday, 60},
        {253402300799, 9999, 12, 31, 23, 59, 59, DayOfWeek::Friday, 365},
        {-62135596800, 1, 1, 1, 0, 0, 0, DayOfWeek::Monday, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unix);
        const DateTime d = DateTime::FromUnixSeconds(c.unix);
        EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(d.Year(), c.year);
        EXPECT_EQ(d.Month(), c.month);
        EXPECT_EQ(d.Day(), c.day);
        EXPECT_EQ(d.Hour(), c.hour);
        EXPECT_EQ(d.Minute(), c.minute);
        EXPECT_EQ(d.Second(), c.second);
        EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(d.ToUnixSeconds(), c.unix);
        // Closes the circle: building the date from the expected parts must give the same date as
        // the Unix seconds did.
        EXPECT_EQ(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, DateTimeKind::Utc), d);
    }
    EXPECT_EQ(EnumName(DateTime::FromUnixSeconds(0).DayOfWeek()), "Thursday");
}

TEST(DateTimeTest, MillisecondsAndTheEdgesOfTheCalendar) {
    const DateTime d = DateTime::FromUnixMilliseconds(1500);
    EXPECT_EQ(d.Second(), 1);
    EXPECT_EQ(d.Millisecond(), 500);
    EXPECT_EQ(d.ToUnixMilliseconds(), 1500);
    // Before the epoch unix seconds round down, not toward zero.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixSeconds(), -1);
    // One millisecond before the epoch is 23:59:59.999, so the parts add up as -1 * 1000 + 999 =
    // -1.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).Millisecond(), 999);

    // These two lie one second outside the first and last dates of the calendar, which the table
    // above accepts.
    EXPECT_THROW(DateTime::FromUnixSeconds(253402300800), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixSeconds(-62135596801), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2026, 13, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2026, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), ArgumentOutOfRangeException);
    // The negation of this span does not fit into 64 bits, so subtracting it cannot simply be
    // adding its opposite. The date must still report a range error.
    constexpr TimeSpan kMostNegative(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(DateTime::MaxValue() - kMostNegative, ArgumentOutOfRangeException);
    // Such amounts, and NaN, have to be caught while they are still doubles: converting an
    // out-of-range double to an integer is undefined in C++.
    EXPECT_THROW(DateTime(2026, 1, 1).AddDays(1e300), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2026, 1, 1).AddSeconds(-1e300), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2026, 1, 1).AddHours(std::nan("")), ArgumentOutOfRangeException);
    // A century year is a leap year only when 400 divides it: 2000 is one, 1900 is not.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeTest, ArithmeticWithSpans) {
    const DateTime last(2026, 12, 31, 23, 59, 59, DateTimeKind::Utc);
    // One second carries through every part up to the year, and the kind is kept.
    const DateTime next = last + TimeSpan::FromSeconds(1);
    EXPECT_EQ(next, DateTime(2027, 1, 1, DateTimeKind::Utc));
    EXPECT_EQ(next.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2024, 3, 1).AddDays(-1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 3, 1).AddHours(1.5).Minute(), 30);
    EXPECT_EQ(next.Date(), next);
    EXPECT_EQ(last.TimeOfDay(), TimeSpan(23, 59, 59));

    // From 22:00 on the 24th, one day and 3:15:36 lead to 01:15:36 on the 26th. In hours that is
    // 27 + 936 / 3600 = 27.26.
    const TimeSpan span = DateTime(2026, 12, 26, 1, 15, 36) - DateTime(2026, 12, 24, 22, 0, 0);
    EXPECT_EQ(span, TimeSpan(1, 3, 15, 36));
    EXPECT_DOUBLE_EQ(span.TotalHours(), 27.26);
    EXPECT_LT(DateTime(2026, 1, 1), DateTime(2026, 1, 2));
}

TEST(TimeSpanTest, ComponentsOfANegativeSpanAreNegative) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
        double totalSeconds;
        const char* text;
    };
    // Each part carries the sign of the whole, so the parts add up to the total: -90 seconds are
    // -1 minute and -30 seconds. The text has a single sign in front and leaves out the days and
    // the fraction when they are zero.
    const Case cases[] = {
        {TimeSpan(1, 1, 1, 1, 500), 1, 1, 1, 1, 500, 90061.5, "1.01:01:01.5000000"},
        {-TimeSpan(1, 1, 1, 1, 500), -1, -1, -1, -1, -500, -90061.5, "-1.01:01:01.5000000"},
        {TimeSpan::FromSeconds(-90), 0, 0, -1, -30, 0, -90, "-00:01:30"},
        {TimeSpan::FromHours(-0.5), 0, 0, -30, 0, 0, -1800, "-00:30:00"},
        {TimeSpan(), 0, 0, 0, 0, 0, 0, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        EXPECT_EQ(c.span.Milliseconds(), c.milliseconds);
        EXPECT_DOUBLE_EQ(c.span.TotalSeconds(), c.totalSeconds);
        EXPECT_EQ(c.span.ToString(), c.text);
    }
}

TEST(TimeSpanTest, FractionsRoundToWholeMilliseconds) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.0004), TimeSpan::FromMilliseconds(1000));
    // 1000.5 milliseconds round to 1001 and, in the next line, -1000.5 to -1001: halves go away
    // from zero.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005), TimeSpan::FromMilliseconds(1001));
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0005), TimeSpan::FromMilliseconds(-1001));
    EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan(24, 0, 0));
    // The exception type depends on the cause: NaN is a bad argument, a double too large for the
    // ticks is an overflow, and integer parts that exceed the range are out of range.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e300), OverflowException);
    EXPECT_THROW(TimeSpan(std::numeric_limits<int>::max(), 0, 0, 0), ArgumentOutOfRangeException);
}

TEST(TimeSpanTest, ArithmeticBeyondTheTicksIsAnOverflow) {
    constexpr TimeSpan kLongest(std::numeric_limits<std::int64_t>::max());
    constexpr TimeSpan kMostNegative(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(kLongest + TimeSpan(1), OverflowException);
    EXPECT_THROW(kMostNegative - TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan(1) - kMostNegative, OverflowException);
    // The 64-bit minimum has no positive counterpart, so both negation and Duration fail for it.
    EXPECT_THROW(-kMostNegative, OverflowException);
    EXPECT_THROW(kMostNegative.Duration(), OverflowException);
    TimeSpan span = kLongest;
    // A failed += must leave the span as it was, which the next line checks.
    EXPECT_THROW(span += TimeSpan(1), OverflowException);
    EXPECT_EQ(span, kLongest);
    // Opposite extremes do not overflow: -2^63 + (2^63 - 1) = -1.
    EXPECT_EQ(kMostNegative + kLongest, TimeSpan(-1));
    EXPECT_EQ((-kLongest).Duration(), kLongest);
}

TEST(DateTimeTest, TextFormsAndParsing) {
    const DateTime d = DateTime::FromUnixSeconds(1798247736);
    EXPECT_EQ(d.ToString(), "12/26/2026 01:15:36");
    EXPECT_EQ(Format("{0}", d), "12/26/2026 01:15:36");
    // The "o" form ends according to the kind: Z for UTC, an offset for local time, nothing for an
    // unspecified date. The "s" form shows no zone.
    EXPECT_EQ(d.ToString("o"), "2026-12-26T01:15:36.0000000Z");
    EXPECT_EQ(Format("{0:s}|{0:u}", d), "2026-12-26T01:15:36|2026-12-26 01:15:36Z");
    EXPECT_EQ(DateTime(2026, 1, 2, 3, 4, 5, 60, DateTimeKind::Unspecified).ToString("o"),
              "2026-01-02T03:04:05.0600000");
    // Custom patterns are not taken; an unknown one throws.
    EXPECT_THROW(d.ToString("yyyy"), FormatException);

    struct Case {
        const char* text;
        std::optional<DateTime> date;
    };
    // Dates with slashes put the month first and accept single digits, while the ISO form insists
    // on two. 12:15 AM is hour 0, and 13:15 PM is refused. An offset is subtracted to reach UTC:
    // 03:15:36+02:00 and 20:15:36-05:00 on the day before are both 01:15:36Z. The last row would
    // land before year 1 once its hour is taken off.
    const Case cases[] = {
        {"12/26/2026 01:15:36", DateTime(2026, 12, 26, 1, 15, 36)},
        {" 1/2/2026 3:04:05 ", DateTime(2026, 1, 2, 3, 4, 5)},
        {"12/26/2026", DateTime(2026, 12, 26)},
        {"12/26/2026 1:15 PM", DateTime(2026, 12, 26, 13, 15, 0)},
        {"12/26/2026 12:15:00 AM", DateTime(2026, 12, 26, 0, 15, 0)},
        {"12/26/2026 01:15:36.25", DateTime(2026, 12, 26, 1, 15, 36, 250, DateTimeKind::Unspecified)},
        {"2026-12-26T01:15:36Z", d},
        {"2026-12-26T01:15:36.0000000Z", d},
        {"2026-12-26 01:15:36Z", d},
        {"2026-12-26T03:15:36+02:00", d},
        {"2026-12-25T20:15:36-05:00", d},
        {"2026-12-26T01:15:36", DateTime(2026, 12, 26, 1, 15, 36)},
        {"2026-12-26", DateTime(2026, 12, 26)},
        {"", std::nullopt},
        {"garbage", std::nullopt},
        {"13/01/2026 00:00:00", std::nullopt},
        {"02/30/2026", std::nullopt},
        {"12/26/2026 24:00:00", std::nullopt},
        {"12/26/26", std::nullopt},
        {"12/26/2026 01:15:36 XM", std::nullopt},
        {"12/26/2026 13:15 PM", std::nullopt},
        {"2026-12-26T01:15:36Q", std::nullopt},
        {"2026-12-26T1:15:36Z", std::nullopt},
        {"0001-01-01T00:00:00+01:00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::TryParse(c.text);
        // Presence is compared first, so that the dereference of c.date below is reached only when
        // both sides hold a date.
        ASSERT_EQ(parsed.has_value(), c.date.has_value());
        if (parsed) {
            // Ticks are compared so that the kind stays out of it; the kinds are checked after the
            // loop.
            EXPECT_EQ(parsed->Ticks(), c.date->Ticks());
        }
    }
    EXPECT_EQ(DateTime::TryParse("2026-12-26T01:15:36Z")->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::TryParse("12/26/2026 01:15:36")->Kind(), DateTimeKind::Unspecified);

    // 123 milliseconds and 4567 ticks make a fraction of .1234567, which needs all seven digits of
    // the "o" form to survive.
    const DateTime precise = DateTime::FromUnixMilliseconds(1798247736123).AddTicks(4567);
    EXPECT_EQ(DateTime::TryParse(precise.ToString("o"))->Ticks(), precise.Ticks());
    EXPECT_EQ(DateTime::TryParse(d.ToString())->Ticks(), d.Ticks());
}

// Replaces the machine's time zone with a fixed rule, so that the expected local times hold
// wherever the tests run.
class LocalTimeTest : public ::testing::Test {
protected:
    // One hour ahead of UTC, two from the 2026 change on (a summer-time switch of sorts).
    static constexpr std::int64_t kSwitch = 1774746000;  // 2026-03-29T01:00:00Z
    void SetUp() override {
        // The source receives Unix seconds and returns the seconds to add to UTC. The second of
        // the switch itself already has the larger offset.
        SetLocalOffsetSource([](std::int64_t unix) -> std::int64_t { return unix >= kSwitch ? 7200 : 3600; });
    }
    // An empty source brings back the default. Without this, the test of the process time zone
    // could still get the fixture's offsets.
    void TearDown() override { SetLocalOffsetSource({}); }
};

TEST_F(LocalTimeTest, LocalTimeComesFromTheOffsetSource) {
    const DateTime utc = DateTime::FromUnixSeconds(1798247736);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 01:15:36 UTC plus 7200 seconds. Reading the Unix seconds back takes the same offset off
    // again.
    EXPECT_EQ(local.ToString(), "12/26/2026 03:15:36");
    EXPECT_EQ(local.ToString("o"), "2026-12-26T03:15:36.0000000+02:00");
    EXPECT_EQ(local.ToUnixSeconds(), 1798247736);
    EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());

    // One hour before the switch it is 00:00 UTC and 01:00 local. The way back has to pick the
    // earlier offset of 3600, or it would miss by an hour.
    const DateTime winter = DateTime::FromUnixSeconds(kSwitch - 3600).ToLocalTime();
    EXPECT_EQ(winter.Hour(), 1);
    EXPECT_EQ(winter.ToUnixSeconds(), kSwitch - 3600);

    // Unspecified dates count as local on the way to UTC and as UTC on the way to local.
    const DateTime plain(2026, 12, 26, 3, 15, 36);
    EXPECT_EQ(plain.ToUniversalTime().Ticks(), utc.Ticks());
    EXPECT_EQ(plain.ToUnixSeconds(), 1798247736);
    // Taken as UTC, 03:15:36 gains two hours on the way to local.
    EXPECT_EQ(plain.ToLocalTime().Hour(), 5);
}

TEST(DateTimeTest, TheProcessTimeZoneIsTheDefault) {
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
    // only tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    // POSIX zone strings count hours west of Greenwich, so EST5 is five hours behind UTC, here
    // without summer time. The C library picks the change up through tzset.
    setenv("TZ", "EST5", 1);
    tzset();
    EXPECT_EQ(LocalOffsetSeconds(0), -5 * 3600);
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ToLocalTime().ToString(), "12/31/1969 19:00:00");
    // A variable that was not set is removed again, since an empty TZ is not the same as none.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace Platform
