/*
 * Drives the message box through the windows manager and its real buttons, and checks its text,
 * its cancel button and the window stack. A box shown with a key alone has just OK, while a
 * callback given through OnOkay after the show turns it into a confirmation with a cancel button.
 * Shows and hides are animated and queued, so the tests call Settle() to let them end, and leave
 * it out where they want a request to arrive in the middle of one.
 */
#include "ui/stock/PopUpWindow.h"

#include "StockTestSupport.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/EnterTextWindow.h"

namespace StockTesting {
namespace {

using Platform::Testing::ClickOn;

class PopUpWindowTest : public StockTest {
protected:
    // Answers the box straight away, even when the show still waits in the queue, so a test can
    // chain OnOkay to it before a frame runs.
    PopUpWindow& ShowBox(const std::string& key) {
        return *dynamic_cast<PopUpWindow*>(windows().Show<PopUpWindow, std::string>(key));
    }
    PopUpWindow& box() { return Get<PopUpWindow>(); }
};

TEST_F(PopUpWindowTest, APlainMessageShowsTheKeysTextWithOnlyOkWhichClosesIt) {
    struct Case {
        std::string key;
        std::string shown;
    };
    // The first text is a key of the localization table; the second is no key and appears as it
    // is, without its outer spaces.
    for (const Case& c : {Case{"generic_error", "Something went wrong. Please try again later."},
                          Case{"  Saved on the server  ", "Saved on the server"}}) {
        SCOPED_TRACE(c.key);
        ShowBox(c.key);
        Settle();
        EXPECT_EQ(box().messageText->text(), c.shown);
        EXPECT_FALSE(Active(box().cancelButton));
        EXPECT_EQ(Stack(), Strings{"PopUpWindow"});

        // Taken before the click, so that it stands for the hide which the click starts.
        const IPromise<> hidden = box().HidePromise();
        EXPECT_TRUE(Click(box().okayButton));
        Settle();
        EXPECT_RESOLVED(hidden);
        EXPECT_TRUE(Stack().empty());
    }
}

TEST_F(PopUpWindowTest, AConfirmationRunsItsCallbackOnceOnOkAndNeverOnCancelAndTheNextShowIsPlain) {
    int confirmed = 0;
    ShowBox("#logout").OnOkay([&] { ++confirmed; });
    Settle();
    EXPECT_TRUE(Active(box().cancelButton));
    EXPECT_TRUE(Click(box().okayButton));
    // No frame has run since the first click, so the button is still there to be hit; the count of
    // 1 below shows that the second press is ignored.
    EXPECT_TRUE(Click(box().okayButton));
    Settle();
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(Stack().empty());

    ShowBox("#logout").OnOkay([&] { ++confirmed; });
    Settle();
    EXPECT_TRUE(Click(box().cancelButton));
    Settle();
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(Stack().empty());

    // Without OnOkay this show has to drop the callback of the cancelled one: OK leaves the count
    // at 1.
    ShowBox("#saved");
    Settle();
    EXPECT_FALSE(Active(box().cancelButton));
    EXPECT_TRUE(Click(box().okayButton));
    Settle();
    EXPECT_EQ(confirmed, 1);
}

// The show waits in the queue while another window's show animation runs, or while the box's own hide runs.
TEST_F(PopUpWindowTest, AShowThatWaitsBehindAnAnimationKeepsTheCallbackGivenAfterIt) {
    for (const bool behindItsOwnHide : {false, true}) {
        SCOPED_TRACE(behindItsOwnHide ? "behind its own hide" : "behind another window's show");
        if (behindItsOwnHide) {
            ShowBox("#saved");
            Settle();
            // Without Settle() here the hide is still running when the next show is asked for.
            Click(box().okayButton);
        } else {
            windows().Show<EnterTextWindow, EnterTextArgs, std::string>({"#enter_name", 12, 3, ""});
        }
        int confirmed = 0;
        ShowBox("#logout").OnOkay([&] { ++confirmed; });
        Settle();
        // Asserted, because the checks below would read a box that is not on top.
        ASSERT_EQ(Stack().front(), "PopUpWindow");
        EXPECT_EQ(box().messageText->text(), "Log out");
        EXPECT_TRUE(Active(box().cancelButton));
        EXPECT_TRUE(Click(box().okayButton));
        Settle();
        EXPECT_EQ(confirmed, 1);
        // In the first pass the text window still lies under the box; it must go before the second
        // pass starts.
        windows().HideAll();
        Settle();
    }
}

TEST_F(PopUpWindowTest, AShowAskedForWhileTheBoxIsUpKeepsItsTextAndArmsIt) {
    ShowBox("#saved");
    Settle();
    int confirmed = 0;
    // The second request does not replace the text on screen, but its callback still turns the box
    // into a confirmation.
    ShowBox("#logout").OnOkay([&] { ++confirmed; });
    Step();
    EXPECT_EQ(box().messageText->text(), "Saved");
    EXPECT_TRUE(Active(box().cancelButton));
    EXPECT_TRUE(Click(box().okayButton));
    Settle();
    EXPECT_EQ(confirmed, 1);
}

TEST_F(PopUpWindowTest, TheBackKeyLeavesTheBoxUp) {
    ShowBox("#saved");
    Settle();
    headless().PressKey(Platform::KeyCode::Escape);
    Settle();
    EXPECT_EQ(Stack(), Strings{"PopUpWindow"});
}

}  // namespace
}  // namespace StockTesting
