/*
 * Writes an entry's values into a row's widgets, and a board's localized title into a button.
 * Entry and board are dereferenced unchecked, so neither may be null; the two image widgets are
 * tested first.
 */
#include "ui/stock/LeaderboardEntryView.h"

#include "platform/base/Number.h"
#include "ui/stock/detail/Localize.h"

namespace OrvaneFramework {

void LeaderboardEntryView::OnSetUp(const ILeaderboard::Entry& entry) {
    displayName->SetText(entry->DisplayName());
    position->SetText(Platform::ToString(entry->Position()));
    score->SetText(entry->Score().ToString());
    if (avatar) avatar->SetUp(entry->Avatar());
    if (valueIcon && entry->ValueIcon()) valueIcon->SetSprite(entry->ValueIcon());
}

void LeaderboardButton::OnSetUp(ILeaderboard* const& board) { nameText->SetText(detail::Localize(board->GetTitle())); }

}  // namespace OrvaneFramework
