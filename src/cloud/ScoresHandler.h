#pragma once

// Where the leaderboards' scores come from: a configuration asset of the game's own (none ships with the system),
// which the leaderboards configuration names. For each board, by its id:
//
//     class GameScores : public ScoresHandler {
//         ScoreFunction GetScoreForLeaderboard(const std::string& id) override { return [] { return Best(); }; }
//         bool CanPostScore(const std::string& id) override { return !InLevel(); }
//     };
//
// Main thread only.

#include <functional>
#include <string>

#include "core/app/Link.h"
#include "core/data/BigNumber.h"
#include "platform/engine/Assets.h"

namespace OrvaneFramework {

class ScoresHandler : public Platform::ScriptableObject {
public:
    using ScoreFunction = std::function<BigNumber()>;

    // The board's current score, read at every post.
    virtual ScoreFunction GetScoreForLeaderboard(const std::string& id) = 0;
    // Whether the paced post may run for the board now.
    virtual bool CanPostScore(const std::string& id) = 0;

protected:
    ScoresHandler() = default;
    ScoresHandler(const ScoresHandler&) = default;
};

class ScoresHandlerLink : public LinkTo<ScoresHandler> {
public:
    using LinkTo::LinkTo;
};

}  // namespace OrvaneFramework
