#pragma once

// Dates, times and spans as the runtime keeps them: 100-nanosecond ticks, dates from 0001-01-01 to 9999-12-31 in
// the proleptic Gregorian calendar, each date with a kind (UTC, local, or unspecified). Comparisons and
// differences look at the ticks only, whatever the kinds. Nothing here reads the clock: a date comes from unix
// time (the device clock gives that) or from its parts.

#include <boost/describe/enum.hpp>

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

namespace detail {
[[noreturn]] void ThrowSpanTooLong();
[[noreturn]] void ThrowNegatedMinimum();
[[noreturn]] void ThrowDurationOfMinimum();
}  // namespace detail

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // ArgumentOutOfRangeException when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to whole milliseconds, halves away from zero, as the runtime does. NaN is an ArgumentException, a
    // span too long an OverflowException.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // The components truncate toward zero: every component of a negative span is zero or negative.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) * (1.0 / TicksPerDay); }
    double TotalHours() const { return static_cast<double>(ticks_) * (1.0 / TicksPerHour); }
    double TotalMinutes() const { return static_cast<double>(ticks_) * (1.0 / TicksPerMinute); }
    double TotalSeconds() const { return static_cast<double>(ticks_) * (1.0 / TicksPerSecond); }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) * (1.0 / TicksPerMillisecond); }
    // OverflowException for the most negative span, whose length has no span.
    TimeSpan Duration() const {
        if (ticks_ == std::numeric_limits<std::int64_t>::min()) detail::ThrowDurationOfMinimum();
        return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
    }

    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

    // A result beyond the range of ticks is an OverflowException.
    constexpr TimeSpan operator-() const {
        if (ticks_ == std::numeric_limits<std::int64_t>::min()) detail::ThrowNegatedMinimum();
        return TimeSpan(-ticks_);
    }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a.ticks_, b.ticks_, &sum)) detail::ThrowSpanTooLong();
        return TimeSpan(sum);
    }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(a.ticks_, b.ticks_, &difference)) detail::ThrowSpanTooLong();
        return TimeSpan(difference);
    }
    constexpr TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    constexpr TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
BOOST_DESCRIBE_ENUM(DateTimeKind, Unspecified, Utc, Local)

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
BOOST_DESCRIBE_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // ArgumentOutOfRangeException outside the calendar's range, or for parts that name no date or time.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    // UTC dates; ArgumentOutOfRangeException outside years 1 to 9999.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    Platform::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Unix time of the instant: a local or unspecified date is taken as local time, as the runtime does.
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;
    // An unspecified date counts as local for ToUniversalTime and as UTC for ToLocalTime, as in the runtime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // ArgumentOutOfRangeException when the result leaves the calendar (and for NaN). Fractions of a millisecond
    // are rounded away, as the runtime does.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;

    // The invariant culture's "MM/dd/yyyy HH:mm:ss" ("12/26/2026 01:15:36").
    std::string ToString() const;
    // The standard forms "G" (the default text), "o" or "O" (round trip: "2026-12-26T01:15:36.0000000Z" for UTC,
    // "+01:00" for local, no suffix for unspecified), "s" ("2026-12-26T01:15:36") and "u" ("2026-12-26
    // 01:15:36Z"); any other pattern is a FormatException.
    std::string ToString(std::string_view format) const;

    // Reads the default text ("12/26/2026 01:15:36"; one-digit months, days and hours, a missing time or seconds,
    // fractions and AM/PM are accepted) as unspecified, and ISO 8601 ("2026-12-26T01:15:36", "T" or a space,
    // optional fraction): with "Z" as UTC, with an offset ("+02:00") converted to UTC, without either as
    // unspecified. White space around is allowed. Anything else gives nothing.
    static std::optional<DateTime> TryParse(std::string_view text);

    friend DateTime operator+(DateTime d, TimeSpan s) { return d.Add(s); }
    friend DateTime operator-(DateTime d, TimeSpan s);
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The offset of local time from UTC, in seconds, at the given unix second. By default the process's time zone;
// a test sets its own and restores the default with an empty function.
using LocalOffsetSource = std::function<std::int64_t(std::int64_t unixSeconds)>;
void SetLocalOffsetSource(LocalOffsetSource source);
std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds);

}  // namespace Platform
