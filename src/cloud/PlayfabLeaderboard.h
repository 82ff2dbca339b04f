#pragma once

// One leaderboard of the backend: a player statistic named by the board's id. The leaderboards module builds one per
// configured board (PlayfabLeaderboardManager.h); they share it with whoever shows them.
//
// Scores are big numbers; the statistic keeps a 32-bit form of three significant digits (ToStatistic):
//
//     score      57    456   1000   12345   10^12
//     statistic  57    456   1100   2123    10100     the digit count less 3, then the first 3 digits
//     shown      57    456   1000   12300   10^12     FromStatistic
//
// Another player's value is outside input: FromStatistic caps what it unpacks at 1,000 digits (the largest value
// would unpack to two million).
//
// Rows and the player's own row are taken from the board's pool and shared with the caller: a fetch replaces the
// board's rows, and a row goes back to the pool when the last holder lets go of it. The board outlives its
// requests: an answer that comes after the module dropped it still fills and settles. Avatars download through the
// running application's network module, when there is one.
//
// Log lines ("PLAYFAB: ...") go to the engine log and always print. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/LeaderboardsConfig.h"
#include "cloud/ScoresHandler.h"
#include "core/app/Pool.h"
#include "core/modules/ILeaderboard.h"
#include "platform/backend/Records.h"
#include "platform/engine/Object.h"

namespace OrvaneFramework {

class PlayfabLeaderboard : public ILeaderboard, public std::enable_shared_from_this<PlayfabLeaderboard> {
public:
    using ScoreFunction = ScoresHandler::ScoreFunction;

    // The significant digits the statistic keeps.
    static constexpr int kStatisticDigits = 3;
    // The most rows a table asks for.
    static constexpr std::int32_t kMaxResults = 100;
    // The most digits a score read from the backend has.
    static constexpr int kMaxScoreDigits = 1000;

    // `score` is empty without a scores handler: the board then has a score of 0 and posts nothing.
    PlayfabLeaderboard(const PlayfabLeaderboardConfig& config, ScoreFunction score);
    PlayfabLeaderboard(const PlayfabLeaderboard&) = delete;
    PlayfabLeaderboard& operator=(const PlayfabLeaderboard&) = delete;

    bool EntriesInSync() override { return entriesInSync_; }
    Platform::Event<void()>& OnPlayerEntryUpdated() override { return onPlayerEntryUpdated_; }
    std::string GetId() override { return id_; }
    std::string GetTitle() override { return titleKey_; }
    IPromise<std::vector<Entry>> FetchEntries(bool isFriendsOnly) override;
    std::vector<Entry> GetPlayers() override { return leaderboardBuffer_; }
    Entry GetPlayerEntry() override { return playerEntry_; }
    IPromise<Entry> FetchPlayerEntry() override;
    void TryPostScore() override;
    IPromise<> PostScore() override;

    // The score the board posts now; 0 without a scores handler.
    BigNumber Score() const;

    static std::int32_t ToStatistic(const BigNumber& score);
    static BigNumber FromStatistic(std::int32_t value);

private:
    using Pool = SimplePool<LeaderboardPlayerEntry>;

    // A row from the pool, going back to it when its last holder lets go.
    Entry TakeEntry();
    void Fill(LeaderboardPlayerEntry& entry, const Platform::Backend::PlayerLeaderboardEntry& row) const;
    // Sends `score` as the request's value, `lastPostedScore_` being set to it already; a failure puts `previous`
    // back (unless a later post has replaced it) and hands `failed` the backend error's name, or the client's
    // refusal.
    void SendScore(const BigNumber& score, BigNumber previous, std::function<void()> posted,
                   std::function<void(const std::exception_ptr&)> failed);
    void AnswerTable(const Platform::Backend::GetLeaderboardResult& result, const Promise<std::vector<Entry>>& done);

    std::string id_;
    std::string titleKey_;
    std::int32_t maxResultsCount_;
    float scorePostFrequency_;
    Platform::ObjectPtr<Platform::Sprite> valueIcon_;
    ScoreFunction scoreHandler_;

    Platform::Event<void()> onPlayerEntryUpdated_;
    Entry playerEntry_;
    Platform::Backend::UpdatePlayerStatisticsRequest updateRequest_;
    std::vector<Entry> leaderboardBuffer_;
    // Shared with the rows, so that a row a caller holds can go back to it after the board is gone.
    std::shared_ptr<Pool> leaderboardBufferEntryPool_;
    BigNumber lastPostedScore_;
    float lastPostedScoreTime_ = 0;
    bool entriesInSync_ = false;
};

}  // namespace OrvaneFramework
