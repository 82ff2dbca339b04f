/*
 * Keeps one backend statistic as a ranked table: it posts the local score packed into a 32-bit
 * value and turns fetched rows back into pooled entries. TryPostScore and PostScore both note the
 * score in lastPostedScore_, go through SendScore and, on success, fetch the player's own row
 * again. FetchEntries fills leaderboardBuffer_ and sets entriesInSync_, while FetchPlayerEntry
 * fills playerEntry_ and clears that flag. Callbacks that need the object hold it through
 * shared_from_this, so an instance has to be owned by a shared_ptr before these calls are made.
 */
#include "cloud/PlayfabLeaderboard.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/app/App.h"
#include "core/data/BigNumberExtentions.h"
#include "core/services/INetworkManager.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LogText.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace OrvaneFramework {

namespace {

namespace Backend = Platform::Backend;
using Backend::BackendError;

Backend::IBackendClient& Client() { return Backend::Backend::Client(); }

std::exception_ptr Failure(const std::string& message) { return Platform::MakeError<Platform::Exception>(message); }

// Runs `send`; a call the client refuses at once (no player logged in) is handed to `refused`.
template <class Send, class Refused>
void Guarded(Send&& send, Refused&& refused) {
    try {
        send();
    } catch (...) {
        refused(std::current_exception());
    }
}

}  // namespace

PlayfabLeaderboard::PlayfabLeaderboard(const PlayfabLeaderboardConfig& config, ScoreFunction score)
    : id_(config.id),
      titleKey_(config.titleKey),
      maxResultsCount_(std::min(config.maxResultsCount, kMaxResults)),
      scorePostFrequency_(static_cast<float>(config.scorePostFrequency)),
      valueIcon_(config.valueIcon.Value()),
      scoreHandler_(std::move(score)),
      leaderboardBufferEntryPool_(std::make_shared<Pool>([] { return std::make_unique<LeaderboardPlayerEntry>(); })) {
    // The request is built once with its single statistic; SendScore relies on this element being
    // there and changes only its value.
    updateRequest_.Statistics.push_back(Backend::StatisticUpdate{.StatisticName = id_});
}

std::int32_t PlayfabLeaderboard::ToStatistic(const BigNumber& score) {
    return BigNumberExtentions::ToCompressedInt(score.Value(), kStatisticDigits);
}

// Values below 1000 are plain numbers and pass through unchanged. From 1000 on, the last three
// decimal digits are the leading digits of the score and the rest is the exponent: 12345 splits
// into 345 and 12.
BigNumber PlayfabLeaderboard::FromStatistic(std::int32_t value) {
    constexpr std::int32_t kPacked = 1000;  // 10^kStatisticDigits: from here on a value is packed
    if (value >= kPacked) {
        const std::int32_t digits = value % kPacked;
        const int digitCount = digits >= 100 ? 3 : digits >= 10 ? 2 : 1;
        // Lowers an exponent that would make the score longer than kMaxScoreDigits. For 5007 the
        // digits are 7 and digitCount is 1, so the exponent stays 5 unless kMaxScoreDigits - 1 is
        // smaller; the value is then packed again as exponent * 1000 + 7.
        const std::int32_t exponent = std::min(value / kPacked, kMaxScoreDigits - digitCount);
        value = exponent * kPacked + digits;
    }
    return BigNumber::FromCompressedInt(value, kStatisticDigits);
}

BigNumber PlayfabLeaderboard::Score() const { return scoreHandler_ ? scoreHandler_() : BigNumber(); }

ILeaderboard::Entry PlayfabLeaderboard::TakeEntry() {
    LeaderboardPlayerEntry* entry = leaderboardBufferEntryPool_->Take();
    // The deleter does not free the row but returns it to the pool once the last holder lets go.
    // Its captured copy of the pool keeps the pool alive for rows that outlast the leaderboard.
    return Entry(entry, [pool = leaderboardBufferEntryPool_](LeaderboardPlayerEntry* row) { row->ReturnToPool(); });
}

void PlayfabLeaderboard::Fill(LeaderboardPlayerEntry& entry, const Backend::PlayerLeaderboardEntry& row) const {
    // Rows carry a profile only as the title's profile settings give it.
    const std::optional<std::string>* avatarUrl = row.Profile ? &row.Profile->AvatarUrl : nullptr;
    IApp* app = App<>::Core();
    INetworkManager* network = app ? app->Net() : nullptr;
    if (network && avatarUrl && *avatarUrl && !(*avatarUrl)->empty()) {
        entry.SetAvatar(network->DownloadImage(**avatarUrl));
    } else {
        // Rows are reused, so the avatar is cleared explicitly; without this a player with no
        // picture could show the one of the row's previous user.
        entry.SetAvatar({});
    }
    entry.SetValueIcon(valueIcon_.get());
    entry.SetScore(FromStatistic(row.StatValue));
    entry.SetDisplayName(row.DisplayName.value_or(std::string()));
    // The backend counts positions from 0 and the entry from 1, so the leader's 0 becomes 1.
    // Widening comes before the addition, which therefore cannot overflow.
    entry.SetPosition(static_cast<std::int64_t>(row.Position) + 1);
}

IPromise<std::vector<ILeaderboard::Entry>> PlayfabLeaderboard::FetchEntries(bool isFriendsOnly) {
    auto done = Promise<std::vector<Entry>>::Create();
    const std::string api = isFriendsOnly ? "GetFriendLeaderboard" : "GetLeaderboard";
    // Holding self keeps the leaderboard alive until the table arrives. The failure handler needs
    // only the promise and the call's name for its report.
    auto answered = [self = shared_from_this(), done](const Backend::GetLeaderboardResult& result) {
        self->AnswerTable(result, done);
    };
    auto failed = [done, api](const BackendError& error) {
        Platform::Debug::LogError(
            Platform::Format("PLAYFAB: Cannot get leaderboard: {0}", error.GenerateErrorReport(api)));
        done.Reject(Failure(error.errorMessage));
    };
    Guarded(
        [&] {
            if (isFriendsOnly) {
                Client().GetFriendLeaderboard({.StatisticName = id_,
                                               .StartPosition = 0,
                                               .MaxResultsCount = maxResultsCount_,
                                               .IncludeFacebookFriends = true,
                                               .Version = 0},
                                              std::move(answered), std::move(failed));
            } else {
                Client().GetLeaderboard(
                    {.StatisticName = id_, .StartPosition = 0, .MaxResultsCount = maxResultsCount_, .Version = 0},
                    std::move(answered), std::move(failed));
            }
        },
        [done](const std::exception_ptr& refusal) { done.Reject(refusal); });
    return done;
}

void PlayfabLeaderboard::AnswerTable(const Backend::GetLeaderboardResult& result,
                                     const Promise<std::vector<Entry>>& done) {
    // Clearing drops only the references held here. Rows of an earlier table that a caller still
    // keeps are not back in the pool, so they are not overwritten by the new one.
    leaderboardBuffer_.clear();
    leaderboardBuffer_.reserve(result.Leaderboard.size());
    for (const Backend::PlayerLeaderboardEntry& row : result.Leaderboard) {
        Entry entry = TakeEntry();
        Fill(*entry, row);
        leaderboardBuffer_.push_back(std::move(entry));
    }
    done.Resolve(leaderboardBuffer_);
    entriesInSync_ = true;
}

IPromise<ILeaderboard::Entry> PlayfabLeaderboard::FetchPlayerEntry() {
    auto done = Promise<Entry>::Create();
    Guarded(
        [&] {
            Client().GetLeaderboardAroundPlayer(
                {.StatisticName = id_, .MaxResultsCount = 1, .Version = 0},
                [self = shared_from_this(), done](const Backend::GetLeaderboardAroundPlayerResult& result) {
                    // An answer without rows rejects with an empty message and leaves playerEntry_
                    // as it was; the update event does not fire.
                    if (result.Leaderboard.empty()) {
                        done.Reject(Failure({}));
                        return;
                    }
                    Entry entry = self->TakeEntry();
                    self->Fill(*entry, result.Leaderboard.front());
                    self->playerEntry_ = entry;
                    done.Resolve(entry);
                    // The player's row is now newer than the table, so the two no longer count as
                    // in sync. Both the row and the flag are set before the event, so its
                    // listeners see the new state.
                    self->entriesInSync_ = false;
                    self->onPlayerEntryUpdated_.Invoke();
                },
                [done](const BackendError& error) {
                    Platform::Debug::LogError(
                        Platform::Format("PLAYFAB: Cannot get player leaderboard entry: {0}",
                                         error.GenerateErrorReport("GetLeaderboardAroundPlayer")));
                    done.Reject(Failure(error.errorMessage));
                });
        },
        [done](const std::exception_ptr& refusal) { done.Reject(refusal); });
    return done;
}

void PlayfabLeaderboard::SendScore(const BigNumber& score, BigNumber previous, std::function<void()> posted,
                                   std::function<void(const std::exception_ptr&)> failed) {
    updateRequest_.Statistics.front().Value = ToStatistic(score);
    // A failed post is retried at the next pace: a score made offline is not lost.
    auto fail = [self = shared_from_this(), score, previous = std::move(previous), failed](
                    const std::string& message, const std::exception_ptr& error) {
        Platform::Debug::LogError("PLAYFAB: Score post failed: " + message);
        // Takes the mark back only if it still belongs to this post. If 100 fails after 120 has
        // been sent, lastPostedScore_ is 120 and stays; otherwise it returns to the earlier score,
        // so that TryPostScore sees a difference again.
        if (self->lastPostedScore_ == score) self->lastPostedScore_ = previous;
        failed(error);
    };
    Guarded(
        [&] {
            Client().UpdatePlayerStatistics(
                updateRequest_,
                [posted = std::move(posted)](const Backend::UpdatePlayerStatisticsResult& result) {
                    Platform::Debug::Log("PLAYFAB: Score posted: " + Backend::LogText(result));
                    posted();
                },
                [fail](const BackendError& error) { fail(error.errorMessage, Failure(error.error)); });
        },
        [&](const std::exception_ptr& refusal) { fail(Platform::Describe(refusal).message, refusal); });
}

// Meant to be called repeatedly: it returns without effect until scorePostFrequency_ seconds have
// passed since its last post and the score differs from the last one sent.
void PlayfabLeaderboard::TryPostScore() {
    if (!scoreHandler_) return;
    const float now = Platform::Time::time();
    if (now - lastPostedScoreTime_ < scorePostFrequency_) return;
    BigNumber score = scoreHandler_();
    if (score == lastPostedScore_) return;
    // The mark is set before sending because a refusal can run the failure path inside SendScore,
    // which compares against it. The time is not taken back on failure: with a frequency of 30, a
    // post at second 100 that fails is tried again from second 130 on.
    BigNumber previous = std::exchange(lastPostedScore_, score);
    lastPostedScoreTime_ = now;
    SendScore(
        score, std::move(previous), [self = shared_from_this()] { self->FetchPlayerEntry(); },
        [](const std::exception_ptr&) {});
}

// Posts at once, whatever the pace and even if the score is unchanged. It leaves
// lastPostedScoreTime_ alone but sets lastPostedScore_, so TryPostScore does not send the same
// score again.
IPromise<> PlayfabLeaderboard::PostScore() {
    if (!scoreHandler_) {
        return Promise<>::Rejected(Platform::MakeError<Platform::InvalidOperationException>("No scores handler"));
    }
    auto done = Promise<>::Create();
    BigNumber score = scoreHandler_();
    BigNumber previous = std::exchange(lastPostedScore_, score);
    SendScore(
        score, std::move(previous),
        [self = shared_from_this(), done] {
            // The promise waits for the player's row as well, so a caller that resumes finds
            // playerEntry_ refreshed. It is therefore also rejected when the post went through but
            // this fetch failed.
            const IPromise<Entry> fetched = self->FetchPlayerEntry();
            fetched.Done([done](const Entry&) { done.Resolve(); });
            fetched.Catch([done](const std::exception_ptr& error) { done.Reject(error); });
        },
        [done](const std::exception_ptr& error) { done.Reject(error); });
    return done;
}

}  // namespace OrvaneFramework
