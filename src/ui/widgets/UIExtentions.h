#pragma once

// The texts of timers, durations, elapsed times and multipliers, in the runtime's invariant forms ("." as the
// decimal point), and a label bound to a watched big number.
//
//     UIExtentions::ToTimerString(TimeSpan(3, 4, 5, 0));          // "03d04h"
//     UIExtentions::ToTimerString(65);                            // "01:05"
//     UIExtentions::ToDurationString(90.0f, *app.Local());        // the text of "#minutes" with 1
//     UIExtentions::ToMultiplierString(1.5f);                     // "x 1.5"
//
// A count of seconds becomes a span of that many seconds, rounded to the millisecond. The components of a span
// (days, hours 0-23, minutes 0-59, seconds 0-59) truncate toward zero and carry the span's sign, so each field of a
// negative span has its own minus ("00:-05" for -5 seconds). Integer counts of any width take the 64-bit forms
// (the 32-bit form for ToMultiplierString).

#include <cstdint>
#include <string>

#include "core/data/BigNumber.h"
#include "platform/base/DateTime.h"
#include "platform/base/Number.h"
#include "platform/engine/ui/Text.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class ILocalizationManager;

class UIExtentions {
public:
    // A total of a day or more: days "d" hours "h" ("03d04h", "100d05h"); else of an hour or more:
    // hours:minutes:seconds ("01:02:03"); else minutes:seconds ("05:09"). Every number has at least two digits.
    static std::string ToTimerString(Platform::TimeSpan timeLeft);
    static std::string ToTimerString(float seconds);
    static std::string ToTimerString(std::int64_t seconds);
    template <Platform::IntegerNumber I>
    static std::string ToTimerString(I seconds) {
        return ToTimerString(static_cast<std::int64_t>(seconds));
    }

    // The text of the largest unit of which the span holds at least one whole: "#days", "#hours", "#minutes", else
    // "#seconds", filled with that component.
    static std::string ToDurationString(Platform::TimeSpan time, ILocalizationManager& localization);
    static std::string ToDurationString(float seconds, ILocalizationManager& localization);
    // Through the float form.
    static std::string ToDurationString(std::int64_t seconds, ILocalizationManager& localization);
    template <Platform::IntegerNumber I>
    static std::string ToDurationString(I seconds, ILocalizationManager& localization) {
        return ToDurationString(static_cast<std::int64_t>(seconds), localization);
    }

    // The duration, a blank, and the text of "#ago".
    static std::string ToTimeAgoString(Platform::TimeSpan time, ILocalizationManager& localization);

    // 0: the empty text; a whole number: "x 2"; any other: one decimal, halves away from zero ("x 1.5", "x 1.3"
    // for 1.25). The integer forms go through the float form.
    static std::string ToMultiplierString(float multiplier);
    static std::string ToMultiplierString(std::int32_t multiplier);
    static std::string ToMultiplierString(std::int64_t multiplier);
    template <Platform::IntegerNumber I>
    static std::string ToMultiplierString(I multiplier) {
        return ToMultiplierString(static_cast<std::int64_t>(multiplier));
    }

    // Shows the value's text in the label now and after every set of the value. The binding stays for the value's
    // life and does nothing once the label is gone.
    static void SubscribeToEvent(Platform::TextBase& text, IStatefulEvent<BigNumber>& statefulEvent);
};

}  // namespace OrvaneFramework
