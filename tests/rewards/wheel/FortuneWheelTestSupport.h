#pragma once

// The fortune wheel's bench: the lotteries' bench (rewards/lottery/LotteryTest.h) with the wheel's configuration,
// the window made by the reward application's windows manager, and helpers that open it and run a spin frame by
// frame. Frames are 1/30 s of real time unless a test says otherwise; the wheel moves by the fixed step.
//
//     Start();                                    // the wheel available, 1 of 3 spins used
//     Open();
//     Click();                                    // the adverts answer at once
//     Script().Answer(Won(6));                    // the enrolment pays 6
//     RunSpin();

#include <string>
#include <vector>

#include "core/modules/ICloudScriptManager.h"
#include "rewards/lottery/LotteryTest.h"
#include "rewards/wheel/FortuneWheelReward.h"
#include "rewards/wheel/FortuneWheelWindow.h"

namespace KlemborSDK::Testing {

using Code = OrvaneFramework::CloudScriptResponseCode;
using KlemborTesting::Strings;

// The wheel lottery: 3 attempts, the prize 100 and the consolatory range 5 to 7.
inline constexpr const char* kWheelConfig = R"({"instantLotteries": [{"id": "fortune_wheel", "maximumAttempts": 3,
    "cooldownMinutes": 240, "possibleRewards": [{"amount": 100, "chance": 5}], "giveConsolatoryPrize": true,
    "minConsolatoryPrize": 5, "maxConsolatoryPrize": 7}]})";
// The backend's clock in the raffle's answer.
inline constexpr std::int64_t kNow = 1000;

// The lotteries' answer with the wheel's attempts made and its unlock time.
std::string WheelState(int attemptsMade, std::int64_t unlockTimestamp = 0);
// An enrolment's answer that pays the amount and reports the balance.
std::string Won(int amount, int balance = 0);

class FortuneWheelTest : public LotteryTest {
protected:
    // Boots with the wheel's configuration (none with an empty text) and the lotteries' answer; the lotteries are up.
    void Start(const std::string& lotteries = WheelState(1), const std::string& config = kWheelConfig);
    // Shows the window and lets it draw.
    void Open();
    // The spin button's click.
    void Click();
    // Frames until the spin is over; how many (0 when it does not end within a minute of turning).
    int RunSpin();
    // The wheel's angle after each frame until the spin is over.
    std::vector<float> TraceSpin();

    FortuneWheelWindow& Window();
    std::vector<FortuneWheelReward*> Sectors();
    std::vector<int> Amounts();
    // The direction of the sector's centre, degrees from the pointer in (-180, 180].
    float Pointing(int sector);
    // The class names of the shown windows, top first.
    Strings Stack();
    int Enrolments();

    float frameTime = 1.0f / 30;
};

}  // namespace KlemborSDK::Testing
