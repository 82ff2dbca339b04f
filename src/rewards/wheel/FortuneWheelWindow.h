#pragma once

// The fortune wheel: a window with a wheel of prize sectors that the player spins after watching a rewarded
// advert. Each spin enrols in the instant lottery "fortune_wheel"; the backend decides the prize and the wheel
// brakes onto a sector that shows it. The window also shows the player's credits, the attempts used and, while the
// lottery cools down, the time left in place of the spin button.
//
//     windows->Show<FortuneWheelWindow>();
//
// A spin: the rewarded advert, then the interstitial whatever the rewarded outcome; only once the interstitial has
// settled and only when the rewarded advert paid does the wheel turn, and the enrolment is sent while it turns. The
// wheel speeds up over one turn, cruises for 1 to 3 seconds and until the enrolment has answered, then is aimed and
// brakes over just under one turn, so that the prize's sector stops under the pointer at the set's zero
// orientation. The motion advances by the engine's fixed step once per frame, whatever the frame's length. A failed
// enrolment hides the window and shows the "generic_error" message.
//
// When the application pauses while the wheel cools down for more than a minute, a reminder is scheduled for the
// moment it is available again.

#include <optional>
#include <string_view>
#include <vector>

#include "core/app/AppSubscription.h"
#include "core/modules/IWalletManager.h"
#include "platform/base/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "promises/Promise.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/Window.h"

namespace KlemborSDK {

class FortuneWheelReward;

class FortuneWheelWindow : public OrvaneFramework::Window {
public:
    static constexpr std::string_view LOTTERY_ID = "fortune_wheel";

    // Shown while the lotteries load; shown once the wheel is drawn.
    Platform::ObjectPtr<Platform::GameObject> loadingState;
    Platform::ObjectPtr<Platform::GameObject> readyState;
    // The sectors (FortuneWheelReward); the rotation of its transform about the view axis is the wheel's.
    Platform::ObjectPtr<OrvaneFramework::ElementSet> rewardSet;
    int rewardsAmount = 8;
    // Degrees per second.
    float maxSpinSpeed = 720;
    // Degrees per second per second, for speeding up and for braking.
    float spinAcceleration = 25;
    Platform::ObjectPtr<Platform::Text> zindelsText;
    Platform::ObjectPtr<Platform::Text> limitText;
    Platform::ObjectPtr<Platform::Text> cooldownText;
    Platform::ObjectPtr<Platform::Button> spinButton;

    FortuneWheelWindow() = default;
    // Copies the editor data; the copy's wheel stands at 0 and has no spin, wallet or subscription.
    FortuneWheelWindow(const FortuneWheelWindow& other);

    void OnSpinClick();
    void OnPause();
    void Draw();
    // The sector amounts of a new drawing, shuffled: the lottery's first prize, then its consolatory range over and
    // over; none, with an error line, without the lottery's configuration.
    const std::vector<int>& GetRewards();
    void UpdateTexts();
    void UpdateZindels();

    // Degrees, kept between showings.
    float Angle() const { return angle; }
    // Whether a spin is under way, from the click to the end of the braking.
    bool Spinning() const { return spinning; }

protected:
    void OnAppInitialized() override;
    void OnStartShowing() override;
    void Update() override;

private:
    Platform::Routine SpinRoutine();
    // The end of a spin that turned: the victory, the labels, the buttons back.
    void FinishSpin(FortuneWheelReward* rewardElement);
    void OnAdvertsOver(bool rewarded);
    void OnEnrolled(const LotteryResult& result);

    float angle = 0;
    // The amount won by the running spin, and whether its enrolment has answered: a Success may pay 0.
    int reward = 0;
    bool answered = false;
    bool spinning = false;
    std::optional<Platform::TimeSpan> updatedCooldown;
    OrvaneFramework::IWalletManager* wallet = nullptr;
    std::vector<int> numbersBuffer;
    // The showing's wait for the lotteries: one at a time, however often the window opens meanwhile.
    OrvaneFramework::IPromise<> lotteriesReady_;
    OrvaneFramework::AppSubscription paused_;
};

}  // namespace KlemborSDK
