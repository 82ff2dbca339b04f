/*
 * Converts between calendar fields, Unix times, text and a count of ticks since 0001-01-01, for
 * both dates and durations. DateToTicks and PartsOf are the two directions of the calendar
 * arithmetic; constructors and parsers go through the first, the field getters and ToString
 * through the second. A date's ticks stay between 0 and MaxTicks: each operation checks its range
 * before it computes, or clamps in the case of zone conversion. Conversions between local time and
 * UTC get their offset from LocalOffsetSeconds, which asks a replaceable source guarded by a
 * mutex, or the process's time zone when none is set.
 */
#include "platform/base/DateTime.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"

namespace Platform {
namespace {

// Days before each month, with the year's total as a thirteenth entry. Entry month - 1 is where a
// month starts and entry month is where it ends, so their difference is its length: February in a
// leap year is 60 - 31 = 29.
constexpr int kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// 400 years hold 97 leap days, 100 years 24 and 4 years one. The 100-year figure leaves out the
// extra day that every fourth century has, which PartsOf has to correct for.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kMinUnixSeconds = -DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
constexpr std::int64_t kMaxUnixSeconds = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;

// Build turns exactly this exception type into an empty parse result, so BadDate and BadTime must
// keep throwing ArgumentOutOfRangeException or a type derived from it.
[[noreturn]] void BadDate() {
    throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
}
[[noreturn]] void BadTime() {
    throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
}
[[noreturn]] void BadResult() {
    throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
}
[[noreturn]] void TooLong() { throw OverflowException("TimeSpan overflowed because the duration is too long."); }

std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) BadDate();
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) BadDate();
    const std::int64_t y = year - 1;
    // Counts the days of the y full years before this one, with their leap days, then the days
    // within the year. For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162 days. The first
    // day of year 1 gives 0.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second) {
    // Hour 24 and second 60 are refused, so midnight belongs to the next day and leap seconds
    // cannot be expressed.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) BadTime();
    return (std::int64_t{hour} * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

struct DateParts {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year blocks from the day number, the reverse of DateToTicks. Day
// 146096 is 0400-12-31: the blocks come to 0, 3, 24 and 3, which gives year 300 + 96 + 3 + 1 = 400
// with day index 365 left over.
DateParts PartsOf(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle lies beyond four centuries of 36524 days and would count as
    // a fifth; it belongs to the fourth.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    // In the same way, day 1460 of a four-year block is December 31 of its leap year, not the
    // start of a fifth year.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    // The fourth year of a block is a leap year, except in the century's last block (y4 of 24),
    // where the year is divisible by 100 and is a leap year only in the fourth century.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so dividing by 32 never lands past the right month and the
    // loop only has to move forward. Index 59 in a common year starts at month 2, reaches its end
    // at 59 and moves on to March 1.
    int month = static_cast<int>(n >> 5) + 1;
    while (n >= days[month]) ++month;
    return {static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1), month,
            static_cast<int>(n - days[month - 1] + 1), static_cast<int>(n + 1)};
}

// Whole milliseconds of value x scale, halves away from zero, as ticks.
std::int64_t MillisecondTicks(double value, double millisecondsPerUnit) {
    // NaN needs its own test because it compares false with both limits below. Infinities fail
    // those limits and count as too long.
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // The cast further down drops the fraction, so half a unit is added first, away from zero:
    // -1.5 becomes -2.0 and stays -2, while 0.4 becomes 0.9 and ends as 0.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    constexpr double kLimit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerMillisecond);
    if (millis > kLimit || millis < -kLimit) TooLong();
    return static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

// Whole milliseconds of value x scale, halves away from zero, as ticks to add to a date; NaN or more than the
// calendar spans cannot be added.
std::int64_t AddedTicks(double value, double millisecondsPerUnit) {
    constexpr double kCalendarMilliseconds = 315'537'897'600'000.0;
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated "inside the range" so that NaN is refused as well. The bound also keeps
    // the product with TicksPerMillisecond within 64 bits; whether the resulting date exists is
    // checked by AddTicks.
    if (!(millis > -kCalendarMilliseconds && millis < kCalendarMilliseconds))
        throw ArgumentOutOfRangeException("Value to add was out of range.");
    return static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

// Pads with zeros to width but never cuts longer numbers. The value must not be negative, so
// callers write the sign themselves. Digits come out lowest first and are then copied in reverse;
// the do loop makes 0 produce one digit.
void AppendDigits(std::string& out, std::int64_t value, int width) {
    char buffer[20];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += buffer[--n];
}

// "yyyy-MM-ddTHH:mm:ss" with the given separator between date and time.
void AppendIsoSeconds(std::string& out, const DateTime& d, char separator) {
    AppendDigits(out, d.Year(), 4);
    out += '-';
    AppendDigits(out, d.Month(), 2);
    out += '-';
    AppendDigits(out, d.Day(), 2);
    out += separator;
    AppendDigits(out, d.Hour(), 2);
    out += ':';
    AppendDigits(out, d.Minute(), 2);
    out += ':';
    AppendDigits(out, d.Second(), 2);
}

std::int64_t ProcessOffset(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // tm_gmtoff is in seconds east of UTC, daylight saving included. A time that cannot be
    // converted counts as UTC.
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

// A static inside a function is created on first use, so the mutex and the source below also work
// when called while other globals are being initialised.
std::mutex& OffsetMutex() {
    static std::mutex mutex;
    return mutex;
}

LocalOffsetSource& OffsetSource() {
    static LocalOffsetSource source;
    return source;
}

std::int64_t Clamp(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

// ---- parsing ----

struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos == text.size(); }
    bool Peek(char c) const { return pos < text.size() && text[pos] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++pos;
        return true;
    }
    // Between min and max digits; -1 when there are fewer than min.
    int Number(int minDigits, int maxDigits) {
        // Stops after maxDigits even when more digits follow; the surplus then fails the caller's
        // next separator or end check. Callers ask for at most four digits, so the value cannot
        // overflow.
        int value = 0;
        int n = 0;
        while (n < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos++] - '0');
            ++n;
        }
        return n < minDigits ? -1 : value;
    }
    // A fraction of a second after the point, as ticks; up to seven digits count, more are dropped.
    bool Fraction(std::int64_t& ticks) {
        int n = 0;
        std::int64_t value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // The first seven digits are the tick count once padded: ".5" becomes 5 and then
            // 5,000,000, and ".12345678" becomes 1,234,567.
            if (n < 7) value = value * 10 + (text[pos] - '0'), ++n;
            ++pos;
        }
        if (n == 0) return false;
        while (n++ < 7) value *= 10;
        ticks = value;
        return true;
    }
};

std::optional<std::int64_t> Build(int year, int month, int day, int hour, int minute, int second,
                                  std::int64_t fraction) {
    // The range checks of the constructors serve the parsers too: a well-formed but impossible
    // date such as February 30 ends here as an empty result instead of an exception.
    try {
        return DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + fraction;
    } catch (const ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
}

// "M/d/yyyy[ H:mm[:ss[.f]][ AM|PM]]"
std::optional<DateTime> ParseInvariant(Reader r) {
    const int month = r.Number(1, 2);
    if (month < 0 || !r.Take('/')) return std::nullopt;
    const int day = r.Number(1, 2);
    if (day < 0 || !r.Take('/')) return std::nullopt;
    const int year = r.Number(4, 4);
    if (year < 0) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (r.Take(' ')) {
        hour = r.Number(1, 2);
        if (hour < 0 || !r.Take(':')) return std::nullopt;
        minute = r.Number(1, 2);
        if (minute < 0) return std::nullopt;
        if (r.Take(':')) {
            second = r.Number(1, 2);
            if (second < 0) return std::nullopt;
            if (r.Take('.') && !r.Fraction(fraction)) return std::nullopt;
        }
        if (r.Take(' ')) {
            const std::string_view rest = r.text.substr(r.pos);
            if (rest != "AM" && rest != "PM") return std::nullopt;
            // With AM or PM the hour must be on the 12-hour clock, so 0 and 13 are refused. Taking
            // it modulo 12 puts 12 AM at hour 0 and 12 PM at 0 + 12 = 12.
            if (hour < 1 || hour > 12) return std::nullopt;
            hour = hour % 12 + (rest == "PM" ? 12 : 0);
            // The suffix was compared with the whole remaining text, so the reader is moved to the
            // end to pass the AtEnd check.
            r.pos = r.text.size();
        }
    }
    if (!r.AtEnd()) return std::nullopt;
    const auto ticks = Build(year, month, day, hour, minute, second, fraction);
    if (!ticks) return std::nullopt;
    return DateTime(*ticks);
}

// "yyyy-MM-dd[(T| )HH:mm[:ss[.f]]][Z|(+|-)hh:mm]"
std::optional<DateTime> ParseIso(Reader r) {
    const int year = r.Number(4, 4);
    if (year < 0 || !r.Take('-')) return std::nullopt;
    const int month = r.Number(2, 2);
    if (month < 0 || !r.Take('-')) return std::nullopt;
    const int day = r.Number(2, 2);
    if (day < 0) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (r.Take('T') || r.Take(' ')) {
        hour = r.Number(2, 2);
        if (hour < 0 || !r.Take(':')) return std::nullopt;
        minute = r.Number(2, 2);
        if (minute < 0) return std::nullopt;
        if (r.Take(':')) {
            second = r.Number(2, 2);
            if (second < 0) return std::nullopt;
            if (r.Take('.') && !r.Fraction(fraction)) return std::nullopt;
        }
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offset = 0;
    if (r.Take('Z')) {
        kind = DateTimeKind::Utc;
    } else if (r.Peek('+') || r.Peek('-')) {
        // The comma expression consumes the plus sign and yields 1. The sign applies to hours and
        // minutes together: "-05:30" is -(5 * 60 + 30) = -330 minutes.
        const int sign = r.Take('-') ? -1 : (r.Take('+'), 1);
        const int hours = r.Number(2, 2);
        if (hours < 0 || hours > 14 || !r.Take(':')) return std::nullopt;
        const int minutes = r.Number(2, 2);
        if (minutes < 0 || minutes > 59) return std::nullopt;
        offset = sign * (std::int64_t{hours} * 60 + minutes) * TimeSpan::TicksPerMinute;
        kind = DateTimeKind::Utc;
    }
    if (!r.AtEnd()) return std::nullopt;
    const auto ticks = Build(year, month, day, hour, minute, second, fraction);
    if (!ticks) return std::nullopt;
    // The text gives the reading in its own zone, so the offset is subtracted:
    // 2024-01-01T00:30+02:00 becomes 2023-12-31T22:30 UTC. This can leave the calendar at either
    // end, hence the second range check. Without a suffix the offset is 0 and the kind stays
    // Unspecified.
    const std::int64_t utc = *ticks - offset;
    if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
    return DateTime(utc, kind);
}

}  // namespace

namespace detail {

void ThrowSpanTooLong() { TooLong(); }

void ThrowNegatedMinimum() {
    throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
}

void ThrowDurationOfMinimum() {
    throw OverflowException(
        "The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue "
        "exceeds the value of TimeSpan.MaxValue.");
}

}  // namespace detail

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    // The 64-bit factors keep the sum exact for all int arguments, so only the final
    // multiplication could overflow; the limit below rules that out.
    const std::int64_t totalSeconds = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / TicksPerSecond;
    if (totalSeconds > kLimit || totalSeconds < -kLimit)
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    ticks_ = totalSeconds * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const std::int64_t totalMilliseconds =
        (std::int64_t{days} * 86400 + std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds) * 1000 +
        milliseconds;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond;
    if (totalMilliseconds > kLimit || totalMilliseconds < -kLimit)
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    ticks_ = totalMilliseconds * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(MillisecondTicks(days, 86'400'000.0)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(MillisecondTicks(hours, 3'600'000.0)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(MillisecondTicks(minutes, 60'000.0)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(MillisecondTicks(seconds, 1000.0)); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return TimeSpan(MillisecondTicks(milliseconds, 1.0)); }

std::string TimeSpan::ToString() const {
    std::string out;
    // The magnitude in unsigned arithmetic, so that the most negative span has one too.
    const std::uint64_t magnitude =
        ticks_ < 0 ? ~static_cast<std::uint64_t>(ticks_) + 1 : static_cast<std::uint64_t>(ticks_);
    if (ticks_ < 0) out += '-';
    // The sign is already written and only the magnitude is split up. One day and 90 minutes gives
    // "1.01:30:00"; minus half a second gives "-00:00:00.5000000". Days and fraction appear only
    // when they are not zero.
    const auto days = static_cast<std::int64_t>(magnitude / TicksPerDay);
    const auto rest = static_cast<std::int64_t>(magnitude % TicksPerDay);
    if (days != 0) {
        AppendDigits(out, days, 1);
        out += '.';
    }
    AppendDigits(out, rest / TicksPerHour, 2);
    out += ':';
    AppendDigits(out, rest / TicksPerMinute % 60, 2);
    out += ':';
    AppendDigits(out, rest / TicksPerSecond % 60, 2);
    if (rest % TicksPerSecond != 0) {
        out += '.';
        AppendDigits(out, rest % TicksPerSecond, 7);
    }
    return out;
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.");
    // At most 999 milliseconds are added to a whole second, so the date stays in that second and
    // needs no further range check.
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    // Checked before the multiplication below, which could otherwise overflow for large arguments.
    if (seconds < kMinUnixSeconds || seconds > kMaxUnixSeconds)
        throw ArgumentOutOfRangeException("Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    // The upper limit adds 999 because the last representable second has all its milliseconds; the
    // lower one is exactly the first instant of year 1.
    if (milliseconds < kMinUnixSeconds * 1000 || milliseconds > kMaxUnixSeconds * 1000 + 999)
        throw ArgumentOutOfRangeException("Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

int DateTime::Year() const { return PartsOf(ticks_).year; }
int DateTime::Month() const { return PartsOf(ticks_).month; }
int DateTime::Day() const { return PartsOf(ticks_).day; }
int DateTime::DayOfYear() const { return PartsOf(ticks_).dayOfYear; }

// Day number 0 gives 1 for Monday, and six days later (6 + 1) % 7 gives 0 for Sunday; the
// enumeration's values must follow this numbering.
Platform::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Platform::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

std::int64_t DateTime::ToUnixSeconds() const {
    // Each side is divided before subtracting, which rounds down for times before 1970 as well:
    // half a second before the epoch gives -1, where dividing the difference would give 0.
    return ToUniversalTime().ticks_ / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return ToUniversalTime().ticks_ / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

// Any kind other than Utc is read as local time, so Unspecified is converted too.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset in force at the instant: a first guess from the local reading, then the offset at the guess.
    const std::int64_t local = ticks_ / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
    // Suppose the offset rises from 1 to 2 hours at 01:00 UTC. The local reading 01:30, taken as
    // if it were UTC, gives a guess of 2 hours; asking again at 23:30 UTC the day before gives the
    // correct 1 hour, and the result is 00:30 UTC.
    const std::int64_t guess = LocalOffsetSeconds(local);
    const std::int64_t offset = LocalOffsetSeconds(local - guess);
    return DateTime(Clamp(ticks_ - offset * TimeSpan::TicksPerSecond), DateTimeKind::Utc);
}

// The reverse assumption to ToUniversalTime: here Unspecified is read as UTC. The ticks already
// name the instant, so one offset lookup is enough. Results beyond the calendar's ends are
// clamped, not refused.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const std::int64_t offset =
        LocalOffsetSeconds(ticks_ / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond);
    return DateTime(Clamp(ticks_ + offset * TimeSpan::TicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares with the room left on each side instead of adding first, since the sum itself could
    // overflow.
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_) BadResult();
    return DateTime(ticks_ + ticks, kind_);
}

// This and the next four round to whole milliseconds, so AddSeconds(0.0004) changes nothing;
// AddTicks is exact.
DateTime DateTime::AddDays(double days) const { return AddTicks(AddedTicks(days, 86'400'000.0)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(AddedTicks(hours, 3'600'000.0)); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(AddedTicks(minutes, 60'000.0)); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(AddedTicks(seconds, 1000.0)); }
DateTime DateTime::AddMilliseconds(double milliseconds) const { return AddTicks(AddedTicks(milliseconds, 1.0)); }

DateTime operator-(DateTime d, TimeSpan s) {
    // Compared without negating the span, which the most negative one does not survive.
    if (s.Ticks() > d.ticks_ || s.Ticks() < d.ticks_ - DateTime::MaxTicks) BadResult();
    return DateTime(d.ticks_ - s.Ticks(), d.kind_);
}

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
    std::string out;
    // Zero-padded fields, as in "01/05/2024 09:07:00", a form ParseInvariant reads back. Fractions
    // of a second and the kind are not written.
    if (format.empty() || format == "G") {
        AppendDigits(out, Month(), 2);
        out += '/';
        AppendDigits(out, Day(), 2);
        out += '/';
        AppendDigits(out, Year(), 4);
        out += ' ';
        AppendDigits(out, Hour(), 2);
        out += ':';
        AppendDigits(out, Minute(), 2);
        out += ':';
        AppendDigits(out, Second(), 2);
    } else if (format == "o" || format == "O") {
        AppendIsoSeconds(out, *this, 'T');
        out += '.';
        AppendDigits(out, ticks_ % TimeSpan::TicksPerSecond, 7);
        if (kind_ == DateTimeKind::Utc) {
            out += 'Z';
        } else if (kind_ == DateTimeKind::Local) {
            // The offset is recovered as the difference between this reading and its UTC
            // counterpart, in whole minutes. The sign is split off because AppendDigits needs a
            // non-negative value: -210 becomes "-03:30".
            const std::int64_t offset = (ticks_ - ToUniversalTime().ticks_) / TimeSpan::TicksPerMinute;
            const std::int64_t minutes = offset < 0 ? -offset : offset;
            out += offset < 0 ? '-' : '+';
            AppendDigits(out, minutes / 60, 2);
            out += ':';
            AppendDigits(out, minutes % 60, 2);
        }
    } else if (format == "s") {
        AppendIsoSeconds(out, *this, 'T');
    } else if (format == "u") {
        AppendIsoSeconds(out, *this, ' ');
        out += 'Z';
    } else {
        throw FormatException("Input string was not in a correct format.");
    }
    return out;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    // The reader only views this string, so it has to outlive the parse; the returned DateTime
    // keeps no reference to it.
    const std::string trimmed = Trim(text);
    const Reader reader{trimmed};
    // Four digits and a dash start the ISO form; the invariant form starts with a one- or two-digit month.
    if (trimmed.size() > 4 && trimmed[4] == '-') return ParseIso(reader);
    return ParseInvariant(reader);
}

void SetLocalOffsetSource(LocalOffsetSource source) {
    std::lock_guard lock(OffsetMutex());
    OffsetSource() = std::move(source);
}

std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds) {
    {
        std::lock_guard lock(OffsetMutex());
        // The source runs while the mutex is held, so it cannot be replaced during the call. It
        // must not call SetLocalOffsetSource or LocalOffsetSeconds itself, because the mutex is
        // not recursive. An empty source falls through to the process's time zone.
        if (OffsetSource()) return OffsetSource()(unixSeconds);
    }
    return ProcessOffset(unixSeconds);
}

}  // namespace Platform
