/*
 * Checks two windows that work with promises: a dialog that answers yes or cancel through one, and
 * a process window that stays up while one is pending. The dialog tests prepare a question, show
 * it, click a button and read the answer back. The process tests keep the promise they open the
 * window with and settle it to drive the window. Showing and hiding take several frames, so the
 * tests settle before they look at the outcome.
 */
#include <cmath>
#include <optional>

#include "StockTestSupport.h"
#include "platform/base/Exception.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/DialogWindow.h"
#include "ui/stock/ProcessWindow.h"

namespace StockTesting {
namespace {

class DialogWindowTest : public StockTest {
protected:
    DialogWindow& dialog() { return Get<DialogWindow>(); }
    // Reads the answer without waiting, so it stays empty unless Done calls back at once. Use it
    // only on a settled promise: the callback refers to a local that is gone after the return.
    static std::optional<bool> ValueOf(const IPromise<bool>& answer) {
        std::optional<bool> value;
        answer.Done([&](bool yes) { value = yes; });
        return value;
    }
};

TEST_F(DialogWindowTest, ShowDialogPreparesTheTextsAndTheButtonsAnswerAndClose) {
    // The second round asks again after the first was answered and closed, so it must get a fresh
    // answer: false, not the earlier true.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "cancel");
        const IPromise<bool> answer = dialog().ShowDialog("#logout", "#yes", "#cancel");
        EXPECT_FALSE(dialog().IsShown());
        dialog().Show();
        Settle();
        EXPECT_EQ(dialog().messageText->text(), "Log out");
        EXPECT_EQ(dialog().yesText->text(), "Yes");
        EXPECT_EQ(dialog().cancelText->text(), "Cancel");
        EXPECT_TRUE(Click(yes ? dialog().yesButton : dialog().cancelButton));
        Settle();
        // An empty optional equals neither true nor false, so this also fails when no answer came.
        EXPECT_EQ(ValueOf(answer), yes);
        EXPECT_FALSE(dialog().IsShown());
    }
}

TEST_F(DialogWindowTest, AButtonWithoutAPendingDialogOnlyClosesAndTheBackKeyLeavesItUp) {
    dialog().Show();
    Settle();
    headless().PressKey(Platform::KeyCode::Escape);
    Settle();
    EXPECT_TRUE(dialog().IsShown());
    EXPECT_TRUE(Click(dialog().yesButton));
    Settle();
    EXPECT_FALSE(dialog().IsShown());
}

class ProcessWindowTest : public StockTest {
protected:
    ProcessWindow& window() { return Get<ProcessWindow>(); }
    void Open(const IPromise<>& promise) { windows().Show<ProcessWindow, IPromise<>>(promise); }
};

TEST_F(ProcessWindowTest, WhilePendingItTurnsItsIconAndOffersNoCloseButton) {
    const auto work = Promise<>::Create();
    Open(work);
    Settle();
    EXPECT_TRUE(Active(window().processPanel));
    EXPECT_FALSE(Active(window().errorPanel));
    EXPECT_FALSE(Active(window().closeButton));
    // A quarter turn in a quarter of a second.
    const float before = window().progressIcon->localEulerAngles().z;
    Step(2);
    // Adding 360 before the remainder handles a turn past zero: from 300 to 30 the difference is
    // -270, and -270 + 360 = 90.
    EXPECT_NEAR(std::fmod(window().progressIcon->localEulerAngles().z - before + 360, 360.0f), 90, 0.5f);
    work.Resolve();
    Settle();
    EXPECT_FALSE(window().IsShown());
}

TEST_F(ProcessWindowTest, ARejectedPromiseShowsTheErrorAndTheCloseButton) {
    const auto work = Promise<>::Create();
    Open(work);
    Settle();
    work.Reject(TestSupport::Error("timed out"));
    // No frame is stepped after Reject, so the panels have to swap within that call.
    EXPECT_TRUE(Active(window().errorPanel));
    EXPECT_FALSE(Active(window().processPanel));
    // Reads the icon's own flag, so a hidden parent is not enough to pass.
    EXPECT_FALSE(window().progressIcon->gameObject()->activeSelf());
    ASSERT_TRUE(Active(window().closeButton));
    EXPECT_TRUE(Click(window().closeButton));
    Settle();
    EXPECT_FALSE(window().IsShown());

    // The next show starts pending again.
    Open(Promise<>::Create());
    Settle();
    EXPECT_TRUE(Active(window().processPanel));
    EXPECT_FALSE(Active(window().errorPanel));
    EXPECT_FALSE(Active(window().closeButton));
}

TEST_F(ProcessWindowTest, AnAlreadyResolvedPromiseClosesItOnceTheShowAnimationHasEnded) {
    Open(Promise<>::Resolved());
    EXPECT_TRUE(window().IsShown());
    // The promise was resolved before the window opened, yet three frames later it is still up;
    // closing waits until the show has finished.
    Step(3);
    EXPECT_TRUE(window().IsShown());
    Settle();
    EXPECT_FALSE(window().IsShown());
}

}  // namespace
}  // namespace StockTesting
