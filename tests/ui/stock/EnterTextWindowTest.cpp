/*
 * Checks a window that asks for a text and returns it through a promise. Open shows it and lets it
 * settle, Type sends characters through the event system as a user would, and the tests then
 * confirm or close. A confirmed text resolves the promise, closing cancels it, and a text that is
 * too short leaves it pending under a message. Lengths count UTF-16 units, so the emoji used here
 * count as two each.
 */
#include "ui/stock/EnterTextWindow.h"

#include "StockTestSupport.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/PopUpMessage.h"

namespace StockTesting {
namespace {

using Platform::Testing::ClickOn;

class EnterTextWindowTest : public StockTest {
protected:
    // The values go in by position: title key, upper limit, the minimum of 3 and the starting
    // text.
    static EnterTextArgs Args(std::string original = {}, int limit = 12) { return {"#enter_name", limit, 3, original}; }
    IPromise<std::string> Open(EnterTextArgs args) {
        const IPromise<std::string> result = windows().Show<EnterTextWindow, EnterTextArgs, std::string>(args);
        Settle();
        return result;
    }
    EnterTextWindow& window() { return Get<EnterTextWindow>(); }
    // Typed into the focused field.
    void Type(const std::string& text) {
        // SendText names no target, so the click has to come first to give the field the focus.
        Click(window().textField);
        Platform::EventSystem::SendText(text);
    }
};

TEST_F(EnterTextWindowTest, StartsWithTheLocalizedTitleAndTheOriginalTextWithinTheLimit) {
    Open(Args("Player"));
    EXPECT_EQ(window().title->text(), "Enter your name");
    EXPECT_EQ(window().textField->text(), "Player");
    EXPECT_EQ(window().textField->characterLimit(), 12);
    windows().HideAll();
    Settle();

    Open(Args("Player", 4));
    // The limit cuts the starting text as well as typed input: with 4, the six letters of "Player"
    // become "Play".
    EXPECT_EQ(window().textField->text(), "Play");
}

TEST_F(EnterTextWindowTest, TheFieldTakesAtMostTheLimitInUtf16Units) {
    Open(Args());
    Type("abcdefghijklmnop");
    EXPECT_EQ(window().textField->text(), "abcdefghijkl");

    window().textField->SetText("");
    // Each of these takes two units.
    Type("😀😀😀😀😀😀😀");
    // Seven emoji make 14 units, and the limit of 12 leaves six whole ones.
    EXPECT_EQ(window().textField->text(), "😀😀😀😀😀😀");
}

TEST_F(EnterTextWindowTest, ConfirmsTextsOfAtLeastTheMinimumAsTypedAndTooShortOnesBringAMessage) {
    struct Case {
        std::string typed;
        bool accepted;
    };
    // The minimum is 3 units. An emoji with a letter is 2 + 1 = 3 and passes, while the emoji
    // alone is 2 and fails. Spaces count and are not trimmed: two of them are too short, but a
    // letter between two spaces passes and comes back with both.
    for (const Case& c : {Case{"abc", true}, Case{"ab", false}, Case{"😀a", true}, Case{"😀", false}, Case{"  ", false},
                          Case{" a ", true}}) {
        SCOPED_TRACE(c.typed);
        const IPromise<std::string> result = Open(Args());
        window().textField->SetText("");
        Type(c.typed);
        std::string confirmed;
        result.Done([&](const std::string& text) { confirmed = text; });
        EXPECT_TRUE(Click(window().confirmButton));
        Step();
        if (c.accepted) {
            EXPECT_EQ(confirmed, c.typed);
            Settle();
            EXPECT_TRUE(Stack().empty());
        } else {
            // A refused text neither resolves nor rejects the promise, and the window stays in the
            // stack, so the user can correct the text and confirm again.
            EXPECT_PENDING(result);
            EXPECT_EQ(Stack(), (Strings{"PopUpMessage", "EnterTextWindow"}));
            EXPECT_EQ(Get<PopUpMessage>().messageText->text(), "Too short");
            // Closes the message and the window so that neither carries over into the next case.
            windows().HideAll();
            Settle();
        }
    }
}

TEST_F(EnterTextWindowTest, ClosingByTheCloseButtonOrTheBackKeyCancelsTheResult) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        const IPromise<std::string> result = Open(Args("Player"));
        if (backKey) {
            headless().PressKey(Platform::KeyCode::Escape);
        } else {
            EXPECT_TRUE(Click(window().closeButton));
        }
        Settle();
        EXPECT_TRUE(Stack().empty());
        std::exception_ptr error;
        // Attached after the window has closed, so the promise has to pass its failure on to a
        // late listener.
        result.Catch([&](const std::exception_ptr& e) { error = e; });
        EXPECT_TRUE(Platform::IsKind(error, Platform::ExceptionKind::Cancelled));
    }
}

TEST_F(EnterTextWindowTest, TheTooShortMessageGoesAfterOneSecondOfRealTimeAlsoWhileTheGameIsStopped) {
    Open(Args());
    Platform::Time::SetTimeScale(0);
    window().textField->SetText("a");
    Click(window().confirmButton);
    // Two frames make a quarter of a second in this fixture, so one second is eight. After seven
    // the message must still be up; after ten it is gone, the two extra frames being the timer's
    // start and the queued hide.
    Step(7);
    EXPECT_EQ(Stack(), (Strings{"PopUpMessage", "EnterTextWindow"}));
    // The wait starts with the timer's next frame, and the hide is queued for the frame after the wait.
    Step(3);
    EXPECT_EQ(Stack(), Strings{"EnterTextWindow"});
    Settle();
    EXPECT_FALSE(Get<PopUpMessage>().IsShown());
}

}  // namespace
}  // namespace StockTesting
