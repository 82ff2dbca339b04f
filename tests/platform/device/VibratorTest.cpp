/*
 * Checks the desktop vibrator, which turns each request into a line of text for the function it
 * was built with. One test compares the lines for a single vibration, patterns and a cancellation;
 * the other checks that refused arguments throw and write nothing.
 */
#include "platform/device/Vibrator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Exception.h"

namespace Platform::Device {
namespace {

using Strings = std::vector<std::string>;

TEST(DesktopVibratorTest, WritesEachVibrationAndCancellation) {
    Strings lines;
    // Each line is copied into a string, as the view need not stay valid after the call.
    DesktopVibrator vibrator([&](std::string_view line) { lines.emplace_back(line); });
    vibrator.Vibrate(250);
    const std::int64_t pattern[] = {0, 100, 50, 100};
    vibrator.Vibrate(pattern, -1);
    // The second argument is the index to repeat from, and -1 plays the pattern once.
    vibrator.Vibrate(pattern, 2);
    vibrator.Cancel();
    EXPECT_EQ(lines, (Strings{"Vibrate 250 ms", "Vibrate pattern [0, 100, 50, 100] once",
                              "Vibrate pattern [0, 100, 50, 100] repeating from 2", "Vibration cancelled"}));
}

TEST(DesktopVibratorTest, RefusesWhatThePhoneRefuses) {
    Strings lines;
    DesktopVibrator vibrator([&](std::string_view line) { lines.emplace_back(line); });
    const std::int64_t pattern[] = {0, 100};
    const std::int64_t negative[] = {0, -1};
    EXPECT_THROW(vibrator.Vibrate(0), ArgumentException);
    EXPECT_THROW(vibrator.Vibrate(-5), ArgumentException);
    // The pattern has entries 0 and 1, so 2 is just past the end, while -2 is below the -1 that
    // means no repeat. An empty pattern has no entry 0 to repeat from.
    EXPECT_THROW(vibrator.Vibrate(pattern, 2), IndexOutOfRangeException);
    EXPECT_THROW(vibrator.Vibrate(pattern, -2), IndexOutOfRangeException);
    EXPECT_THROW(vibrator.Vibrate(std::span<const std::int64_t>(), 0), IndexOutOfRangeException);
    EXPECT_THROW(vibrator.Vibrate(negative, -1), ArgumentException);
    // Arguments are checked before any output, so a refused call leaves no line behind.
    EXPECT_EQ(lines, Strings{});
}

}  // namespace
}  // namespace Platform::Device
