#pragma once

// One leaderboard of the backend: its rows, fetched over all players or the player's friends, and the player's own
// row. The rows are pooled records that the board owns; a fetch replaces them. Main thread only.

#include <string>
#include <vector>

#include "core/app/IModule.h"
#include "core/data/LeaderboardPlayerEntry.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class ILeaderboard : public virtual IModule {
public:
    // The board's title key.
    virtual std::string GetTitle() = 0;
    // Asks for at most min(the configured maximum, 100) rows; on success replaces the board's rows, sets
    // EntriesInSync and resolves with the rows, the same ones GetPlayers gives. Rejects with the backend's message.
    virtual IPromise<std::vector<LeaderboardPlayerEntry*>> FetchEntries(bool isFriendsOnly) = 0;
    // The current rows; empty until a fetch has succeeded.
    virtual std::vector<LeaderboardPlayerEntry*> GetPlayers() = 0;
    // True after a successful FetchEntries, false again after a successful FetchPlayerEntry.
    virtual bool EntriesInSync() = 0;
    // The player's own row as last fetched; null when there is none.
    virtual LeaderboardPlayerEntry* GetPlayerEntry() = 0;
    // Asks for the player's own row; on success stores it, clears EntriesInSync, resolves with it and raises
    // OnPlayerEntryUpdated. Rejects when the backend gives no row or an error.
    virtual IPromise<LeaderboardPlayerEntry*> FetchPlayerEntry() = 0;
    virtual Platform::Event<void()>& OnPlayerEntryUpdated() = 0;
};

}  // namespace OrvaneFramework
