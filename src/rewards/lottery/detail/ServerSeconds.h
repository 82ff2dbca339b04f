#pragma once

// Arithmetic on the backend's unix seconds, which may be anything the backend sent: held at the ends of the range
// instead of overflowing.

#include <cstdint>
#include <limits>

#include "platform/base/DateTime.h"

namespace KlemborSDK::detail {

inline std::int64_t AddSeconds(std::int64_t seconds, std::int64_t more) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(seconds, more, &sum)) {
        return more > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// later - earlier seconds, negative when `later` is earlier; the longest span at most.
inline Platform::TimeSpan SecondsBetween(std::int64_t later, std::int64_t earlier) {
    constexpr std::int64_t kLongest = std::numeric_limits<std::int64_t>::max() / Platform::TimeSpan::TicksPerSecond;
    std::int64_t seconds = 0;
    if (__builtin_sub_overflow(later, earlier, &seconds)) seconds = later > earlier ? kLongest : -kLongest;
    if (seconds > kLongest) seconds = kLongest;
    if (seconds < -kLongest) seconds = -kLongest;
    return Platform::TimeSpan(seconds * Platform::TimeSpan::TicksPerSecond);
}

}  // namespace KlemborSDK::detail
