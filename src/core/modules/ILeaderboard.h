#pragma once

// One leaderboard of the backend, a player statistic named by the board's id: its rows, fetched over all players or
// the player's friends, the player's own row, and the posting of the player's score. A board is a plain object that
// the leaderboards module builds per configured board. The rows are pooled records shared with whoever shows them: a
// fetch replaces the board's rows, and rows that a caller still holds keep their values until the caller lets go
// of them (then they go back to the board's pool). Main thread only; the backend's answers settle on the backend
// client's thread.

#include <memory>
#include <string>
#include <vector>

#include "core/data/LeaderboardPlayerEntry.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class ILeaderboard {
public:
    using Entry = std::shared_ptr<LeaderboardPlayerEntry>;

    virtual ~ILeaderboard() = default;

    // True after a successful FetchEntries, false again after a successful FetchPlayerEntry.
    virtual bool EntriesInSync() = 0;
    // Raised after a successful FetchPlayerEntry.
    virtual Platform::Event<void()>& OnPlayerEntryUpdated() = 0;
    // The board's id, which is the backend statistic's name.
    virtual std::string GetId() = 0;
    // The board's title key.
    virtual std::string GetTitle() = 0;
    // Asks for at most min(the configured maximum, 100) rows; on success replaces the board's rows, sets
    // EntriesInSync and resolves with the rows, the same ones GetPlayers gives. Rejects with the backend's message.
    virtual IPromise<std::vector<Entry>> FetchEntries(bool isFriendsOnly) = 0;
    // The current rows; empty until a fetch has succeeded.
    virtual std::vector<Entry> GetPlayers() = 0;
    // The player's own row as last fetched; null when there is none.
    virtual Entry GetPlayerEntry() = 0;
    // Asks for the player's own row; on success stores it, clears EntriesInSync, resolves with it and raises
    // OnPlayerEntryUpdated. Rejects when the backend gives no row or an error.
    virtual IPromise<Entry> FetchPlayerEntry() = 0;
    // The paced post: sends the current score only when the configured time has passed since the last automatic
    // post and the score differs from the last one posted. A failure is only logged, and the score is posted again
    // at the next pace.
    virtual void TryPostScore() = 0;
    // Sends the current score now, then fetches the player's row; resolves when that fetch does. Rejects with the
    // backend error's name, or with the fetch's error; at once with "No scores handler" for a board without a score.
    virtual IPromise<> PostScore() = 0;
};

}  // namespace OrvaneFramework
