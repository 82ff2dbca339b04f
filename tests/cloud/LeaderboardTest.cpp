// The leaderboards module beside the real login module, over a scripted backend: the boards it builds at a login
// and drops at a logout or a rename, the scores it posts at the pace of the game clock, the tables and the player's
// row it reads, and the packed form of a score.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LeaderboardFixture.h"

namespace LoginTesting {
namespace {

using Platform::LogType;
using Platform::Backend::BackendError;
namespace ErrorCodes = Platform::Backend::ErrorCodes;

// The statistic keeps three significant digits: the digit count less three, then those digits.
TEST_F(LeaderboardTest, AScoreIsSentPackedAndShownBackWithThreeSignificantDigits) {
    // A score of n digits, n above three, is sent as (n - 3) * 1000 plus its first three digits.
    // 12345 gives 2 * 1000 + 123 = 2123 and unpacks to 123 and two zeros, 12300, so the 45 is
    // lost. Scores below 1000 go as they are.
    const struct {
        const char* score;
        std::int64_t sent;
        const char* shown;
    } cases[] = {
        {"57", 57, "57"},       {"99", 99, "99"},         {"456", 456, "456"},
        {"1000", 1100, "1000"}, {"12345", 2123, "12300"}, {"1000000000000", 10100, "1000000000000"},
    };
    StartLoggedIn();
    const std::shared_ptr<ILeaderboard> best = board(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        scores->score["best"] = BigNumber(c.score);
        // Queued before the post, because a successful post fetches the player's row by itself and
        // this answer is for that request.
        backend->Answer("GetLeaderboardAroundPlayer", Table({Row(4, "Ada", c.sent)}));
        const IPromise<> posted = best->PostScore();
        // The first frame brings the post's answer, which sends the row request; the second brings
        // the row.
        Frame();
        Frame();
        EXPECT_EQ(Outcome(posted), "resolved");
        EXPECT_EQ(Posted().back(), c.sent);
        ASSERT_TRUE(best->GetPlayerEntry());
        EXPECT_EQ(best->GetPlayerEntry()->Score().Value().ToString(), c.shown);
    }
    // Another player's value is outside input: the largest one unpacks to at most 1,000 digits.
    EXPECT_EQ(PlayfabLeaderboard::FromStatistic(2147483647).Value().ToString().size(), 1000u);
    // 999 is the largest value read as a plain number; above it the thousands count the extra
    // digits.
    EXPECT_EQ(PlayfabLeaderboard::FromStatistic(999).Value().ToString(), "999");
}

TEST_F(LeaderboardTest, TablesAskForAtMostAHundredRowsAndFillThemOneBased) {
    StartLoggedIn();
    // Covers three avatar cases: an address, none given and an empty one. Positions go in
    // zero-based and come out one higher.
    backend->Answer("GetLeaderboard", Table({Row(0, "Grace", 2123, "https://avatars.example/grace.png"),
                                             Row(1, "Alan", 99), Row(2, "Edsger", 57, "")}));
    const IPromise<std::vector<Entry>> global = board(0)->FetchEntries(false);
    board(1)->FetchEntries(true);
    board(1)->FetchPlayerEntry();
    Frame();
    ASSERT_EQ(Outcome(global), "resolved");

    const auto sent = [&](const std::string& api) { return backend->Calls(api).at(0).request; };
    // Compares the whole object, so an extra or missing field fails the test too; the order of the
    // fields does not matter.
    EXPECT_EQ(sent("GetLeaderboard"), (boost::json::object{
                                          {"StatisticName", "best"},
                                          {"StartPosition", 0},
                                          {"MaxResultsCount", 100},
                                          {"Version", 0},
                                      }));
    EXPECT_EQ(sent("GetFriendLeaderboard"), (boost::json::object{
                                                {"StatisticName", "weekly"},
                                                {"StartPosition", 0},
                                                {"MaxResultsCount", 20},
                                                {"IncludeFacebookFriends", true},
                                                {"Version", 0},
                                            }));
    // One row is enough, as the row wanted is the player's own.
    EXPECT_EQ(sent("GetLeaderboardAroundPlayer"),
              (boost::json::object{{"StatisticName", "weekly"}, {"MaxResultsCount", 1}, {"Version", 0}}));

    const std::vector<Entry> rows = board(0)->GetPlayers();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> shown;
    for (const Entry& row : rows) {
        shown.push_back(std::to_string(row->Position()) + " " + row->DisplayName() + " " +
                        row->Score().Value().ToString() + (row->Avatar() ? " avatar" : ""));
    }
    EXPECT_EQ(shown, (Strings{"1 Grace 12300 avatar", "2 Alan 99", "3 Edsger 57"}));
    // Grace's is the one picture asked for; a missing or empty address starts no download.
    ASSERT_EQ(net().images.size(), 1u);
    EXPECT_EQ(net().images[0].url, "https://avatars.example/grace.png");
}

TEST_F(LeaderboardTest, EntriesAreInSyncAfterATableUntilThePlayersRowAndHeldRowsKeepTheirValues) {
    StartLoggedIn();
    const std::shared_ptr<ILeaderboard> best = board(0);
    int updated = 0;
    best->OnPlayerEntryUpdated().Add([&] { ++updated; });
    backend->Answer("GetLeaderboard", Table({Row(0, "Grace", 900), Row(1, "Alan", 800)}));
    best->FetchEntries(false);
    Frame();
    EXPECT_TRUE(best->EntriesInSync());
    // Held across the next table fetch, to show that a new table makes new entries instead of
    // writing over those a caller keeps.
    const Entry held = best->GetPlayers().at(0);

    backend->Answer("GetLeaderboardAroundPlayer", Table({Row(6, "Ada", 700)}));
    const IPromise<Entry> player = best->FetchPlayerEntry();
    Frame();
    // The player's row is now newer than the table, so the two may disagree; the next table fetch
    // sets the flag again.
    EXPECT_FALSE(best->EntriesInSync());
    EXPECT_EQ(updated, 1);
    ASSERT_TRUE(best->GetPlayerEntry());
    EXPECT_EQ(best->GetPlayerEntry()->Position(), 7);
    player.Done([&](const Entry& entry) { EXPECT_EQ(entry, best->GetPlayerEntry()); });

    backend->Answer("GetLeaderboard", Table({Row(0, "Barbara", 950), Row(1, "Grace", 900), Row(2, "Alan", 800)}));
    best->FetchEntries(false);
    Frame();
    EXPECT_TRUE(best->EntriesInSync());
    EXPECT_EQ(best->GetPlayers().size(), 3u);
    EXPECT_EQ(best->GetPlayers().at(0)->DisplayName(), "Barbara");
    EXPECT_EQ(held->DisplayName(), "Grace");
    EXPECT_EQ(held->Position(), 1);
}

TEST_F(LeaderboardTest, FetchErrorsRejectAndAnEmptyAnswerHasNoPlayerRow) {
    StartLoggedIn();
    // Scripted results for one API are used up in order, so the first row request below fails and
    // the second gets an empty table.
    backend->Fail("GetLeaderboard", BackendError::Make(ErrorCodes::InvalidParams, "no such statistic"));
    backend->Fail("GetLeaderboardAroundPlayer", BackendError::Make(ErrorCodes::ServiceUnavailable, "down"));
    backend->Answer("GetLeaderboardAroundPlayer", Table({}));
    const auto table = board(0)->FetchEntries(false);
    const auto failed = board(0)->FetchPlayerEntry();
    const auto empty = board(0)->FetchPlayerEntry();
    Frame();
    EXPECT_EQ(Outcome(table), "rejected: no such statistic");
    EXPECT_EQ(Outcome(failed), "rejected: down");
    // An answer without rows rejects with an empty message, which tells it from a backend error
    // that brings its own text.
    EXPECT_EQ(Outcome(empty), "rejected: ");
    EXPECT_FALSE(board(0)->EntriesInSync());
    EXPECT_FALSE(board(0)->GetPlayerEntry());
    const auto entries = log().Entries();
    const auto loggedStart = [&](const std::string& start) {
        return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
            // Matches the start alone, since the details of the error follow it.
            return entry.type == LogType::Error && entry.message.starts_with(start);
        });
    };
    EXPECT_TRUE(loggedStart("PLAYFAB: Cannot get leaderboard: "));
    EXPECT_TRUE(loggedStart("PLAYFAB: Cannot get player leaderboard entry: "));
}

// Posts go by the game clock: one per board and period at most, only of a changed score, and a failed one is sent
// again at the next period, so a score made offline reaches the backend.
TEST_F(LeaderboardTest, TheScoreIsPostedAtTheConfiguredPaceWhenItChangedAndAgainAfterAFailure) {
    StartLoggedIn();
    scores->held = {"weekly"};
    Wait(30);
    EXPECT_TRUE(Posted().empty());
    // A score of 0 is the one posted last.
    Wait(31);
    EXPECT_TRUE(Posted().empty());

    // The period ran out while there was nothing new to send, so the changed score goes at the
    // next frame instead of after another wait.
    scores->score["best"] = 500;
    Frame();
    EXPECT_EQ(Posted(), (std::vector<std::int64_t>{500}));
    // Brings the post's answer, upon which the board asks for the player's row.
    Frame();
    EXPECT_EQ(backend->Calls("GetLeaderboardAroundPlayer").size(), 1u);
    EXPECT_TRUE(log().Contains(LogType::Log, "PLAYFAB: Score posted: {}"));

    scores->score["best"] = 600;
    // 600 is a new score, but 30 s after the last post the period is still running; the 31 s
    // further down take it past the end.
    Wait(30);
    EXPECT_EQ(Posted().size(), 1u);
    // Posted lists requests sent, so the failed 600 appears in it. The failure does not make 600
    // the score posted last: it still differs from 500 and goes again once another period is over.
    backend->Fail("UpdatePlayerStatistics", BackendError::Unavailable("offline"));
    Wait(31);
    EXPECT_EQ(Posted(), (std::vector<std::int64_t>{500, 600}));
    Frame();
    EXPECT_TRUE(log().Contains(LogType::Error, "PLAYFAB: Score post failed: offline"));
    Wait(30);
    EXPECT_EQ(Posted().size(), 2u);
    Wait(31);
    EXPECT_EQ(Posted(), (std::vector<std::int64_t>{500, 600, 600}));
    Frame();
    // Posted now: unchanged, it stays.
    Wait(61);
    // The second wait covers another full period, so a late repeat would show as well.
    Wait(61);
    EXPECT_EQ(Posted().size(), 3u);

    // Offline, or held by the handler, nothing is posted.
    scores->score["best"] = 700;
    scores->score["weekly"] = 700;
    // The score of best has changed and the wait below outlasts its period, so being disconnected
    // is what stops it; weekly is held by the handler besides.
    auth().NotifyAboutDisconnect();
    Wait(61);
    EXPECT_EQ(Posted().size(), 3u);
}

// A rename drops the boards; the per-frame post builds them again, so posting goes on.
TEST_F(LeaderboardTest, BoardsAreDroppedAtALogoutAndARenameAndBuiltAgain) {
    StartLoggedIn();
    const Boards first = leaderboards().GetLeaderboards();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->GetId(), "best");
    EXPECT_EQ(first[1]->GetTitle(), "#weekly");

    backend->Answer("UpdateUserTitleDisplayName", {{"DisplayName", "Grace"}});
    auth().SetDisplayName("Grace");
    scores->score["best"] = 42;
    Frame();
    Wait(61);
    const Boards renamed = leaderboards().GetLeaderboards();
    ASSERT_EQ(renamed.size(), 2u);
    // The first list still owns the old boards, so a new board cannot take over their address and
    // look like the same one.
    EXPECT_NE(renamed[0], first[0]);
    EXPECT_EQ(Posted(), (std::vector<std::int64_t>{42}));

    auth().Logout();
    // Logout empties the list at once, with no frame in between.
    EXPECT_TRUE(leaderboards().GetLeaderboards().empty());
    backend->Answer("LoginWithCustomID", LoginAnswer("P1"));
    auth().Login();
    AnswerAdId("ad-1");
    Frame();
    const Boards again = leaderboards().GetLeaderboards();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NE(again[0], renamed[0]);
    // The boards of the new login start without a row or a table; nothing is carried over from
    // before the logout.
    EXPECT_FALSE(again[0]->GetPlayerEntry());
    EXPECT_TRUE(again[0]->GetPlayers().empty());
    // A board a caller held stays usable.
    EXPECT_EQ(first[0]->GetId(), "best");
}

TEST_F(LeaderboardTest, ForcePostingPostsEveryBoardThenFetchesTheirRowsAndRejectsOnTheFirstRejection) {
    StartLoggedIn();
    // A default answers as often as it is asked, and four row requests are coming.
    backend->SetDefault("GetLeaderboardAroundPlayer", Table({Row(3, "Ada", 57)}));
    scores->score = {{"best", 1000}, {"weekly", 57}};
    const IPromise<> all = leaderboards().ForcePostAllScores();
    // Three steps follow one another, a frame for each: the answers to the posts, the rows those
    // posts fetch, then the rows the forced call fetches itself.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Outcome(all), "resolved");
    EXPECT_EQ(Posted(), (std::vector<std::int64_t>{1100, 57}));
    // Each post's own fetch, then one more per board.
    EXPECT_EQ(backend->Calls("GetLeaderboardAroundPlayer").size(), 4u);

    scores->score["best"] = 2000;
    // The failure meets the first post sent, that of best. The rejection then carries the name of
    // the error code and not its message, whereas a failed table fetch passes the message on.
    backend->Fail("UpdatePlayerStatistics", BackendError::Make(ErrorCodes::InvalidParams, "no"));
    const IPromise<> refused = leaderboards().ForcePostAllScores();
    Frame();
    EXPECT_EQ(Outcome(refused), "rejected: InvalidParams");

    // The refused post is the paced post's to send again.
    Wait(61);
    // Forced posts go out even when the score is unchanged, hence the second 57. The paced post
    // then sends 1200 alone, since weekly's 57 was accepted.
    EXPECT_EQ(Posted(), (std::vector<std::int64_t>{1100, 57, 1200, 57, 1200}));
}

TEST_F(LeaderboardWithoutScoresTest, BoardsHaveNoScoreAndPostNothing) {
    StartLoggedIn();
    ASSERT_EQ(leaderboards().GetLeaderboards().size(), 2u);
    Wait(61);
    Wait(61);
    EXPECT_EQ(Outcome(board(0)->PostScore()), "rejected: No scores handler");
    EXPECT_EQ(Outcome(leaderboards().ForcePostAllScores()), "rejected: No scores handler");
    EXPECT_TRUE(Posted().empty());
    // Reading a table does not depend on a scores handler.
    backend->Answer("GetLeaderboard", Table({Row(0, "Grace", 900)}));
    board(0)->FetchEntries(false);
    Frame();
    EXPECT_EQ(board(0)->GetPlayers().size(), 1u);
}

TEST_F(LeaderboardTest, AnAnswerMadeOnAnotherThreadIsTakenOnTheMainThread) {
    StartLoggedIn();
    backend->delivery = ScriptedBackend::Delivery::FromThread;
    backend->Answer("GetLeaderboard", Table({Row(0, "Grace", 900)}));
    backend->Answer("GetLeaderboardAroundPlayer", Table({Row(3, "Ada", 5)}));
    const auto table = board(0)->FetchEntries(false);
    scores->score["best"] = 5;
    const auto posted = board(0)->PostScore();
    backend->JoinThreads();
    // The threads have finished, yet the promise is still pending: their answers wait for a frame
    // on the main thread.
    EXPECT_EQ(Outcome(table), "pending");
    Frame();
    // That frame took the post's answer and sent the row request, which another thread answers, so
    // the join and the frame are repeated.
    backend->JoinThreads();
    Frame();
    EXPECT_EQ(Outcome(table), "resolved");
    EXPECT_EQ(Outcome(posted), "resolved");
    EXPECT_EQ(board(0)->GetPlayers().size(), 1u);
}

}  // namespace
}  // namespace LoginTesting
