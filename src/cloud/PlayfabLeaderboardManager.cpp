/*
 * Builds the leaderboards while a player is logged in and feeds them scores. OnInit ties the list
 * to the login's events, GetLeaderboards fills it on demand, and Update and ForcePostAllScores
 * both go through GetLeaderboards, so a list emptied by a logout or profile change is refilled by
 * whichever call comes next while logged in.
 */
#include "cloud/PlayfabLeaderboardManager.h"

#include <utility>

#include "cloud/PlayfabLeaderboard.h"
#include "core/app/IApp.h"
#include "core/app/ModuleRegistry.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework {

TOWER_MODULE(PlayfabLeaderboardManager, ICloudLeaderboards)

void PlayfabLeaderboardManager::OnInit() {
    auth_ = app()->GetModule<ICloudAuthentication>();
    if (!auth_) return;
    const std::weak_ptr<int> alive = alive_;
    auth_->OnLogin().Add([this, alive] {
        if (!alive.expired()) GetLeaderboards();
    });
    auth_->OnLogout().Add([this, alive] {
        if (!alive.expired()) leaderboards_.clear();
    });
    auth_->OnProfileChanged().Add([this, alive](ICloudProfile&) {
        if (!alive.expired()) leaderboards_.clear();
    });
    // A login that finished before this module started raises no further event here, so its boards
    // are built now.
    if (auth_->LoggedIn()) GetLeaderboards();
}

ScoresHandler* PlayfabLeaderboardManager::Scores() const {
    const LeaderboardsConfig* config = Config();
    return config ? config->scoresHandler.Value() : nullptr;
}

std::vector<std::shared_ptr<ILeaderboard>> PlayfabLeaderboardManager::GetLeaderboards() {
    const LeaderboardsConfig* config = Config();
    // A filled list is returned as it is, so callers share the same boards until an event clears
    // it. The return is a copy, which lets a loop over it survive a clear made inside the loop.
    if (!auth_ || !auth_->LoggedIn() || !leaderboards_.empty() || !config) return leaderboards_;
    ScoresHandler* scores = config->scoresHandler.Value();
    for (const PlayfabLeaderboardConfigLink& link : config->leaderboards) {
        const PlayfabLeaderboardConfig* board = link.Value();
        if (!board) {
            Platform::Debug::LogError("PLAYFAB: Leaderboard config not found: " + link.GetPath());
            continue;
        }
        leaderboards_.push_back(std::make_shared<PlayfabLeaderboard>(
            *board, scores ? scores->GetScoreForLeaderboard(board->id) : PlayfabLeaderboard::ScoreFunction()));
    }
    return leaderboards_;
}

void PlayfabLeaderboardManager::Update() {
    if (!Initialized() || !auth_ || !auth_->Connected().Value()) return;
    ScoresHandler* scores = Scores();
    if (!scores) return;
    // Through GetLeaderboards, so that boards a rename dropped are built again.
    for (const std::shared_ptr<ILeaderboard>& board : GetLeaderboards()) {
        if (scores->CanPostScore(board->GetId())) board->TryPostScore();
    }
}

IPromise<> PlayfabLeaderboardManager::ForcePostAllScores() {
    std::vector<IPromise<>> posts;
    for (const std::shared_ptr<ILeaderboard>& board : GetLeaderboards()) posts.push_back(board->PostScore());
    auto done = Promise<>::Create();
    const IPromise<> all = Promise<>::All(posts);
    // The list is asked for again because a profile change may have replaced the boards since the
    // posts were sent. The fetches are started but not awaited: `done` resolves straight after.
    all.Done([this, alive = std::weak_ptr<int>(alive_), done] {
        if (!alive.expired()) {
            for (const std::shared_ptr<ILeaderboard>& board : GetLeaderboards()) board->FetchPlayerEntry();
        }
        done.Resolve();
    });
    all.Catch([done](const std::exception_ptr& error) { done.Reject(error); });
    return done;
}

}  // namespace OrvaneFramework
