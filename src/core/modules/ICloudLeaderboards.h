#pragma once

// The module of the backend's leaderboards: one board per configured leaderboard, built once the player is logged
// in and dropped at logout and at every profile change (the next request builds fresh ones). The player's scores
// are posted at the configured pace while connected. Main thread only.
//
//     auto boards = app.GetModule<ICloudLeaderboards>()->GetLeaderboards();
//     boards.front()->FetchEntries(false).Done([](const std::vector<ILeaderboard::Entry>& rows) { ... });

#include <memory>
#include <vector>

#include "core/app/IModule.h"
#include "core/modules/ILeaderboard.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class ICloudLeaderboards : public virtual IModule {
public:
    // The boards in configuration order, built on the first call while logged in; empty while logged out. The
    // module and the callers share the boards, so a board that a caller holds stays usable after the module has
    // dropped it.
    virtual std::vector<std::shared_ptr<ILeaderboard>> GetLeaderboards() = 0;
    // Posts every board's score, then, once all posts resolved, fetches every board's player row without waiting.
    // Rejects with the first post's rejection.
    virtual IPromise<> ForcePostAllScores() = 0;
};

}  // namespace OrvaneFramework
