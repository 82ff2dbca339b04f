#pragma once

// The rows of the leaderboards: LeaderboardEntryView shows one player's row (rank, name, score as a big number's
// display form, the avatar when it has one, the value's icon when both it and the row have one), LeaderboardButton
// a board's localized title.

#include "core/data/LeaderboardPlayerEntry.h"
#include "core/modules/ILeaderboard.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/lists/Element.h"
#include "ui/widgets/DownloadabeRawImage.h"

namespace OrvaneFramework {

// The row it shows is shared with its board, so it keeps its values while shown.
class LeaderboardEntryView : public ElementFor<ILeaderboard::Entry> {
public:
    Platform::ObjectPtr<Platform::Text> displayName;
    Platform::ObjectPtr<Platform::Text> position;
    Platform::ObjectPtr<Platform::Text> score;
    // May be empty.
    Platform::ObjectPtr<DownloadabeRawImage> avatar;
    // May be empty.
    Platform::ObjectPtr<Platform::Image> valueIcon;

    LeaderboardEntryView() = default;
    LeaderboardEntryView(const LeaderboardEntryView& other)
        : ElementFor(other),
          displayName(other.displayName),
          position(other.position),
          score(other.score),
          avatar(other.avatar),
          valueIcon(other.valueIcon) {}

protected:
    void OnClicked() override {}
    void OnSetUp(const ILeaderboard::Entry& entry) override;
};

class LeaderboardButton : public ElementFor<ILeaderboard*> {
public:
    Platform::ObjectPtr<Platform::Text> nameText;

    LeaderboardButton() = default;
    LeaderboardButton(const LeaderboardButton& other) : ElementFor(other), nameText(other.nameText) {}

protected:
    void OnClicked() override {}
    void OnSetUp(ILeaderboard* const& board) override;
};

}  // namespace OrvaneFramework
