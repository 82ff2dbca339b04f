#pragma once

// The backend's leaderboards (ICloudLeaderboards): one PlayfabLeaderboard per board of its configuration
// (LeaderboardsConfig.h), built on the first request while the player is logged in, at each login, and dropped at
// logout and at every profile change (a rename), so that the next request builds fresh ones.
//
// Every frame while connected, each board whose scores handler allows it runs its paced post (TryPostScore). Without
// a scores handler the boards have a score of 0 and post nothing; PostScore then rejects "No scores handler".
//
// The module is a scene component, for its frames. Main thread only.

#include <memory>
#include <vector>

#include "cloud/LeaderboardsConfig.h"
#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/ICloudLeaderboards.h"

namespace OrvaneFramework {

class PlayfabLeaderboardManager : public BehaviourModule, public virtual ICloudLeaderboards {
public:
    using DependsOnModules = ModuleList<ICloudAuthentication>;
    using Configurable = LeaderboardsConfig;

    PlayfabLeaderboardManager() = default;
    // A copy starts without boards.
    PlayfabLeaderboardManager(const PlayfabLeaderboardManager& other) : BehaviourModule(other) {}

    std::vector<std::shared_ptr<ILeaderboard>> GetLeaderboards() override;
    IPromise<> ForcePostAllScores() override;

protected:
    void OnInit() override;
    void Update() override;

private:
    // Null without a configuration.
    const LeaderboardsConfig* Config() const { return GetModuleConfig<LeaderboardsConfig>(); }
    // The handler the configuration names; null without one.
    ScoresHandler* Scores() const;

    ICloudAuthentication* auth_ = nullptr;
    std::vector<std::shared_ptr<ILeaderboard>> leaderboards_;
    // Expires with the module, so that the login's events and late answers do not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
