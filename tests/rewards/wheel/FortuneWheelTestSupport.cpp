/*
 * Builds the wheel tests' bench: scripted backend answers as JSON text, a boot that waits until
 * they are in place, and readers of the window's state. The helpers share the script and the
 * window that the windows manager hands out, so Start must run before Open, and Click needs an
 * enrolment answer scripted first when answers are delivered inline. RunSpin and TraceSpin then
 * drive the frames that Click's spin needs.
 */
#include "FortuneWheelTestSupport.h"

#include <cmath>

#include "core/services/IWindowsManager.h"
#include "rewards/sdk/Klembor.h"
#include "ui/windows/Window.h"

namespace KlemborSDK::Testing {

std::string WheelState(int attemptsMade, std::int64_t unlockTimestamp) {
    return R"({"instantLotteries": [{"id": "fortune_wheel", "attemptsMade": )" + std::to_string(attemptsMade) +
           R"(, "unlockTimestamp": )" + std::to_string(unlockTimestamp) + "}]}";
}

// The answer carries no lottery state, so the attempts label stays where it was after a spin paid
// by it.
std::string Won(int amount, int balance) {
    return R"({"code": 200, "reward": )" + std::to_string(amount) + R"(, "wallet": {"rubyCredits": )" +
           std::to_string(balance) + "}}";
}

void FortuneWheelTest::Start(const std::string& lotteries, const std::string& config) {
    // The boot is held while the configuration and both answers are put in place. The answers are
    // consumed in order, the lotteries before the raffle.
    const IPromise<> init = InitHeld();
    if (!config.empty()) CloudConfig().documents["LotteryConfig"] = config;
    Script().Answer(lotteries).Answer(R"({"now": )" + std::to_string(kNow) + R"(, "nextRaffleTimestamp": 90000})");
    ReleaseBoot();
    ASSERT_EQ(Settle(init), "resolved");
}

void FortuneWheelTest::Open() {
    Klembor::ShowFortuneWheel();
    Frames(12, 0.125f);
}

void FortuneWheelTest::Click() { Window().spinButton->onClick().Invoke(); }

int FortuneWheelTest::RunSpin() {
    for (int frames = 1; frames <= 60 * 60; ++frames) {
        // The frame runs before the check, so the count includes the frame that ended the spin and
        // a finished spin is never reported as 0.
        Frame(frameTime);
        if (!Window().Spinning()) return frames;
    }
    return 0;
}

std::vector<float> FortuneWheelTest::TraceSpin() {
    std::vector<float> angles;
    while (Window().Spinning() && angles.size() < 60 * 60) {
        Frame(frameTime);
        // The last angle recorded is the resting one, since the loop tests the spin before each
        // frame and not after it.
        angles.push_back(Window().Angle());
    }
    return angles;
}

FortuneWheelWindow& FortuneWheelTest::Window() {
    return *App<>::Core()->WindowsManager()->GetWindow<FortuneWheelWindow>();
}

std::vector<FortuneWheelReward*> FortuneWheelTest::Sectors() {
    return Window().rewardSet->GetActiveElements<FortuneWheelReward>();
}

std::vector<int> FortuneWheelTest::Amounts() {
    std::vector<int> amounts;
    for (FortuneWheelReward* sector : Sectors()) amounts.push_back(sector->Value());
    return amounts;
}

float FortuneWheelTest::Pointing(int sector) {
    const float placed = Sectors()[static_cast<std::size_t>(sector)]->transform()->localEulerAngles().z;
    // fmod keeps a sum of 372 at 12, and the two corrections turn 200 into -160 and leave 180 as
    // it is.
    float direction = std::fmod(Window().Angle() + placed, 360.0f);
    if (direction > 180) direction -= 360;
    if (direction <= -180) direction += 360;
    return direction;
}

Strings FortuneWheelTest::Stack() {
    Strings names;
    for (IWindow* window : App<>::Core()->WindowsManager()->GetWindowStack())
        names.push_back(dynamic_cast<OrvaneFramework::Window*>(window)->ClassName());
    return names;
}

int FortuneWheelTest::Enrolments() {
    int count = 0;
    for (const auto& call : Script().calls) count += call.method == "EnrollInstantLottery";
    return count;
}

}  // namespace KlemborSDK::Testing
