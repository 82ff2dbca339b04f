/*
 * Drives a LeaderboardWindow with fake boards that record requests and answer when a test tells
 * them to. Open shows the window with its boards, Select clicks a tab, and Rows, Loading and
 * PlayerRow read back what is displayed. Since the test decides when an answer arrives, it can
 * come before or after a tab change, a close or the end of the window, and both the requests and
 * the display are checked. The friends-only tests add a fake Facebook link, which a derived
 * fixture leaves out.
 */
#include "ui/stock/LeaderboardWindow.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "AccountTestSupport.h"

namespace AccountTesting {
namespace {

class LeaderboardWindowTest : public AccountTest {
protected:
    void Open(std::vector<std::shared_ptr<ILeaderboard>> boards) {
        windows().Show<LeaderboardWindow, std::vector<std::shared_ptr<ILeaderboard>>>(std::move(boards));
        Settle();
    }
    void Open() { Open({weeklyBoard, allTimeBoard}); }
    void Close() {
        windows().HideAll();
        Settle();
    }
    LeaderboardWindow& window() { return Get<LeaderboardWindow>(); }
    void Select(int tab) {
        auto buttons = window().toolbar->GetComponent<ElementSet>()->GetActiveElements<ToolbarButton>();
        // A failed ASSERT returns from this helper only, so the calling test goes on with the old
        // tab still selected. A tab number without a button makes at() throw.
        ASSERT_TRUE(Platform::Testing::ClickOn(buttons.at(static_cast<std::size_t>(tab))->gameObject()));
        Settle();
    }
    // The names of the list's shown rows, top first.
    Strings Rows() {
        auto rows = window().elements->GetActiveElements<LeaderboardEntryView>();
        // The order of the element set need not be the order on screen, as rows are reused while
        // scrolling. A larger y is higher up, so sorting by falling y puts the top row first.
        std::sort(rows.begin(), rows.end(), [](LeaderboardEntryView* a, LeaderboardEntryView* b) {
            return a->RectTransform()->anchoredPosition().y > b->RectTransform()->anchoredPosition().y;
        });
        Strings names;
        for (auto* row : rows) names.push_back(row->displayName->text());
        return names;
    }
    bool Loading() { return Active(window().loadingPanel); }
    // "name #rank" of the player's row, or "hidden".
    std::string PlayerRow() {
        // Checked before the texts, so that what a hidden row still holds from another board is
        // not reported.
        if (!Active(window().playerEntry)) return "hidden";
        return window().playerEntry->displayName->text() + " #" + window().playerEntry->position->text();
    }

    std::shared_ptr<FakeLeaderboard> weeklyBoard = std::make_shared<FakeLeaderboard>("Weekly");
    std::shared_ptr<FakeLeaderboard> allTimeBoard = std::make_shared<FakeLeaderboard>("All time");
    // Bound to the objects made just above, so the two pointers must stay declared before the
    // references. The fixture's pointers also keep the boards alive after the window has closed or
    // been destroyed.
    FakeLeaderboard& weekly = *weeklyBoard;
    FakeLeaderboard& allTime = *allTimeBoard;
};

TEST_F(LeaderboardWindowTest, ShowsTheFirstBoardFetchingItsRowsAndThePlayersRow) {
    Open();
    Strings tabs;
    for (auto* tab : window().toolbar->GetComponent<ElementSet>()->GetActiveElements<ToolbarButton>())
        tabs.push_back(tab->nameText->text());
    EXPECT_EQ(tabs, (Strings{"Weekly", "All time"}));
    // Opening asks for the player's entry first and then the rows, and only from the selected
    // board. The other is not asked until its tab is chosen.
    EXPECT_EQ(weekly.calls, (Strings{"FetchPlayerEntry", "FetchEntries all"}));
    EXPECT_TRUE(allTime.calls.empty());
    EXPECT_TRUE(Loading());
    EXPECT_EQ(PlayerRow(), "hidden");

    weekly.AnswerEntries(3);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Rows(), (Strings{"Weekly 1", "Weekly 2", "Weekly 3"}));
    auto* first = window().elements->GetActiveElements<LeaderboardEntryView>().front();
    EXPECT_EQ(first->position->text(), "1");
    EXPECT_EQ(first->score->text(), "300");
    weekly.AnswerPlayerEntry("Ada", 1234);
    EXPECT_EQ(PlayerRow(), "Ada #1234");
}

TEST_F(LeaderboardWindowTest, ALongBoardRecyclesItsRowsWhileScrolling) {
    Open();
    weekly.AnswerEntries(100);
    const Strings top = Rows();
    ASSERT_GE(top.size(), 2u);
    // How many rows fit depends on the layout, so the test only bounds the number: at least two,
    // and far fewer than the 100 entries.
    EXPECT_LT(top.size(), 20u);
    EXPECT_EQ(top.front(), "Weekly 1");
    window().elements->scrollRect->content()->SetAnchoredPosition({0, 146.0f * 50});
    Step();
    const Strings scrolled = Rows();
    // The same number of rows after the jump shows that the list gives its rows new entries and
    // does not add more.
    EXPECT_EQ(scrolled.size(), top.size());
    EXPECT_EQ(scrolled.front(), "Weekly 50");
}

TEST_F(LeaderboardWindowTest, ABoardInSyncShowsWithoutARequestAndOneJustFetchedForItsPlayerAsksAgain) {
    // Filled before the window opens, so this board already has its rows and player's entry when
    // its tab is selected and needs no request.
    allTime.SetPlayers(2);
    allTime.SetPlayerEntry("Ada", 7);
    Open();
    weekly.AnswerEntries(1);
    // The player's row, fetched after the rows, puts them out of sync.
    weekly.AnswerPlayerEntry("Ada", 3);
    Select(1);
    EXPECT_TRUE(allTime.calls.empty());
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Rows(), (Strings{"All time 1", "All time 2"}));
    EXPECT_EQ(PlayerRow(), "Ada #7");

    weekly.calls.clear();
    Select(0);
    // Only the rows are out of date, so only they are requested again. The player's entry is
    // already known and shows at once, while the loading panel is still up.
    EXPECT_EQ(weekly.calls, Strings{"FetchEntries all"});
    EXPECT_TRUE(Loading());
    EXPECT_EQ(PlayerRow(), "Ada #3");
}

TEST_F(LeaderboardWindowTest, LateAnswersForABoardNoLongerSelectedOnlyUpdateThatBoard) {
    Open();
    Select(1);
    EXPECT_EQ(allTime.calls, (Strings{"FetchPlayerEntry", "FetchEntries all"}));
    // The player's entry is answered before the rows here. The other order would put the weekly
    // rows out of sync, and returning to the tab would fetch them again.
    weekly.AnswerPlayerEntry("Ada", 9);
    weekly.AnswerEntries(2);
    // The all-time board has no answer of its own yet, so the weekly ones must neither end its
    // loading nor fill its list.
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Rows(), Strings{});
    EXPECT_EQ(PlayerRow(), "hidden");
    allTime.AnswerEntries(1);
    EXPECT_EQ(Rows(), Strings{"All time 1"});

    // The weekly board kept its answer.
    Select(0);
    EXPECT_EQ(Rows(), (Strings{"Weekly 1", "Weekly 2"}));
    EXPECT_EQ(PlayerRow(), "Ada #9");

    // Answers after the window began to hide change nothing.
    allTime.inSync = false;
    // Marked out of sync, the board is asked again on selection, which leaves a request pending
    // when the window closes.
    Select(1);
    Close();
    allTime.AnswerEntries(4);
    EXPECT_EQ(Rows(), Strings{});
}

TEST_F(LeaderboardWindowTest, ASecondShowDisplaysItsBoardAndHandlesATabChangeOnce) {
    Open();
    Close();
    weekly.calls.clear();
    Open();
    EXPECT_EQ(weekly.calls, (Strings{"FetchPlayerEntry", "FetchEntries all"}));
    Select(1);
    // A tab handler left over from the first show would handle this change too, and the requests
    // would appear twice.
    EXPECT_EQ(allTime.calls, (Strings{"FetchPlayerEntry", "FetchEntries all"}));
}

TEST_F(LeaderboardWindowTest, PlayerEntriesFollowTheSelectedBoardOnlyWhileShown) {
    Open();
    weekly.AnswerPlayerEntry("Ada", 2);
    EXPECT_EQ(PlayerRow(), "Ada #2");
    Select(1);
    // The all-time board has no player's entry yet, so the row is hidden and does not keep the
    // weekly one.
    EXPECT_EQ(PlayerRow(), "hidden");
    // An update of another board shows the selected board's row, which it still lacks.
    weekly.playerEntryUpdated.Invoke();
    EXPECT_EQ(PlayerRow(), "hidden");
    allTime.RejectPlayerEntry();
    EXPECT_EQ(PlayerRow(), "hidden");

    Close();
    // Counted after closing, so only a request made by the hidden window in reply to the event
    // would change it.
    const auto before = weekly.calls.size();
    weekly.SetPlayerEntry("Grace", 1);
    weekly.playerEntryUpdated.Invoke();
    EXPECT_EQ(weekly.calls.size(), before);
}

TEST_F(LeaderboardWindowTest, AWindowDestroyedWhileShownNoLongerHearsItsBoards) {
    Open();
    Platform::Object::Destroy(window().gameObject());
    // Gives Destroy a frame to take effect before the events are raised. No expectation follows:
    // the test passes when raising them neither crashes nor throws.
    Step();
    weekly.SetPlayerEntry("Grace", 1);
    weekly.playerEntryUpdated.Invoke();
    allTime.playerEntryUpdated.Invoke();
}

TEST_F(LeaderboardWindowTest, AFailedFetchKeepsTheLoadingPanelAndAnEmptyList) {
    Open();
    weekly.RejectEntries();
    // The display of a failed fetch is the same as that of a pending one.
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Rows(), Strings{});
}

TEST_F(LeaderboardWindowTest, WithoutBoardsTheWindowIsEmpty) {
    weekly.SetPlayerEntry("Ada", 1);
    // Shown with boards first, so the empty show that follows has old rows and a player's row to
    // clear.
    Open();
    weekly.AnswerEntries(2);
    Close();
    // Passes an empty list, unlike Open() without arguments, which passes the fixture's two
    // boards.
    Open({});
    EXPECT_EQ(Rows(), Strings{});
    EXPECT_EQ(PlayerRow(), "hidden");
    EXPECT_FALSE(Loading());
    // With no board selected there is nothing to fetch, so switching the type must not bring up
    // the loading panel.
    window().SetLeaderboardTypeAsFriendsOnly(false);
    EXPECT_FALSE(Loading());
}

TEST_F(LeaderboardWindowTest, ABoardItsModuleDroppedStaysUsableWhileShown) {
    auto daily = std::make_shared<FakeLeaderboard>("Daily");
    FakeLeaderboard* board = daily.get();
    // The move empties daily, and the test keeps only a raw pointer. That pointer stays valid
    // because the window holds a shared pointer to the board while it is shown.
    Open({std::move(daily)});
    board->AnswerEntries(2);
    board->AnswerPlayerEntry("Ada", 1);
    Settle();
    EXPECT_EQ(Rows(), (Strings{"Daily 1", "Daily 2"}));
    EXPECT_EQ(PlayerRow(), "Ada #1");
}

TEST_F(LeaderboardWindowTest, FriendsOnlyLinksTheAccountFirstThenRefreshesEveryBoard) {
    Open();
    EXPECT_TRUE(Active(window().friendsOnlyLeaderboardButton));
    EXPECT_FALSE(Active(window().globalLeaderboardsButton));
    weekly.calls.clear();
    ASSERT_TRUE(Click(window().friendsOnlyLeaderboardButton));
    EXPECT_EQ(facebookLink().calls, Strings{"LinkAccount"});
    EXPECT_TRUE(weekly.calls.empty());
    facebookLink().AnswerLink(MakeFacebookProfile(Promise<std::string>::Resolved("Ada")));
    Settle();
    // Both boards are asked, selected or not, and only for their rows; the player's entry is not
    // fetched again.
    EXPECT_EQ(weekly.calls, Strings{"FetchEntries friends"});
    EXPECT_EQ(allTime.calls, Strings{"FetchEntries friends"});
    EXPECT_TRUE(Active(window().globalLeaderboardsButton));
    EXPECT_FALSE(Active(window().friendsOnlyLeaderboardButton));

    // The choice lasts to the next show.
    Close();
    weekly.calls.clear();
    Open();
    EXPECT_TRUE(window().IsCurrentlyFriendsOnly());
    EXPECT_EQ(weekly.calls, (Strings{"FetchPlayerEntry", "FetchEntries friends"}));

    // Linked, or back to everyone: at once.
    allTime.calls.clear();
    ASSERT_TRUE(Click(window().globalLeaderboardsButton));
    EXPECT_EQ(allTime.calls, Strings{"FetchEntries all"});
    window().SetLeaderboardTypeAsFriendsOnly(true);
    EXPECT_EQ(allTime.calls, (Strings{"FetchEntries all", "FetchEntries friends"}));
    // Still the single call from the first click: an account already linked is not linked again.
    EXPECT_EQ(facebookLink().calls, Strings{"LinkAccount"});
}

TEST_F(LeaderboardWindowTest, AFailedLinkChangesNothingMore) {
    Open();
    weekly.calls.clear();
    window().SetLeaderboardTypeAsFriendsOnly(true);
    Next(facebookLink().links).Reject(Error("IFacebookProfile Module not found"));
    EXPECT_TRUE(weekly.calls.empty());
    // The button for friends is still offered after the failure, so the player can try again.
    EXPECT_TRUE(Active(window().friendsOnlyLeaderboardButton));
}

class LeaderboardWithoutFacebookTest : public LeaderboardWindowTest {
protected:
    // Leaves out the Facebook link only; the other fakes keep their defaults.
    Fakes Modules() override { return {.facebookLink = false}; }
};

TEST_F(LeaderboardWithoutFacebookTest, FriendsOnlyRefreshesAtOnce) {
    Open();
    weekly.calls.clear();
    ASSERT_TRUE(Click(window().friendsOnlyLeaderboardButton));
    // Without the link module there is no answer to wait for, so the click itself makes the
    // requests and no frame has to pass before they are checked.
    EXPECT_EQ(weekly.calls, Strings{"FetchEntries friends"});
    EXPECT_EQ(allTime.calls, Strings{"FetchEntries friends"});
}

}  // namespace
}  // namespace AccountTesting
