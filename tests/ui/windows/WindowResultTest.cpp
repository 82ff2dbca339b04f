/*
 * Pins down how a window shown for a result settles its promise: by an explicit answer, by closing
 * without one, or at once when no such window exists. A test asks the manager for a window,
 * receives a promise, and then drives the window itself, advancing frames with Step to let the
 * show and hide animations finish. The journal records the windows' show and hide callbacks, and
 * reading it also empties it, so each check covers what happened since the previous one. Several
 * tests keep older promises to prove that later shows leave them alone.
 */
#include "WindowsTestSupport.h"

#include "platform/engine/Input.h"
#include "support/PromiseExpectations.h"

namespace WindowsTesting {
namespace {

class WindowResultTest : public WindowsTest {
protected:
    // Reads a promise synchronously, relying on a settled promise calling back at once. Use it
    // only on promises expected to be fulfilled: the callback writes to a local variable that is
    // gone after the return. A rejected promise gives an empty optional.
    template <class P>
    static std::optional<typename P::ValueType> ValueOf(const P& promise) {
        std::optional<typename P::ValueType> value;
        promise.Done([&](const auto& result) { value = result; });
        return value;
    }
    // Tells a cancellation from other rejections, which EXPECT_REJECTED alone would not. Like
    // ValueOf, it needs a promise that is already settled.
    static bool Cancelled(const IPromise<std::string>& promise) {
        bool cancelled = false;
        promise.Catch([&](const std::exception_ptr& error) {
            cancelled = Platform::IsKind(error, Platform::ExceptionKind::Cancelled);
        });
        return cancelled;
    }
};

TEST_F(WindowResultTest, TheWindowSettlesItsResultOnceOnTheCallingThread) {
    const IPromise<bool> result = manager().Show<AskBool, bool>();
    EXPECT_PENDING(result);
    EXPECT_EQ(TakeJournal(), Strings{"AskBool.StartShowing"});
    Get<AskBool>().Resolve(true);
    EXPECT_EQ(ValueOf(result), true);
    EXPECT_TRUE(Get<AskBool>().Resolved());
    // The first answer stands: a second value, an error and the negative answer of the hide all
    // come too late and are dropped without an error in the log.
    Get<AskBool>().Resolve(false);
    Get<AskBool>().Reject(TestSupport::Error("late"));
    Get<AskBool>().Hide();
    Step(kAnimationFrames + 1);
    EXPECT_EQ(ValueOf(result), true);
    EXPECT_EQ(log().Count(Platform::LogType::Error), 0u);
}

TEST_F(WindowResultTest, ArgumentsAndResultAreSetInOrderBeforeTheShowAndTheWindowRejectsOrResolves) {
    const IPromise<std::string> name = manager().Show<AskText, std::string, std::string>("name?");
    // The argument already appears in the journal line, so it was set before the show began.
    EXPECT_EQ(TakeJournal(), Strings{"AskText.StartShowing(name?)"});
    Get<AskText>().Resolve("Ada");
    EXPECT_EQ(ValueOf(name), "Ada");

    Step(kAnimationFrames + 1);
    const IPromise<std::string> failed = manager().Show<AskText, std::string, std::string>("again?");
    Get<AskText>().Reject(TestSupport::Error("no"));
    EXPECT_REJECTED(failed);
    // The second request made its own promise, so its rejection leaves the first answer intact.
    EXPECT_EQ(ValueOf(name), "Ada");
}

TEST_F(WindowResultTest, ANewResultRequestReplacesThePromiseAndTheOldOneStaysPending) {
    const IPromise<bool> first = manager().Show<AskBool, bool>();
    const IPromise<bool> second = manager().Show<AskBool, bool>();
    EXPECT_NE(first.Id(), second.Id());
    // The window holds one promise at a time, the latest, so the answer below reaches only the
    // second caller.
    EXPECT_EQ(Get<AskBool>().Result().Id(), second.Id());
    Get<AskBool>().Resolve(true);
    Get<AskBool>().Hide();
    Step(2 * kAnimationFrames + 2);
    // Kept as designed: the replaced promise is never settled.
    EXPECT_PENDING(first);
    EXPECT_EQ(ValueOf(second), true);
}

// A result window closed without an answer gives the negative one: false, or a cancellation.
TEST_F(WindowResultTest, AResultWindowClosedWithoutAnAnswerSettlesNegatively) {
    // Four routes to the same hide; each is run once for a window with a yes-or-no answer and once
    // for one with a text answer.
    const std::vector<std::pair<const char*, std::function<void(Window&)>>> closings = {
        {"close button", [](Window& window) { ASSERT_TRUE(Platform::Testing::ClickOn(window.closeButton.get())); }},
        {"back key", [this](Window&) { headless().PressKey(Platform::KeyCode::Escape); }},
        {"hide all", [this](Window&) { manager().HideAll(); }},
        {"hide", [](Window& window) { window.Hide(); }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        const IPromise<bool> answer = manager().Show<AskBool, bool>();
        Step(kAnimationFrames + 1);
        close(Get<AskBool>());
        // Closing only starts the hide. The negative answer comes when the animation is over,
        // which leaves the window time to answer until then.
        EXPECT_PENDING(answer);
        Step(kAnimationFrames + 1);
        EXPECT_EQ(ValueOf(answer), false);
        EXPECT_FALSE(Get<AskBool>().IsShown());

        const IPromise<std::string> text = manager().Show<AskText, std::string, std::string>("?");
        Step(kAnimationFrames + 1);
        close(Get<AskText>());
        Step(kAnimationFrames + 1);
        // A text has no natural negative value, so the promise is cancelled instead.
        EXPECT_TRUE(Cancelled(text));
    }
}

class FullAsk : public RecordedWindow<WindowWithResult<bool>> {};

class CoveredResultTest : public WindowResultTest {
protected:
    // Adds one template to those of the base class, which the test below still needs for the
    // covering window.
    void RegisterTemplates() override {
        WindowResultTest::RegisterTemplates();
        Register<FullAsk>("FullAsk", {.fullScreen = true});
    }
};

// Covered by another full-screen window, it stays on the stack and is shown again when that one closes.
TEST_F(CoveredResultTest, AFullScreenResultWindowCoveredByAnotherKeepsItsResultPending) {
    const IPromise<bool> answer = manager().Show<FullAsk, bool>();
    manager().Show<FullB>();
    // Long enough for two animations one after the other. The stack is listed from the top, so the
    // covered window comes second.
    Step(2 * kAnimationFrames + 2);
    ASSERT_EQ(Stack(), (Strings{"FullB", "FullAsk"}));
    EXPECT_FALSE(Get<FullAsk>().IsShown());
    // Being covered also hides the window, but it is not a close, so no negative answer may be
    // given.
    EXPECT_PENDING(answer);

    manager().HideTopFullScreenWindow();
    Step(kAnimationFrames + 1);
    EXPECT_TRUE(Get<FullAsk>().IsShown());
    EXPECT_PENDING(answer);
    Get<FullAsk>().Resolve(true);
    EXPECT_EQ(ValueOf(answer), true);
}

TEST_F(WindowResultTest, AResultOfAClassWithoutInstanceIsSettledAtOnceWithTheNegativeAnswer) {
    const IPromise<bool> answer = manager().Show<UnknownBool, bool>();
    // No frame is stepped: the promise is settled before Show returns, so a caller does not wait
    // for a window that will not come.
    EXPECT_EQ(ValueOf(answer), false);
    // For a number there is no negative value to hand back, so the promise is rejected.
    const IPromise<int> number = manager().Show<Unknown, int>();
    EXPECT_REJECTED(number);
    EXPECT_EQ(log().Messages(Platform::LogType::Error),
              (Strings{"Error trying to get window of type UnknownBool. Not found! Put window prefab with script "
                       "UnknownBool attached to it inside Resources/WindowsTest",
                       "Error trying to get window of type Unknown. Not found! Put window prefab with script Unknown "
                       "attached to it inside Resources/WindowsTest"}));
}

TEST_F(WindowResultTest, SettlingBeforeAnyResultPromiseOnlyWarns) {
    Get<AskBool>().Resolve(true);
    Get<AskBool>().Reject(TestSupport::Error("no"));
    EXPECT_EQ(log().Messages(Platform::LogType::Warning),
              (Strings{"Cannot resolve window <b>AskBool</b>, it has no result promise",
                       "Cannot reject window <b>AskBool</b>, it has no result promise"}));
    // An empty promise tests false; the attempts above did not create one.
    EXPECT_FALSE(Get<AskBool>().Result());
    // A show without a result request keeps the window without a promise; hiding it settles nothing.
    manager().Show<AskBool>();
    Step(kAnimationFrames + 1);
    Get<AskBool>().Hide();
    Step(kAnimationFrames + 1);
    EXPECT_FALSE(Get<AskBool>().Result());
}

TEST_F(WindowResultTest, ArgumentsGivenToAShownWindowAreReadAtItsNextShowAndItsOwnShowKeepsItsResult) {
    manager().Show<ArgsPop, std::string>("first");
    EXPECT_EQ(TakeJournal(), Strings{"ArgsPop.StartShowing(first)"});
    // The window is already on its way in, so this stores the argument without a second start: the
    // journal gains only the Shown line.
    manager().Show<ArgsPop, std::string>("second");
    Step(kAnimationFrames + 1);
    EXPECT_EQ(Get<ArgsPop>().Arguments(), "second");
    EXPECT_EQ(TakeJournal(), Strings{"ArgsPop.Shown"});
    Get<ArgsPop>().Hide();
    Step(kAnimationFrames + 1);
    // Here the window is shown through its own method and not through the manager, and the new
    // argument is in place before the show starts.
    Get<ArgsPop>().Show("third");
    EXPECT_EQ(TakeJournal(), (Strings{"ArgsPop.StartHiding", "ArgsPop.Hidden", "ArgsPop.StartShowing(third)"}));
    Step(kAnimationFrames + 1);

    const IPromise<std::string> asked = manager().Show<AskText, std::string, std::string>("q1");
    Step(kAnimationFrames + 1);
    Get<AskText>().Hide();
    Step(kAnimationFrames + 1);
    const IPromise<std::string> kept = Get<AskText>().Result();
    EXPECT_REJECTED(kept);
    Get<AskText>().Show("q2");
    // Showing itself again creates no new promise: the window keeps the one already rejected by
    // the earlier hide, while the argument does change.
    EXPECT_EQ(Get<AskText>().Result().Id(), kept.Id());
    EXPECT_EQ(Get<AskText>().Arguments(), "q2");
    EXPECT_TRUE(Cancelled(asked));
}

// The hide of a show answers that show's result, never one asked for while it was under way or queued.
TEST_F(WindowResultTest, AResultAskedForWhileTheWindowHidesBelongsToItsNextShow) {
    // Two moments at which a new request can overlap an unfinished hide: during the hide
    // animation, and while the hide waits its turn.
    const std::vector<std::pair<const char*, std::function<void()>>> hides = {
        {"hiding", [this] { ASSERT_TRUE(Platform::Testing::ClickOn(Get<AskBool>().closeButton.get())); }},
        {"hide queued behind another show",
         [this] {
             // This show is requested first, so the hide below has to queue behind it.
             manager().Show<PopA>();
             Get<AskBool>().Hide();
         }},
    };
    for (const auto& [how, hide] : hides) {
        SCOPED_TRACE(how);
        const IPromise<bool> first = manager().Show<AskBool, bool>();
        Step(kAnimationFrames + 1);
        hide();
        // A single step leaves the hide unfinished when the second request arrives.
        Step();
        const IPromise<bool> second = manager().Show<AskBool, bool>();
        // Time for the pending animations to run out, ending with the window shown again for the
        // second request.
        Step(3 * kAnimationFrames);
        // The old hide answers the old promise only. If it took whichever promise the window holds
        // at its end, the second caller would be refused without having seen the window.
        EXPECT_EQ(ValueOf(first), false);
        EXPECT_PENDING(second);
        ASSERT_TRUE(Get<AskBool>().IsShown());
        Get<AskBool>().Resolve(true);
        EXPECT_EQ(ValueOf(second), true);
        // Clears the screen so that the next case starts with no window open.
        manager().HideAll();
        Step(kAnimationFrames + 1);
    }
}

}  // namespace
}  // namespace WindowsTesting
