// The wheel in the reward application over the embedded backend with the server's functions and the shipped
// configuration: a spin credits what the backend drew, once, and stops on a sector that shows it.

#include <gtest/gtest.h>

#include <cmath>

#include "core/services/IWindowsManager.h"
#include "rewards/lottery/LotteryEndToEndTest.h"
#include "rewards/sdk/Klembor.h"
#include "rewards/wheel/FortuneWheelReward.h"
#include "rewards/wheel/FortuneWheelWindow.h"

namespace KlemborSDK::Testing {
namespace {

class FortuneWheelEndToEndTest : public LotteryEndToEndTest {
protected:
    FortuneWheelWindow& Window() { return *App<>::Core()->WindowsManager()->GetWindow<FortuneWheelWindow>(); }
};

TEST_F(FortuneWheelEndToEndTest, ASpinCreditsTheWonAmountOnceAndStopsOnIt) {
    StartLotteries();
    Klembor::ShowFortuneWheel();
    Frames(12, 0.125f);
    FortuneWheelWindow& window = Window();
    EXPECT_EQ(window.zindelsText->text(), "50");
    EXPECT_EQ(window.limitText->text(), "0/3");

    window.spinButton->onClick().Invoke();
    for (int frame = 0; frame < 3000 && window.Spinning(); ++frame) Frame(1.0f / 30);
    ASSERT_FALSE(window.Spinning());

    const int won = Credits() - 50;
    EXPECT_TRUE(won == 100 || (won >= 5 && won <= 11)) << won;
    EXPECT_EQ(Balance(), 50 + won);
    EXPECT_EQ(window.zindelsText->text(), std::to_string(50 + won));
    EXPECT_EQ(window.limitText->text(), "1/3");
    // The sector under the pointer shows the prize.
    const FortuneWheelReward* under = nullptr;
    for (FortuneWheelReward* sector : window.rewardSet->GetActiveElements<FortuneWheelReward>()) {
        const float direction = std::remainder(window.Angle() + sector->transform()->localEulerAngles().z, 360.0f);
        if (std::abs(direction) < 360.0f / 16) under = sector;
    }
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->Value(), won);

    // Nothing more is paid by drawing the wheel again.
    window.Hide();
    Frames(12, 0.125f);
    Klembor::ShowFortuneWheel();
    Frames(12, 0.125f);
    EXPECT_EQ(Balance(), 50 + won);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

}  // namespace
}  // namespace KlemborSDK::Testing
