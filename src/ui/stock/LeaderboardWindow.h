#pragma once

// The leaderboards: one tab per board, the selected board's rows in a recycling list, the player's own row under
// it, and a button that switches between all players and the player's friends (which first links the Facebook
// account when it is not linked). A board's rows are fetched when it has none or they are out of sync; answers
// that come for a board that is no longer selected, or after the window began to hide, only update that board.
// Without boards the window stays empty. The friends-only choice lasts from one show to the next.
//
//     windows->Show<LeaderboardWindow, std::vector<std::shared_ptr<ILeaderboard>>>(leaderboards->GetLeaderboards());
//
// The window shares the boards it shows, so they stay usable when the leaderboards module drops them at a logout.

#include <memory>
#include <utility>
#include <vector>

#include "core/modules/ILeaderboard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "promises/StatefulEvent.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/stock/LeaderboardEntryView.h"
#include "ui/widgets/Toolbar.h"
#include "ui/windows/WindowWithArgs.h"

namespace OrvaneFramework {

class LeaderboardWindow : public WindowWithArgs<std::vector<std::shared_ptr<ILeaderboard>>> {
public:
    // A board as a tab of the toolbar: its localized title, no icon.
    class LeaderboardTab : public ITab {
    public:
        explicit LeaderboardTab(std::shared_ptr<ILeaderboard> leaderboard) : Leaderboard(std::move(leaderboard)) {}
        std::string Name() const override;
        Platform::Sprite* Icon() const override { return nullptr; }

        std::shared_ptr<ILeaderboard> Leaderboard;
    };

    Platform::ObjectPtr<InfiniteElementSet> elements;
    Platform::ObjectPtr<LeaderboardEntryView> playerEntry;
    Platform::ObjectPtr<Toolbar> toolbar;
    Platform::ObjectPtr<Platform::GameObject> loadingPanel;
    Platform::ObjectPtr<Platform::Button> globalLeaderboardsButton;
    Platform::ObjectPtr<Platform::Button> friendsOnlyLeaderboardButton;

    LeaderboardWindow() = default;
    // Copies the editor data; the copy has no boards and shows all players.
    LeaderboardWindow(const LeaderboardWindow& other);

    void SetLeaderboardTypeAsFriendsOnly(bool isFriendsOnly);
    void UpdateLeaderboards();
    void FetchEntries(ILeaderboard* leaderboard, bool isFriendsOnly);
    // The board of the toolbar's selected tab; null when no tab is selected.
    ILeaderboard* GetSelectedLeaderboard() const;
    void DisplayLeaderboard(ILeaderboard* leaderboard);
    void SelectedTab_OnValueChanged(int index);
    void Leaderboard_OnPlayerEntryUpdated();

    bool IsCurrentlyFriendsOnly() const noexcept { return isCurrentlyFriendsOnly; }

protected:
    void OnStartShowing(const std::vector<std::shared_ptr<ILeaderboard>>& boards) override;
    void OnStartHiding() override;
    void Update() override;
    // The boards outlive it: a window destroyed while shown stops hearing them.
    void OnDestroy() override;

private:
    void StopHearingBoards();
    // Answers for the board are taken only while it is selected and the window is up.
    bool Answers(ILeaderboard* leaderboard) const;
    void ShowPlayerEntry(const ILeaderboard::Entry& entry);
    void ClearList();
    void FillList(const std::vector<ILeaderboard::Entry>& entries);

    std::vector<LeaderboardTab> leaderboards;
    bool isCurrentlyFriendsOnly = false;
    bool showing_ = false;
    Platform::EventToken selectedTabToken_;
};

}  // namespace OrvaneFramework
