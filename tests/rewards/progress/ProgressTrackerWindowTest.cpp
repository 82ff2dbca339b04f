/*
 * Opens the progress window in a headless application and checks what its tabs, rows and message
 * windows show after clicks, keys, tracker events and backend answers. A test sets `quests`,
 * `achievements` or the offers first, then StartWindows builds the application and Open shows the
 * window. Quests changed after that are assigned to Tracker().quests and drawn on an update event
 * or by UpdateQuests. Backend answers are scripted before the click that uses them up. Settle and
 * Wait run the frames that showing, hiding and fading take before a result is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgressWindowTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/PromiseExpectations.h"
#include "support/UiTest.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/widgets/UIExtentions.h"

namespace ProgressWindowTesting {
namespace {

using Platform::GameObject;

// Counts a missing object as not shown, and one under an inactive parent too, since its own flag
// alone would say active.
bool Shown(const Platform::Component* component) { return component && component->gameObject()->activeInHierarchy(); }
bool Shown(const Platform::ObjectPtr<GameObject>& object) { return object && object->activeInHierarchy(); }

class ProgressTrackerWindowTest : public ProgressWindowTest {
protected:
    // The tab's list is visible: it is the open tab, drawn and taking input.
    static bool Visible(TabPanel* tab) {
        // All three must agree: a tab that is transparent but still blocks raycasts would swallow
        // the clicks meant for the open one.
        const auto* group = tab->GetComponent<Platform::CanvasGroup>();
        return group->alpha() == 1 && group->blocksRaycasts() && group->interactable();
    }
    void CloseWindow() {
        Window().Hide();
        Settle();
    }
    std::size_t Refreshes() {
        const auto& calls = Tracker().calls;
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "RefreshCredits"));
    }
};

// The cases share one window and run in order, because the last tab is carried from one opening to
// the next. A reward to claim beats that memory: after a click on Achievements, a quest's reward
// still opens Quests. The first case needs the window untouched to see the default tab.
TEST_F(ProgressTrackerWindowTest, TheWindowOpensOnTheTabOfTheRewardToClaimElseTheLastOne) {
    StartWindows();
    const struct {
        const char* name;
        bool reward;
        bool quest;
        const char* clickedBefore;
        const char* opened;
    } cases[] = {
        {"none, the first time", false, false, nullptr, "Achievements"},
        {"none, after the quests tab", false, false, "Quests", "Quests"},
        {"a quest's and an achievement's", true, true, "Achievements", "Quests"},
        {"an achievement's only", true, false, "Quests", "Achievements"},
        {"none, after the offers tab", false, false, "Offers", "Offers"},
    };
    for (const auto& c : cases) {
        // Set before Open, as the tab is chosen while the window opens.
        Tracker().anyRewardAvailable = c.reward;
        Tracker().rewardIsQuest = c.quest;
        if (c.clickedBefore) {
            Open();
            TabPanel* tab = std::string(c.clickedBefore) == "Quests"   ? Window().questsPanel.get()
                            : std::string(c.clickedBefore) == "Offers" ? Window().offerWallPanel.get()
                                                                       : Window().achievementsPanel.get();
            EXPECT_TRUE(Platform::Testing::ClickOn(tab->openButton.get())) << c.name;
            CloseWindow();
        }
        Open();
        EXPECT_EQ(Window().ActiveTabPanel()->gameObject()->name(), c.opened) << c.name;
        for (TabPanel* tab :
             {Window().achievementsPanel.get(), Window().questsPanel.get(), Window().offerWallPanel.get()}) {
            // The tabs are checked against each other, not just the open one, so two visible lists
            // or two bright buttons would fail.
            const bool open = tab == Window().ActiveTabPanel();
            EXPECT_EQ(Visible(tab), open) << c.name << ": " << tab->gameObject()->name();
            const auto color = tab->openButton->GetComponent<Platform::Image>()->color();
            EXPECT_EQ(color, open ? Platform::Color(1, 1, 1, 1) : Platform::Color(0.5f, 0.5f, 0.5f, 1)) << c.name;
        }
        CloseWindow();
    }
}

// The five seconds run from the last refresh, not from the last show. The show at 3 s is too early
// and the one at 10 s refreshes. At 12 s only two have passed; at 16 s it is six since the
// refresh, though just four since the previous show.
TEST_F(ProgressTrackerWindowTest, AShowRefreshesTheCreditsWhenMoreThanFiveSecondsHavePassed) {
    StartWindows();
    for (const float at : {3.0f, 10.0f, 12.0f, 16.0f}) {
        AdvanceTo(at);
        windows().Show<ProgressTrackerWindow, IProgressTracker*>(&Tracker());
        const std::size_t expected = at < 10 ? 0 : at < 16 ? 1 : 2;
        EXPECT_EQ(Refreshes(), expected) << "shown at " << at << " s";
        windows().Hide<ProgressTrackerWindow>();
        // Lets the hiding finish, so that the next Show is a new opening.
        Wait(0.75f);
    }
}

TEST_F(ProgressTrackerWindowTest, TheOffersTabOpensOnlyWithAnOfferWallAndTheOutsideWallsButtonNever) {
    // Set before StartWindows, which builds the application with or without the wall.
    withWall = false;
    StartWindows();
    Open();
    EXPECT_FALSE(Shown(Window().offerWallPanel->openButton.get()));
    EXPECT_TRUE(Shown(Window().questsPanel->openButton.get()));
    EXPECT_FALSE(Shown(Window().externalOfferWallButton));
}

TEST_F(ProgressTrackerWindowTest, ARowShowsItsTextsProgressAndTheElementsOfItsStatus) {
    quests = {Quest("levels", 5, 3, 20), Quest("rings", 4, 4, 35), Quest("coins", 2, 2, 15)};
    quests[2].data.rewardClaimed = true;
    StartWindows();
    // The status comes from the tracker and not from the counts, so the test sets it to match each
    // quest's data.
    Tracker().questStatus = {{"levels", Status::Active}, {"rings", Status::Completed}, {"coins", Status::Rewarded}};
    // Makes the window open on the quests tab; in a closed tab the claim buttons would not count
    // as shown.
    Tracker().anyRewardAvailable = Tracker().rewardIsQuest = true;
    Open();
    const std::vector<QuestView*> rows = QuestRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->title->text(), "Win 5 levels");
    EXPECT_EQ(rows[0]->description->text(), "Beat the tower level after level");
    EXPECT_EQ(rows[0]->reward->text(), "20");
    EXPECT_EQ(rows[0]->progressText->text(), "3/5");
    EXPECT_FLOAT_EQ(rows[0]->progressBar->fillAmount(), 0.6f);
    EXPECT_EQ(rows[1]->progressText->text(), "4/4");
    const struct {
        Status status;
        bool claim;
        bool done;
    } shown[] = {{Status::Active, false, false}, {Status::Completed, true, false}, {Status::Rewarded, false, true}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const auto& element : rows[i]->elements) {
            for (const auto& object : element.elements) {
                // An element must be off for the other statuses as well as on for its own, so a
                // row reused for another status keeps nothing of the old one.
                EXPECT_EQ(object->activeSelf(), element.status == shown[i].status) << rows[i]->title->text();
            }
        }
        EXPECT_EQ(Shown(rows[i]->claimButton.get()), shown[i].claim) << i;
    }

    // A claim runs the item's claim once at a time.
    int claims = 0;
    // Kept unresolved so that the second click falls into a claim that is still running.
    auto claimed = Promise<>::Create();
    quests[1].claim = [&] {
        ++claims;
        return IPromise<>(claimed);
    };
    Tracker().quests = quests;
    Window().UpdateQuests();
    Wait(0.25f);
    EXPECT_TRUE(Platform::Testing::ClickOn(QuestRows()[1]->claimButton.get()));
    // The result is left unchecked: what matters is that the claim count stays at one, whether or
    // not the button takes the click.
    Platform::Testing::ClickOn(QuestRows()[1]->claimButton.get());
    EXPECT_EQ(claims, 1);
    claimed.Resolve();
}

// The arguments after the steps are the current step and the progress. For `streak`, step 1 ends
// at 6, so progress 4 reads 4/6 with one star lit. For `perfect`, step 3 is past the last index;
// the row then stays on the last step's 10 and lights all three stars.
TEST_F(ProgressTrackerWindowTest, AnAchievementShowsAStarPerStepOnlyWithSeveralSteps) {
    achievements = {Achievement("levels", {{0, 5}}, 0, 2), Achievement("streak", {{0, 3}, {3, 6}, {6, 10}}, 1, 4),
                    Achievement("perfect", {{0, 3}, {3, 6}, {6, 10}}, 3, 10)};
    StartWindows();
    Tracker().achievementStatus = {
        {"levels", Status::Active}, {"streak", Status::Active}, {"perfect", Status::Rewarded}};
    Open();
    const std::vector<AchievementView*> rows = AchievementRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(Shown(rows[0]->starBar.get()));
    const auto lit = [](AchievementView* row) {
        // Counts active stars alone, since the set may keep unused ones from a longer bar.
        const auto stars = row->starBar->starsSet->GetActiveElements<OrvaneFramework::StarElement>();
        const auto on =
            std::count_if(stars.begin(), stars.end(), [](auto* star) { return star->activeStar->activeSelf(); });
        return std::to_string(on) + " of " + std::to_string(stars.size());
    };
    EXPECT_TRUE(Shown(rows[1]->starBar.get()));
    EXPECT_EQ(lit(rows[1]), "1 of 3");
    EXPECT_EQ(rows[1]->progressText->text(), "4/6");
    EXPECT_EQ(lit(rows[2]), "3 of 3");
    EXPECT_EQ(rows[2]->progressText->text(), "10/10");
    EXPECT_EQ(rows[2]->title->text(), "Perfect 10 levels");
}

TEST_F(ProgressTrackerWindowTest, AQuestOnCooldownCountsDownAndIsDrawnAgainWhenItEnds) {
    quests = {Quest("daily", 3, 3, 10)};
    StartWindows();
    // 65 s give a text of five characters, minutes and seconds. The time is taken after
    // StartWindows, when the server clock exists, so the quest goes to the tracker separately.
    quests[0].data.unlockTimestamp = Now() + 65;
    Tracker().quests = quests;
    Tracker().anyRewardAvailable = Tracker().rewardIsQuest = true;
    int setUps = 0;
    Open();
    QuestView* row = QuestRows().at(0);
    // Added after Open, so the count begins with the two bindings below.
    row->OnQuestSetup.Add([&](const QuestData&) { ++setUps; });
    // Bound again and again: one countdown.
    Window().UpdateQuests();
    Window().UpdateQuests();
    EXPECT_EQ(setUps, 2);
    const std::int64_t unlock = quests[0].data.unlockTimestamp;
    EXPECT_EQ(row->cooldownText->text(), UIExtentions::ToTimerString(unlock - Now()));
    EXPECT_EQ(row->cooldownText->text().size(), 5u);
    EXPECT_TRUE(Shown(row->cooldownText.get()));
    Wait(30);
    EXPECT_EQ(row->cooldownText->text(), UIExtentions::ToTimerString(unlock - Now()));
    // 30 + 36 = 66 s, one more than the cooldown.
    Wait(36);
    EXPECT_FALSE(row->CountsDown());
    EXPECT_FALSE(Shown(row->cooldownText.get()));
    EXPECT_TRUE(Shown(row->claimButton.get()));
    // The end of the countdown redraws the row without another OnQuestSetup. A countdown left over
    // from an earlier binding must not add one either.
    EXPECT_EQ(setUps, 2);
}

// Two different errors give the same general message, so the player never sees the code.
TEST_F(ProgressTrackerWindowTest, EveryClaimErrorShowsOneMessage) {
    StartWindows();
    Open();
    Tracker().claimError(TestSupport::Error("500"));
    Settle();
    EXPECT_EQ(Stack(), (Strings{"PopUpWindow", "ProgressTrackerWindow"}));
    EXPECT_EQ(windows().GetWindow<OrvaneFramework::PopUpWindow>()->Arguments(), "generic_error");
    // The first message is closed before the second error, which shows that a later error opens
    // the window again.
    Platform::Testing::ClickOn(windows().GetWindow<OrvaneFramework::PopUpWindow>()->okayButton.get());
    Settle();
    Tracker().claimError(TestSupport::Error("NoInternet"));
    Settle();
    EXPECT_EQ(Stack(), (Strings{"PopUpWindow", "ProgressTrackerWindow"}));
}

// The event names one quest, but the list is rebuilt from all the tracker has: the new second
// quest appears too. The window is hidden at that moment and must not miss it.
TEST_F(ProgressTrackerWindowTest, TrackerUpdatesRebuildTheListsAlsoWhileHidden) {
    quests = {Quest("levels", 5, 1)};
    StartWindows();
    Open();
    CloseWindow();
    Tracker().quests = {Quest("levels", 5, 2), Quest("coins", 3, 0)};
    Tracker().questUpdated(Tracker().quests[0].data);
    Open();
    // With no reward to claim the window may open on another tab, so the quests tab is chosen by
    // hand.
    Window().OnTabPanelClick(Window().questsPanel.get());
    Window().questsPanel->ElementSet()->GetActiveElements<QuestView>();
    EXPECT_EQ(QuestRows().size(), 2u);
    EXPECT_EQ(QuestRows()[0]->progressText->text(), "2/5");
}

TEST_F(ProgressTrackerWindowTest, TheCloseButtonAndTheBackKeyCloseTheWindow) {
    StartWindows();
    Open();
    EXPECT_TRUE(Platform::Testing::ClickOn(Window().closeReconnectButton.get()));
    Settle();
    EXPECT_TRUE(Stack().empty());
    // Closing by the button must not log an error on the way.
    EXPECT_TRUE(log().Messages(Platform::LogType::Error).empty());
    Open();
    headless().PressKey(Platform::KeyCode::Escape);
    Settle();
    EXPECT_TRUE(Stack().empty());
}

TEST_F(ProgressTrackerWindowTest, TheLoadingIconFadesInWhileTheOffersAreFetchedAndOutOnceTheyAreBound) {
    StartWindows({{MakeOffer("a"), {}}});
    Open();
    EXPECT_FALSE(Window().Loading());
    EXPECT_LT(Window().loadingIcon->alpha(), 0.01f);

    // After ten seconds a click on the tab fetches the offers again instead of showing those from
    // the start.
    Wait(10);
    // Answers would otherwise arrive inside the click, and the loading state would be over before
    // it could be seen.
    backend->delivery = Platform::Testing::ScriptedBackend::Delivery::OnPump;
    // Answered after a few frames.
    backend->Answer("ExecuteCloudScript", {{"FunctionResult", Offers({{MakeOffer("b"), {}}, {MakeOffer("c"), {}}})}},
                    3);
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    EXPECT_TRUE(Window().Loading());
    // The old offer `a` is taken away while loading, so a row seen later comes from the new
    // answer.
    EXPECT_TRUE(OfferRows().empty());
    headless().Frame(0.025f);
    // Half the way up in one frame of 0.025 s.
    EXPECT_NEAR(Window().loadingIcon->alpha(), 0.5f, 0.01f);
    // Covers both the few frames until the answer and the fading out after it.
    Wait(1);
    EXPECT_FALSE(Window().Loading());
    ASSERT_EQ(OfferRows().size(), 2u);
    EXPECT_EQ(OfferRows()[1]->titleText->text(), "Game c");
    EXPECT_LT(Window().loadingIcon->alpha(), 0.01f);
}

// The failure arrives within the click, so the loading has ended and the earlier offer is back
// without a frame in between.
TEST_F(ProgressTrackerWindowTest, AFailedOfferFetchShowsTheOffersTheWallHasAndEndsTheLoading) {
    StartWindows({{MakeOffer("a"), {}}});
    Open();
    Wait(10);
    FailNext();
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    EXPECT_FALSE(Window().Loading());
    ASSERT_EQ(OfferRows().size(), 1u);
    EXPECT_EQ(OfferRows()[0]->titleText->text(), "Game a");
}

// Each offer as the backend sends it: the row's label and what it shows.
TEST_F(ProgressTrackerWindowTest, AnOfferRowShowsTheControlOfItsStatus) {
    const std::int64_t start = kClockStart;
    // The second argument is the time limit in hours. With 0 there is none, so `forever` is still
    // in progress after 90 days. With 24, a start one hour ago leaves 23 hours, and one 25 hours
    // ago has expired.
    StartWindows({{MakeOffer("available", 24), {}},
                  {MakeOffer("forever", 0), {.startTimestamp = start - 90 * 24 * 3600}},
                  {MakeOffer("timed", 24), {.startTimestamp = start - 3600}},
                  {MakeOffer("expired", 24), {.startTimestamp = start - 25 * 3600}},
                  {MakeOffer("completed", 24), {.startTimestamp = start, .completed = true}},
                  {MakeOffer("rewarded", 24), {.startTimestamp = start, .completed = true, .claimed = true}},
                  {MakeOffer("deleted", 24), {.deleted = true}}});
    Open();
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    const std::vector<OfferView*> rows = OfferRows();
    // Seven offers were sent; the deleted one gets no row.
    ASSERT_EQ(rows.size(), 6u);
    const struct {
        const char* label;
        bool accept, claim, rewarded, timer;
    } expected[] = {
        {"AVAILABLE", true, false, false, false},   {"IN PROGRESS", false, false, false, true},
        {"IN PROGRESS", false, false, false, true}, {"EXPIRED", false, false, false, false},
        {"COMPLETED", false, true, false, false},   {"REWARDED", false, false, true, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->titleText->text());
        EXPECT_EQ(rows[i]->statusText->text(), expected[i].label);
        EXPECT_EQ(Shown(rows[i]->acceptButton.get()), expected[i].accept);
        EXPECT_EQ(Shown(rows[i]->claimRewardButton.get()), expected[i].claim);
        EXPECT_EQ(Shown(rows[i]->completedState), expected[i].rewarded);
        EXPECT_EQ(Shown(rows[i]->timerText.get()), expected[i].timer);
        EXPECT_EQ(rows[i]->rewardText->text(), "50");
    }
    // Without a limit the timer's object is on but has nothing to count.
    EXPECT_EQ(rows[1]->timerText->text(), "");
    EXPECT_EQ(rows[2]->timerText->text(), UIExtentions::ToTimerString(23 * 3600 - (Now() - start)));
    // The expectation is worked out again from the clock, so a text that stood still for these two
    // seconds would fail.
    Wait(2);
    EXPECT_EQ(rows[2]->timerText->text(), UIExtentions::ToTimerString(23 * 3600 - (Now() - start)));
}

TEST_F(ProgressTrackerWindowTest, AnAcceptedOfferIsDrawnAgainAndAFailedAcceptShowsTheMessage) {
    const Offer offer = MakeOffer("a", 24, 50, "https://store.example/a");
    StartWindows({{offer, {}}});
    Open();
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    OfferView* row = OfferRows().at(0);
    // Scripted before the click, because the answer is delivered inside it and the row is read
    // right after.
    AnswerNext(Answer200(offer, {.startTimestamp = Now()}));
    EXPECT_TRUE(Platform::Testing::ClickOn(row->acceptButton.get()));
    // The same row object is read before and after: the accepted offer is drawn in place, not in a
    // rebuilt list.
    EXPECT_EQ(row->statusText->text(), "IN PROGRESS");
    EXPECT_TRUE(Shown(row->timerText.get()));
    EXPECT_EQ(headless().openedUrls(), Strings{"https://store.example/a"});

    const Offer other = MakeOffer("b");
    Wait(10);
    // The first answer serves the fetch on the tab, the next one the accept. The order matters, as
    // each request takes the next answer.
    AnswerNext(Offers({{other, {}}}));
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    // The request itself succeeds and the refusal is in the function's own code, which has to stop
    // the accept all the same.
    AnswerNext(boost::json::object{{"code", 400}, {"error", "Offer already accepted"}});
    EXPECT_TRUE(Platform::Testing::ClickOn(OfferRows().at(0)->acceptButton.get()));
    Settle();
    EXPECT_EQ(Stack(), (Strings{"PopUpWindow", "ProgressTrackerWindow"}));
    EXPECT_EQ(OfferRows().at(0)->statusText->text(), "AVAILABLE");
}

// A failed claim leaves the row on COMPLETED with its button, so the second click can claim the
// same offer.
TEST_F(ProgressTrackerWindowTest, AClaimedOfferShowsRewardedAndAFailedClaimShowsNothing) {
    const Offer offer = MakeOffer("a");
    StartWindows({{offer, {.startTimestamp = 1, .completed = true}}});
    Open();
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    OfferView* row = OfferRows().at(0);
    FailNext();
    EXPECT_TRUE(Platform::Testing::ClickOn(row->claimRewardButton.get()));
    Settle();
    // No message window here, unlike after a failed accept.
    EXPECT_EQ(Stack(), Strings{"ProgressTrackerWindow"});
    EXPECT_EQ(row->statusText->text(), "COMPLETED");
    AnswerNext(Answer200(offer, {.startTimestamp = 1, .completed = true, .claimed = true}, 300));
    EXPECT_TRUE(Platform::Testing::ClickOn(row->claimRewardButton.get()));
    EXPECT_EQ(row->statusText->text(), "REWARDED");
    EXPECT_TRUE(Shown(row->completedState));
    EXPECT_FALSE(Shown(row->claimRewardButton.get()));
    // The 300 that the answer carries ends up in the wallet's credits.
    EXPECT_EQ(walletModule().credits.Value(), 300);
}

TEST_F(ProgressTrackerWindowTest, TheIconTapOpensTheStorePageOfAnOfferThatHasOne) {
    StartWindows({{MakeOffer("a", 0, 50, "https://store.example/a"), {}}, {MakeOffer("b"), {}}});
    Open();
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    EXPECT_TRUE(Platform::Testing::ClickOn(OfferRows().at(0)->gameIconButton.get()));
    // The click lands on the button but opens nothing, so the list of opened pages still has one
    // entry.
    EXPECT_TRUE(Platform::Testing::ClickOn(OfferRows().at(1)->gameIconButton.get()));
    EXPECT_EQ(headless().openedUrls(), Strings{"https://store.example/a"});
}

// Destroyed with their scene while the tracker and the server clock go on: nothing hears them any more.
TEST_F(ProgressTrackerWindowTest, DestroyedRowsAndWindowsLeaveTheTrackerAndTheClock) {
    quests = {Quest("daily", 3, 3)};
    StartWindows({{MakeOffer("a", 24), {.startTimestamp = kClockStart}}});
    // A cooldown far longer than the test keeps the quest's countdown running when its row is
    // destroyed; the offer's timer runs as well.
    quests[0].data.unlockTimestamp = Now() + 600;
    Tracker().quests = quests;
    Open();
    // Visiting both tabs binds an offer row and a quest row before the window goes.
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    Window().OnTabPanelClick(Window().questsPanel.get());
    GameObject::Destroy(windows().GetWindow<ProgressTrackerWindow>()->gameObject());
    GameObject::Destroy(windows().GetWindow<NotificationWindow>()->gameObject());
    Wait(3);
    // Each event would run a handler of a destroyed window if one were still attached. There is
    // nothing to expect: the test passes by getting through the events and the clock's ticks.
    Tracker().questUpdated(quests[0].data);
    Tracker().achievementUpdated(AchievementData{});
    Tracker().claimError(TestSupport::Error("x"));
    Wait(3);
}

}  // namespace
}  // namespace ProgressWindowTesting
