/*
 * Checks the label and the tap of the button that leads to the wheel, on the same bench as the
 * window's tests. MakeButton builds the entry under a bare screen, before or after Start depending
 * on whether the wait for the lotteries is under test. Countdown then samples the label frame by
 * frame, and the last test passes from the button to the window and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "FortuneWheelTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "rewards/wheel/ShowFortuneWheelButton.h"

namespace KlemborSDK::Testing {
namespace {

class ShowFortuneWheelButtonTest : public FortuneWheelTest {
protected:
    // The entry as the game's screen has it.
    ShowFortuneWheelButton* MakeButton() {
        auto* screen = Platform::GameObject::Create("Screen")->AddComponent<Platform::RectTransform>();
        return MakeFortuneWheelEntry(screen, 120)->GetComponent<ShowFortuneWheelButton>();
    }
    std::string Label(ShowFortuneWheelButton* button) { return button->cooldownText->text(); }
    // The label's texts over the real seconds, frames of 0.25 s, each change once.
    Strings Countdown(ShowFortuneWheelButton* button, float seconds) {
        // The list starts with the text shown before the first frame, so a label set on creation
        // is checked too.
        Strings shown{Label(button)};
        for (float t = 0; t < seconds; t += 0.25f) {
            Frame(0.25f);
            if (Label(button) != shown.back()) shown.push_back(Label(button));
        }
        return shown;
    }
};

TEST_F(ShowFortuneWheelButtonTest, TheLabelWaitsForTheLotteriesAndStaysEmptyWhileTheWheelIsAvailable) {
    ShowFortuneWheelButton* button = MakeButton();
    // The button exists before the lotteries are started, so it has to pick them up later without
    // being made again.
    EXPECT_EQ(Label(button), "...");
    Start(WheelState(1));
    Frames(2);
    EXPECT_EQ(Label(button), "");
}

TEST_F(ShowFortuneWheelButtonTest, TheLabelCountsTheCooldownDownAndEndsEmpty) {
    Start(WheelState(3, kNow + 3));
    ShowFortuneWheelButton* button = MakeButton();
    // The last text is empty where the window's own label ends at 00:00, and the 5 s run 2 s past
    // the unlock to show that nothing follows.
    EXPECT_EQ(Countdown(button, 5), (Strings{"00:03", "00:02", "00:01", ""}));
}

TEST_F(ShowFortuneWheelButtonTest, ATapShowsTheWheelAndItsHidingStartsTheCountdownAgain) {
    Start(WheelState(1));
    ShowFortuneWheelButton* button = MakeButton();
    Frames(2);
    Platform::PointerEventData click;
    button->OnPointerClick(click);
    Frames(12, 0.125f);
    ASSERT_TRUE(Window().IsShown());

    // The last spin starts the cooldown.
    Script().Answer(R"({"code": 200, "reward": 5, "state": {"id": "fortune_wheel", "attemptsMade": 3,
                        "unlockTimestamp": 1100}})");
    // The state in the answer replaces the attempts and sets the unlock 100 s after the backend's
    // clock.
    Click();
    ASSERT_GT(RunSpin(), 0);
    // The cooldown is already running, but the label stays empty until the window hides.
    EXPECT_EQ(Label(button), "");
    Window().Hide();
    Frames(12, 0.125f);
    // The spin takes about 20 s and the windows a few more, so roughly 76 of the 100 s are left;
    // checking the minute alone allows for the random cruise.
    EXPECT_EQ(Label(button).substr(0, 3), "01:");
}

}  // namespace
}  // namespace KlemborSDK::Testing
