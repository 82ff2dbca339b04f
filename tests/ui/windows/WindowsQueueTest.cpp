/*
 * Checks the order in which the windows manager does its work, frame by frame. A request made
 * while nothing runs starts within its call, apart from a pop-up's own Hide, which waits for the
 * next frame; requests made during an animation queue up behind it. A closed window leaves the
 * stack before its hide animation ends, but counts as shown until then. The tests read the order
 * from the journal, which TakeJournal empties, so lines left over from earlier steps turn up in
 * the next read.
 */
#include "WindowsTestSupport.h"

#include <limits>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "support/PromiseExpectations.h"

namespace WindowsTesting {
namespace {

using PerFrame = std::vector<Strings>;

class WindowsQueueTest : public WindowsTest {};

TEST_F(WindowsQueueTest, OneQueuedRequestRunsPerFrameAndNoneWhileAnAnimationRuns) {
    manager().Show<PopA>();
    EXPECT_EQ(TakeJournal(), Strings{"PopA.StartShowing"});
    EXPECT_TRUE(manager().IsShowingAnimation());
    manager().Show<PopB>();
    manager().Show<PopD>();
    EXPECT_EQ(TakeJournal(), Strings{});
    EXPECT_EQ(Stack(), Strings{"PopA"});

    // A show that starts in a frame's update (from the queue) ends in the fifth frame after it.
    EXPECT_EQ(Run(12), (PerFrame{{},
                                 {},
                                 {},
                                 {},
                                 {"PopA.Shown"},
                                 {"PopB.StartShowing"},
                                 {},
                                 {},
                                 {},
                                 {},
                                 {"PopB.Shown"},
                                 {"PopD.StartShowing"}}));
    EXPECT_EQ(Stack(), (Strings{"PopD", "PopB", "PopA"}));

    // Hides of pop-ups wait for the queue's next run, and then also go one at a time.
    Step(kAnimationFrames);
    TakeJournal();
    Get<PopD>().Hide();
    Get<PopB>().Hide();
    EXPECT_EQ(TakeJournal(), Strings{});
    // PopD starts in frame 1 and ends in frame 6, so PopB gets its turn in frame 7.
    EXPECT_EQ(Run(7), (PerFrame{{"PopD.StartHiding"}, {}, {}, {}, {}, {"PopD.Hidden"}, {"PopB.StartHiding"}}));
    EXPECT_EQ(Stack(), Strings{"PopA"});
    // PopB is off the stack but still shown, as its hide has only started.
    EXPECT_EQ(Shown(), (Strings{"PopA", "PopB"}));
}

TEST_F(WindowsQueueTest, TwoShowsOfOneWindowBeforeTheFirstRunsShowItOnce) {
    manager().Show<FullA>();
    manager().Show<PopA>();
    manager().Show<PopA>();
    // The first show ends in step 5 and a later one takes six more, as it starts in the step
    // after: FullA ends in step 5, PopA starts in step 6 and ends in step 11. Step 12 gives the
    // second PopA request its turn, which must add nothing.
    Step(2 * kAnimationFrames + 2);
    EXPECT_EQ(Stack(), (Strings{"PopA", "FullA"}));
    EXPECT_EQ(journal(), (Strings{"FullA.StartShowing", "FullA.Shown", "PopA.StartShowing", "PopA.Shown"}));
}

TEST_F(WindowsQueueTest, APopUpsCloseButtonHidesItWithinTheClickAndItsHidePromiseResolvesBeforeOnHidden) {
    manager().Show<PopA>();
    Step(kAnimationFrames);
    TakeJournal();
    bool hidden = false;
    // Registered before the hide, on the promise that this hide resolves. It writes to the same
    // journal as the hooks, so its place before PopA.Hidden can be checked.
    Get<PopA>().HidePromise().Done([&] {
        hidden = true;
        journal().push_back("hide promise");
    });
    // The click starts the hide at once, while a call to the pop-up's Hide would wait a frame.
    ASSERT_TRUE(Platform::Testing::ClickOn(Get<PopA>().closeButton.get()));
    EXPECT_EQ(TakeJournal(), Strings{"PopA.StartHiding"});
    EXPECT_TRUE(Get<PopA>().IsShown());
    EXPECT_EQ(Stack(), Strings{});
    EXPECT_EQ(Run(kAnimationFrames), (PerFrame{{}, {}, {}, {}, {"hide promise", "PopA.Hidden"}}));
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(Get<PopA>().IsShown());
    EXPECT_FALSE(Get<PopA>().gameObject()->activeSelf());
    // The next read makes a new one, for the next hide.
    EXPECT_PENDING(Get<PopA>().HidePromise());
}

TEST_F(WindowsQueueTest, AFullScreenWindowHidesTheGroupBelowInOneBatchAndClosingItShowsTheCoveredWindowAlone) {
    manager().Show<FullA>();
    manager().Show<PopA>();
    manager().Show<PopB>();
    // Three shows take 5 + 6 + 6 = 17 steps, so the last one ends exactly here.
    Step(3 * kAnimationFrames + 2);
    ASSERT_EQ(Stack(), (Strings{"PopB", "PopA", "FullA"}));
    TakeJournal();

    // Nothing is running, so the whole change starts in this call: the group below hides from the
    // top down, then the new window shows.
    manager().Show<FullB>();
    EXPECT_EQ(TakeJournal(),
              (Strings{"PopB.StartHiding", "PopA.StartHiding", "FullA.StartHiding", "FullB.StartShowing"}));
    for (Window* window : std::initializer_list<Window*>{&Get<PopB>(), &Get<PopA>(), &Get<FullA>()}) {
        EXPECT_EQ(window->transform()->parent()->name(), "hideContainer") << window->ClassName();
    }
    EXPECT_EQ(Get<FullB>().transform()->parent()->name(), "showContainer");
    // The covered pop-ups have left the stack, while FullA stays on it to come back later.
    EXPECT_EQ(Stack(), (Strings{"FullB", "FullA"}));
    EXPECT_EQ(Run(kAnimationFrames).back(), (Strings{"PopB.Hidden", "PopA.Hidden", "FullA.Hidden", "FullB.Shown"}));
    EXPECT_EQ(Shown(), Strings{"FullB"});

    // A full-screen window's hide starts within its call here. FullA returns without PopA and
    // PopB, which left the stack when FullB came.
    Get<FullB>().Hide();
    EXPECT_EQ(TakeJournal(), (Strings{"FullB.StartHiding", "FullA.StartShowing"}));
    Step(kAnimationFrames);
    EXPECT_EQ(Stack(), Strings{"FullA"});
    EXPECT_EQ(Shown(), Strings{"FullA"});
}

TEST_F(WindowsQueueTest, ACoveredFullScreenWindowShownAgainStandsTwiceOnTheStack) {
    manager().Show<FullA>();
    manager().Show<FullB>();
    // When this runs, FullA is on the stack but hidden below FullB, so it gets a second entry
    // instead of being moved up.
    manager().Show<FullA>();
    Step(3 * kAnimationFrames + 2);
    EXPECT_EQ(Stack(), (Strings{"FullA", "FullB", "FullA"}));
    TakeJournal();
    // Only the top entry goes; the lower FullA entry stays and is reached when FullB closes.
    manager().HideTopFullScreenWindow();
    EXPECT_EQ(TakeJournal(), (Strings{"FullA.StartHiding", "FullB.StartShowing"}));
    Step(kAnimationFrames);
    manager().HideTopFullScreenWindow();
    // The first two lines are left from the steps above; the second hide adds the last two.
    EXPECT_EQ(TakeJournal(), (Strings{"FullA.Hidden", "FullB.Shown", "FullB.StartHiding", "FullA.StartShowing"}));
    Step(kAnimationFrames);
    EXPECT_EQ(Stack(), Strings{"FullA"});
    EXPECT_EQ(Shown(), Strings{"FullA"});
}

TEST_F(WindowsQueueTest, HidesThatFindNothingToDoChangeNothing) {
    // Only FullB shows, being the topmost full-screen window; the two entries below it go on the
    // stack without being shown.
    manager().SetStack({&Get<FullA>(), &Get<PopB>(), &Get<FullB>()});
    Step(kAnimationFrames + 1);
    ASSERT_EQ(Stack(), (Strings{"FullB", "PopB", "FullA"}));
    TakeJournal();

    Get<FullA>().Hide();  // covered: not the topmost full-screen window
    Get<PopB>().Hide();   // on the stack but not shown
    Get<PopA>().Hide();   // neither
    Step(3);
    EXPECT_EQ(TakeJournal(), Strings{});
    EXPECT_EQ(Stack(), (Strings{"FullB", "PopB", "FullA"}));
    EXPECT_FALSE(manager().IsShowingAnimation());
}

TEST_F(WindowsQueueTest, HideTopFullScreenWindowWithOnlyPopUpsHidesThemAllAndWithAnEmptyStackDoesNothing) {
    manager().Show<PopA>();
    manager().Show<PopB>();
    Step(2 * kAnimationFrames + 2);
    TakeJournal();
    // Without a full-screen window the group to close is the whole stack, hidden in one batch from
    // the top down.
    manager().HideTopFullScreenWindow();
    EXPECT_EQ(TakeJournal(), (Strings{"PopB.StartHiding", "PopA.StartHiding"}));
    EXPECT_EQ(Stack(), Strings{});
    Step(kAnimationFrames);
    EXPECT_EQ(Shown(), Strings{});
    TakeJournal();
    manager().HideTopFullScreenWindow();
    EXPECT_EQ(TakeJournal(), Strings{});
    EXPECT_FALSE(manager().IsShowingAnimation());
}

TEST_F(WindowsQueueTest, HideAllHidesWindowsOfBothCanvasesInOneBatchUnderTheFirstWindowsCanvasAndKeepsTheTopBar) {
    manager().Show<FullA>();
    manager().Show<PopA>();
    manager().Show<HudPop>();
    Step(3 * kAnimationFrames + 2);
    ASSERT_TRUE(topBar().IsShown());
    auto* hud = dynamic_cast<RootCanvas*>(manager().GetRootCanvas(CanvasType::HUD));
    EXPECT_EQ(Get<HudPop>().transform()->parent(), hud->RectTransform());
    TakeJournal();

    // From the top the stack is HudPop, PopA, FullA, so the journal tells registration order from
    // stack order.
    manager().HideAll();
    // Registration order is path order: FullA, HudPop, PopA.
    EXPECT_EQ(TakeJournal(), (Strings{"FullA.StartHiding", "HudPop.StartHiding", "PopA.StartHiding"}));
    EXPECT_EQ(Stack(), Strings{});
    Step(kAnimationFrames);
    EXPECT_EQ(Shown(), Strings{});
    EXPECT_TRUE(topBar().IsShown());
    // Kept as designed: the batch ends under the window area of its first window's canvas.
    for (Window* window : std::initializer_list<Window*>{&Get<FullA>(), &Get<HudPop>(), &Get<PopA>()}) {
        EXPECT_EQ(window->transform()->parent(), WindowArea()) << window->ClassName();
    }
}

TEST_F(WindowsQueueTest, SetStackShowsTheTopFullScreenGroupAndClosingItShowsTheGroupBelow) {
    // The top group is the topmost full-screen window and what lies above it, here FullC and PopD.
    // It shows from the bottom up, while FullA and PopB wait unshown below.
    manager().SetStack({&Get<FullA>(), &Get<PopB>(), &Get<FullC>(), &Get<PopD>()});
    EXPECT_EQ(TakeJournal(), (Strings{"FullC.StartShowing", "PopD.StartShowing"}));
    EXPECT_EQ(Stack(), (Strings{"PopD", "FullC", "PopB", "FullA"}));
    Step(kAnimationFrames);
    EXPECT_EQ(Shown(), (Strings{"FullC", "PopD"}));
    // C below D.
    EXPECT_LT(Get<FullC>().transform()->GetSiblingIndex(), Get<PopD>().transform()->GetSiblingIndex());
    TakeJournal();

    // PopB comes back with FullA because SetStack put it on the stack below FullC; a pop-up
    // covered by a Show of a full-screen window would have left the stack.
    manager().HideTopFullScreenWindow();
    EXPECT_EQ(TakeJournal(),
              (Strings{"PopD.StartHiding", "FullC.StartHiding", "FullA.StartShowing", "PopB.StartShowing"}));
    Step(kAnimationFrames);
    EXPECT_EQ(Stack(), (Strings{"PopB", "FullA"}));
    EXPECT_EQ(Shown(), (Strings{"FullA", "PopB"}));
}

TEST_F(WindowsQueueTest, SetStackOfClassesPutsTheLastOnTopAndLeavesWindowsOffTheStackShownUntilHideAll) {
    manager().Show<FullB>();
    Step(kAnimationFrames + 1);
    manager().SetStack<PopA, PopB>();
    Step(kAnimationFrames + 1);
    EXPECT_EQ(Stack(), (Strings{"PopB", "PopA"}));
    // Kept as designed: FullB was shown before and stays shown, off the stack.
    EXPECT_EQ(Shown(), (Strings{"FullB", "PopA", "PopB"}));
    // Goes by what is shown, not by the stack, so it reaches FullB too.
    manager().HideAll();
    Step(kAnimationFrames + 1);
    EXPECT_EQ(Shown(), Strings{});
}

TEST_F(WindowsQueueTest, SetStackReadsItsSequenceWhenItsActionRuns) {
    manager().Show<PopA>();
    std::vector<IWindow*> windows{&Get<PopB>()};
    // The lambda holds a reference and returns a copy of the vector as it stands when the action
    // runs, so the vector must live until then.
    manager().SetStack([&windows] { return windows; });
    windows.push_back(&Get<PopD>());
    EXPECT_EQ(Stack(), Strings{"PopA"});
    // PopA ends in step 5 and the action runs in step 6, when PopD has long been added.
    Step(kAnimationFrames + 1);
    EXPECT_EQ(Stack(), (Strings{"PopD", "PopB"}));
}

TEST_F(WindowsQueueTest, TheBackKeyClosesTheTopWindowWhenItHasACloseButton) {
    manager().Show<FullA>();
    manager().Show<PopA>();
    manager().Show<PopB>();
    Step(3 * kAnimationFrames + 2);
    TakeJournal();

    // A pop-up leaves the stack at the key press; a second press in the next frame acts on the one below.
    headless().PressKey(Platform::KeyCode::Escape);
    Step();
    EXPECT_EQ(TakeJournal(), Strings{"PopB.StartHiding"});
    EXPECT_EQ(Stack(), (Strings{"PopA", "FullA"}));
    headless().PressKey(Platform::KeyCode::Escape);
    Step();
    // The second press takes PopA off the stack at once, but its hide waits for PopB's to end, so
    // the journal stays empty.
    EXPECT_EQ(Stack(), Strings{"FullA"});
    EXPECT_EQ(TakeJournal(), Strings{});
    // PopB's hide started in step 1 and the second press came in step 2, so this run covers steps
    // 3 to 7: PopB ends in step 6 and PopA starts in step 7.
    EXPECT_EQ(Run(kAnimationFrames), (PerFrame{{}, {}, {}, {"PopB.Hidden"}, {"PopA.StartHiding"}}));
    Step(kAnimationFrames);

    // A full-screen top window closes with HideTopFullScreenWindow.
    headless().PressKey(Platform::KeyCode::Escape);
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"PopA.Hidden", "FullA.StartHiding"}));
    Step(kAnimationFrames);
    EXPECT_EQ(Stack(), Strings{});
    EXPECT_EQ(Shown(), Strings{});
}

TEST_F(WindowsQueueTest, TheBackKeyDoesNothingOverAWindowWithoutCloseButtonButAHiddenCloseButtonStillCounts) {
    manager().Show<PopA>();
    manager().Show<NoClose>();
    Step(2 * kAnimationFrames + 2);
    TakeJournal();
    // NoClose is on top and has no close button; the key must not pass through to PopA below it.
    headless().PressKey(Platform::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(TakeJournal(), Strings{});
    EXPECT_EQ(Stack(), (Strings{"NoClose", "PopA"}));

    manager().Show<PopB>();
    Step(kAnimationFrames + 1);
    // Only the button's object is switched off. The window still has the button, and both
    // CanBeClosed and the back key go by that.
    Get<PopB>().SetCloseButtonActive(false);
    EXPECT_FALSE(Get<PopB>().closeButton->gameObject()->activeSelf());
    EXPECT_TRUE(Get<PopB>().CanBeClosed());
    TakeJournal();
    headless().PressKey(Platform::KeyCode::Escape);
    Step();
    EXPECT_EQ(TakeJournal(), Strings{"PopB.StartHiding"});
}

TEST_F(WindowsQueueTest, ARequestFromAHookWaitsUntilTheRunningAnimationHasEnded) {
    // Called with each journal line. PopA.Shown is written while its animation still counts as
    // running, so PopB is queued: PopA ends in step 5 and PopB starts in step 6.
    Journal::Get().react = [this](const std::string& line) {
        if (line == "PopA.Shown") manager().Show<PopB>();
    };
    manager().Show<PopA>();
    EXPECT_EQ(Run(kAnimationFrames + 1).back(), Strings{"PopB.StartShowing"});
}

TEST_F(WindowsQueueTest, TheAnimationScalesAndFadesItsBatchOverRealTimeWhileTheGameIsPaused) {
    // A scale of zero stops game time, so the progress below can only come from real time.
    Platform::Time::SetTimeScale(0);
    manager().Show<PopA>();
    auto* window = Get<PopA>().RectTransform();
    auto* container = dynamic_cast<Platform::RectTransform*>(window->parent());
    ASSERT_EQ(container->name(), "showContainer");
    auto* group = container->GetComponent<Platform::CanvasGroup>();
    // One window scales about itself.
    EXPECT_NEAR(container->position().x, window->position().x, 1e-3);
    EXPECT_NEAR(container->position().y, window->position().y, 1e-3);

    const auto expectStep = [&](float value) {
        EXPECT_FLOAT_EQ(container->localScale().x, value);
        EXPECT_FLOAT_EQ(container->localScale().y, value);
        EXPECT_FLOAT_EQ(group->alpha(), value);
    };
    // Each step adds a quarter, so four steps lead from 0 to 1. The full size is still seen inside
    // the container; the fifth step ends the animation and moves the window back.
    for (const float value : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(window->parent(), container);
        expectStep(value);
        Step();
    }
    EXPECT_EQ(window->parent(), WindowArea());
    // The container does the scaling, so the window's own scale must come out as one.
    EXPECT_EQ(window->localScale(), Platform::Vector3::one());
    EXPECT_FALSE(manager().IsShowingAnimation());

    Get<PopA>().Hide();
    Step();
    container = dynamic_cast<Platform::RectTransform*>(window->parent());
    ASSERT_EQ(container->name(), "hideContainer");
    group = container->GetComponent<Platform::CanvasGroup>();
    for (const float value : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(value);
        expectStep(value);
        Step();
    }
    EXPECT_FALSE(Get<PopA>().IsShown());
    EXPECT_FALSE(manager().IsShowingAnimation());
}

TEST_F(WindowsQueueTest, TheTopBarFollowsTheFullScreenWindowBeingShown) {
    Platform::RectTransform* bar = topBar().RectTransform();
    Platform::Transform* barParent = bar->parent();
    // Kept to check that a trip through a container puts the bar back where it was.
    const Platform::Vector3 barPosition = bar->localPosition();
    EXPECT_FALSE(topBar().IsShown());
    EXPECT_FALSE(topBar().GetComponent<Platform::Canvas>()->enabled());

    // A window that wants it brings it in and animates it with itself.
    manager().Show<FullA>();
    EXPECT_TRUE(topBar().IsShown());
    EXPECT_TRUE(topBar().GetComponent<Platform::Canvas>()->enabled());
    EXPECT_EQ(bar->parent()->name(), "showContainer");
    Step(kAnimationFrames);
    EXPECT_EQ(bar->parent(), barParent);
    EXPECT_EQ(bar->localPosition(), barPosition);
    EXPECT_EQ(bar->localScale(), Platform::Vector3::one());

    // Above the full-screen window, below its pop-ups.
    manager().Show<PopA>();
    Step(kAnimationFrames + 1);
    EXPECT_LT(Get<FullA>().transform()->GetSiblingIndex(), bar->GetSiblingIndex());
    EXPECT_LT(bar->GetSiblingIndex(), Get<PopA>().transform()->GetSiblingIndex());

    // A window that does not want it sends it off with the hidden windows and disables it at the end.
    manager().Show<FullB>();
    EXPECT_EQ(bar->parent()->name(), "hideContainer");
    EXPECT_TRUE(topBar().IsShown());
    Step(kAnimationFrames);
    EXPECT_FALSE(topBar().IsShown());
    EXPECT_FALSE(topBar().GetComponent<Platform::Canvas>()->enabled());
    EXPECT_EQ(bar->parent(), barParent);
    EXPECT_EQ(bar->localPosition(), barPosition);

    // Back to FullA, which brings it in again; closing the last full-screen window leaves it as it is.
    manager().HideTopFullScreenWindow();
    Step(kAnimationFrames + 1);
    EXPECT_TRUE(topBar().IsShown());
    manager().HideTopFullScreenWindow();
    Step(kAnimationFrames + 1);
    EXPECT_EQ(Stack(), Strings{});
    EXPECT_TRUE(topBar().IsShown());
    manager().SetTopBarShown(false);
    EXPECT_FALSE(topBar().GetComponent<Platform::Canvas>()->enabled());
}

// FullA and FullC both want the bar: it stays drawn above whichever of them is shown, also while it grows in.
TEST_F(WindowsQueueTest, TheTopBarStaysAboveEveryFullScreenWindowThatWantsIt) {
    Platform::RectTransform* bar = topBar().RectTransform();
    const auto barOnTop = [bar](Platform::Transform* under) {
        // Sibling indices compare only under one parent, so the parents are checked first.
        return under->parent() == bar->parent() && under->GetSiblingIndex() < bar->GetSiblingIndex();
    };
    manager().Show<FullA>();
    Step(kAnimationFrames + 1);
    ASSERT_TRUE(barOnTop(Get<FullA>().transform()));

    manager().Show<FullC>();
    EXPECT_EQ(Get<FullC>().transform()->parent()->name(), "showContainer");
    // FullC is inside the container while it grows, so the container is what must lie under the
    // bar. The bar is shown already and stays outside it, beside the container.
    EXPECT_TRUE(barOnTop(Get<FullC>().transform()->parent()));
    Step(kAnimationFrames + 1);
    EXPECT_EQ(Stack(), (Strings{"FullC", "FullA"}));
    EXPECT_TRUE(topBar().IsShown());
    EXPECT_TRUE(barOnTop(Get<FullC>().transform()));

    manager().HideTopFullScreenWindow();
    Step(kAnimationFrames + 1);
    EXPECT_TRUE(barOnTop(Get<FullA>().transform()));
}

// No duration, and an endless one, which would otherwise hold the queue for good.
class ImmediateWindowsTest : public WindowsTest, public ::testing::WithParamInterface<float> {
protected:
    void ConfigureManager(WindowsManager& manager) override { manager.animationDuration = GetParam(); }
};

TEST_P(ImmediateWindowsTest, WithoutADurationShowsAndHidesTakeEffectWithinTheirRequest) {
    // No step is made in this test, so everything it sees happens inside the calls.
    manager().Show<PopA>();
    EXPECT_EQ(TakeJournal(), (Strings{"PopA.StartShowing", "PopA.Shown"}));
    EXPECT_FALSE(manager().IsShowingAnimation());
    // Without an animation the hide ends before the show starts: PopA.Hidden comes before
    // FullA.StartShowing, the reverse of an animated change.
    manager().Show<FullA>();
    EXPECT_EQ(TakeJournal(), (Strings{"PopA.StartHiding", "PopA.Hidden", "FullA.StartShowing", "FullA.Shown"}));
    ASSERT_TRUE(Platform::Testing::ClickOn(Get<FullA>().closeButton.get()));
    EXPECT_EQ(TakeJournal(), (Strings{"FullA.StartHiding", "FullA.Hidden"}));
    EXPECT_EQ(Shown(), Strings{});
    EXPECT_FALSE(manager().IsShowingAnimation());
}

INSTANTIATE_TEST_SUITE_P(Durations, ImmediateWindowsTest,
                         ::testing::Values(0.0f, std::numeric_limits<float>::infinity()));

}  // namespace
}  // namespace WindowsTesting
