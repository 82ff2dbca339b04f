/*
 * Compares the stored click time with the device clock to decide whether the badge shows, and
 * stores a new time on each click.
 */
#include "ui/widgets/ClickReminder.h"

#include "platform/base/DateTime.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/PlayerPrefs.h"

namespace OrvaneFramework {

using Platform::DateTime;

void ClickReminder::Start() {
    if (button) button->onClick().AddListener(this, &ClickReminder::OnClick);
    const auto clicked = DateTime::TryParse(Platform::PlayerPrefs::GetString(Key()));
    // A missing or unreadable time counts as never clicked. With 24 hours, a click exactly 24
    // hours old still hides the badge, as the comparison is strict.
    ShowIcon(!clicked || Platform::DeviceClock::UtcNow() - *clicked > Platform::TimeSpan::FromHours(durationHours));
}

void ClickReminder::OnClick() {
    ShowIcon(false);
    Platform::PlayerPrefs::SetString(Key(), Platform::DeviceClock::UtcNow().ToString("o"));
    Platform::PlayerPrefs::Save();
}

void ClickReminder::ShowIcon(bool show) {
    if (reminderIcon) reminderIcon->SetActive(show);
}

}  // namespace OrvaneFramework
