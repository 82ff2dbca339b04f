/*
 * Formats times and multipliers as short interface texts and ties a label to a watched number. The
 * overloads for plain numbers convert their argument and forward to one main version of each
 * format, so a change of format belongs there. Duration texts come from the localization module by
 * key, while timer and multiplier texts are built here.
 */
#include "ui/widgets/UIExtentions.h"

#include <cmath>

#include "core/services/ILocalizationManager.h"
#include "platform/engine/Object.h"

namespace OrvaneFramework {

using Platform::TimeSpan;

namespace {
std::string TwoDigits(int value) { return Platform::ToString(value, "00"); }
}  // namespace

std::string UIExtentions::ToTimerString(TimeSpan timeLeft) {
    // The totals choose the format and the parts fill it: 26 hours gives 01d02h, 90 minutes gives
    // 01:30:00 and 75 seconds gives 01:15. Minutes and seconds are dropped once a full day is
    // left.
    if (timeLeft.TotalDays() >= 1) return TwoDigits(timeLeft.Days()) + "d" + TwoDigits(timeLeft.Hours()) + "h";
    if (timeLeft.TotalHours() >= 1) {
        return TwoDigits(timeLeft.Hours()) + ":" + TwoDigits(timeLeft.Minutes()) + ":" + TwoDigits(timeLeft.Seconds());
    }
    return TwoDigits(timeLeft.Minutes()) + ":" + TwoDigits(timeLeft.Seconds());
}

std::string UIExtentions::ToTimerString(float seconds) { return ToTimerString(TimeSpan::FromSeconds(seconds)); }

std::string UIExtentions::ToTimerString(std::int64_t seconds) {
    // A double holds whole seconds exactly up to 2^53, so the cast loses nothing for any realistic
    // time.
    return ToTimerString(TimeSpan::FromSeconds(static_cast<double>(seconds)));
}

// Only the largest full unit is shown and the rest is cut off, not rounded: 119 seconds counts as
// 1 minute, and 47 hours as 1 day.
std::string UIExtentions::ToDurationString(TimeSpan time, ILocalizationManager& localization) {
    if (time.TotalDays() >= 1) return localization.GetText("#days", time.Days());
    if (time.TotalHours() >= 1) return localization.GetText("#hours", time.Hours());
    if (time.TotalMinutes() >= 1) return localization.GetText("#minutes", time.Minutes());
    return localization.GetText("#seconds", time.Seconds());
}

std::string UIExtentions::ToDurationString(float seconds, ILocalizationManager& localization) {
    return ToDurationString(TimeSpan::FromSeconds(seconds), localization);
}

std::string UIExtentions::ToDurationString(std::int64_t seconds, ILocalizationManager& localization) {
    return ToDurationString(static_cast<float>(seconds), localization);
}

std::string UIExtentions::ToTimeAgoString(TimeSpan time, ILocalizationManager& localization) {
    return ToDurationString(time, localization) + " " + localization.GetText("#ago");
}

std::string UIExtentions::ToMultiplierString(float multiplier) {
    // Zero gives an empty string, so a label shows no multiplier at all.
    if (multiplier == 0) return {};
    // Whole numbers drop the decimal: 2 gives "x 2", while 2.5 gives "x 2.5".
    const bool fractional = std::fmod(multiplier, 1.0f) != 0;
    return "x " + Platform::ToString(multiplier, fractional ? "0.0" : "0");
}

std::string UIExtentions::ToMultiplierString(std::int32_t multiplier) {
    return ToMultiplierString(static_cast<float>(multiplier));
}

std::string UIExtentions::ToMultiplierString(std::int64_t multiplier) {
    return ToMultiplierString(static_cast<float>(multiplier));
}

void UIExtentions::SubscribeToEvent(Platform::TextBase& text, IStatefulEvent<BigNumber>& statefulEvent) {
    // Written at once, so the label shows the current value without waiting for a change.
    text.SetText(statefulEvent.Value().ToString());
    // The handler holds an ObjectPtr instead of the reference, because the event may outlive the
    // label; once the label is gone, a change is ignored.
    statefulEvent.AddOnValueChanged([label = Platform::ObjectPtr<Platform::TextBase>(&text)](const BigNumber& value) {
        if (label) label->SetText(value.ToString());
    });
}

}  // namespace OrvaneFramework
