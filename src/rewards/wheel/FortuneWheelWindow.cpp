/*
 * Runs the fortune wheel: it waits for the lotteries, lays out the prizes, and turns a tap into
 * adverts, an enrolment and an animated spin. A spin has two strands after the adverts, the
 * enrolment and SpinRoutine, which meet in answered and reward: the wheel keeps turning until the
 * answer is there and then brakes towards that prize. The routine only changes angle; Update
 * applies it to the wheel. Callbacks that may arrive after the window is gone hold an ObjectPtr
 * and test it.
 */
#include "rewards/wheel/FortuneWheelWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/app/App.h"
#include "core/app/ExtentionMethods.h"
#include "core/app/IBoot.h"
#include "core/modules/IAdsManager.h"
#include "core/modules/INotificationsManager.h"
#include "core/services/ITimer.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Format.h"
#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/sdk/KlemborApp.h"
#include "rewards/wheel/FortuneWheelReward.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/widgets/UIExtentions.h"

namespace KlemborSDK {

using namespace OrvaneFramework;
using Platform::ObjectPtr;
using Platform::TimeSpan;

namespace {

ITimer* Timer() {
    IApp* core = App<>::Core();
    return core ? core->Timer() : nullptr;
}

// The lotteries belong to the reward application: a window made by another application's manager (a test's) does
// not boot a second one to start them.
void StartLotteries() {
    if (dynamic_cast<KlemborApp*>(App<>::Core())) Lottery::Init();
}

// Gives null both when there is no application and when it has no such module, so callers need a
// single test.
template <class T>
T* Find() {
    IApp* core = App<>::Core();
    return core ? core->GetModule<T>() : nullptr;
}

// The angle of the sector's centre on the wheel: a half step from the zero orientation, then a step each.
float SectorAngle(int index, int sectors) {
    // The step is in whole degrees: 8 sectors give 45, with centres at 22, 67, 112 and so on. The
    // count must be positive, which Draw checks before calling.
    const int step = 360 / sectors;
    return static_cast<float>(step / 2 + index * step);
}

void TurnAboutViewAxis(Platform::Transform* transform, float degrees) {
    transform->SetLocalRotation(Platform::Quaternion::Euler(0, 0, degrees));
}

}  // namespace

// Copies the references to the template's parts and the tuning values. Members that are not
// listed, such as those describing a running spin, start from their defaults in the copy, so a new
// template field has to be added here or the shown window will lack it.
FortuneWheelWindow::FortuneWheelWindow(const FortuneWheelWindow& other)
    : Window(other),
      loadingState(other.loadingState),
      readyState(other.readyState),
      rewardSet(other.rewardSet),
      rewardsAmount(other.rewardsAmount),
      maxSpinSpeed(other.maxSpinSpeed),
      spinAcceleration(other.spinAcceleration),
      zindelsText(other.zindelsText),
      limitText(other.limitText),
      cooldownText(other.cooldownText),
      spinButton(other.spinButton) {}

void FortuneWheelWindow::OnAppInitialized() {
    Window::OnAppInitialized();
    if (spinButton) spinButton->onClick().AddListener(this, &FortuneWheelWindow::OnSpinClick);
    wallet = Find<IWalletManager>();
    StartLotteries();
    if (IApp* core = App<>::Core(); core && core->Boot()) {
        // The handler captures the window bare; the subscription is kept in a member so that it
        // does not outlive the window.
        paused_ = AppSubscription(*core->Boot(), core->Boot()->OnPaused(), std::function<void()>([this] { OnPause(); }));
    }
}

void FortuneWheelWindow::OnStartShowing() {
    Window::OnStartShowing();
    if (!Lottery::Initialized()) {
        if (loadingState) loadingState->SetActive(true);
        if (readyState) readyState->SetActive(false);
        // A start that failed is begun again; one under way is joined.
        StartLotteries();
    }
    ITimer* timer = Timer();
    // Without a timer there is no wait and so no drawing.
    if (!timer) return;
    // A showing while the lotteries are still loading draws with the wait already under way.
    if (lotteriesReady_ && lotteriesReady_.CurrentState() == PromiseState::Pending) return;
    lotteriesReady_ = timer->WaitUntil(&Lottery::Initialized);
    lotteriesReady_.Done([self = ObjectPtr<FortuneWheelWindow>(this)] {
        if (self) self->Draw();
    });
}

void FortuneWheelWindow::Draw() {
    UpdateZindels();
    if (loadingState) loadingState->SetActive(false);
    if (readyState) readyState->SetActive(true);
    if (!rewardSet) return;
    // The set is filled first, because the loop below turns the sectors that this call has made
    // active.
    rewardSet->SetUp<FortuneWheelReward>(GetRewards());
    TurnAboutViewAxis(rewardSet->transform(), 0);
    if (spinButton) spinButton->SetInteractable(true);
    SetCloseButtonActive(true);
    spinning = false;
    if (rewardsAmount > 0) {
        int index = 0;
        for (FortuneWheelReward* sector : rewardSet->GetActiveElements<FortuneWheelReward>()) {
            if (sector) TurnAboutViewAxis(sector->transform(), SectorAngle(index, rewardsAmount));
            ++index;
        }
    }
    UpdateTexts();
}

// Returns the member buffer by reference, so the result holds only until the next call clears it.
// With 8 sectors, a first possible reward of 100 and consolatory bounds of 1 and 3, it holds 100,
// 1, 2, 3, 1, 2, 3, 1 before shuffling. Without a configuration or with no sectors it is empty.
const std::vector<int>& FortuneWheelWindow::GetRewards() {
    numbersBuffer.clear();
    const InstantLotteryConfig* config =
        Lottery::Initialized() ? Lottery::Instant().GetConfig(LOTTERY_ID) : nullptr;
    if (!config) {
        Platform::Debug::LogError("Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!");
        return numbersBuffer;
    }
    // A negative count is raised to 0 before the cast; as an unsigned number it would be huge and
    // the filling loop would practically never end.
    const auto count = static_cast<std::size_t>(std::max(rewardsAmount, 0));
    if (count == 0) return numbersBuffer;
    if (config->possibleRewards.empty()) {
        Platform::Debug::LogWarning("The lottery " + std::string(LOTTERY_ID) +
                                    " has no possible rewards: the wheel shows only its consolatory prizes");
    } else {
        numbersBuffer.push_back(config->possibleRewards.front().amount);
    }
    // Bounds the wrong way round show the lower one on every remaining sector.
    const std::int64_t low = config->minConsolatoryPrize;
    const std::int64_t high = std::max<std::int64_t>(low, config->maxConsolatoryPrize);
    for (std::int64_t amount = low; numbersBuffer.size() < count; amount = amount < high ? amount + 1 : low) {
        numbersBuffer.push_back(static_cast<int>(amount));
    }
    // Prizes land on different sectors at each drawing, which is why SpinRoutine looks for the
    // sector by its value and not by an index.
    ExtentionMethods::Shuffle(numbersBuffer);
    return numbersBuffer;
}

void FortuneWheelWindow::UpdateTexts() {
    if (!Lottery::Initialized()) return;
    InstantLotteryHandler& lotteries = Lottery::Instant();
    const bool onCooldown = lotteries.IsOnCooldown(LOTTERY_ID);
    const TimeSpan cooldown = lotteries.GetLotteryCooldown(LOTTERY_ID);
    if (cooldownText) {
        cooldownText->gameObject()->SetActive(onCooldown);
        cooldownText->SetText(UIExtentions::ToTimerString(cooldown));
    }
    // Remembers the cooldown on display for Update to compare with. Zero stands for no cooldown,
    // and subtracting a running one from it gives a negative span, so Update then leaves the texts
    // alone.
    updatedCooldown = onCooldown ? cooldown : TimeSpan();
    if (spinButton) spinButton->gameObject()->SetActive(!onCooldown);
    if (limitText) {
        const InstantLotteryConfig* config = lotteries.GetConfig(LOTTERY_ID);
        const int maximum = config ? config->maximumAttempts : 0;
        // Without the configuration the attempts left are 0 with an error line that drawing has written already.
        const int left = config ? lotteries.GetLotteryAttemptsLeft(LOTTERY_ID) : 0;
        // Shows attempts used, not left: with a maximum of 5 and 3 left it reads "2/5".
        limitText->SetText(Platform::Format("{0}/{1}", maximum - left, maximum));
    }
}

void FortuneWheelWindow::UpdateZindels() {
    if (zindelsText && wallet) zindelsText->SetText(std::to_string(wallet->Credits().Value()));
}

void FortuneWheelWindow::Update() {
    if (rewardSet) TurnAboutViewAxis(rewardSet->transform(), angle);
    if (!updatedCooldown || !Lottery::Initialized()) return;
    const TimeSpan current = Lottery::Instant().GetLotteryCooldown(LOTTERY_ID);
    // Redraws only after a full second has gone: with 90 s on display, 89.4 s changes nothing and
    // 88.9 s does. This avoids rebuilding the texts on each frame.
    if (*updatedCooldown - current >= TimeSpan::FromSeconds(1)) {
        UpdateTexts();
        updatedCooldown = current;
    }
}

void FortuneWheelWindow::OnSpinClick() {
    // Disabled at once, so that a second tap cannot start another spin while the adverts are
    // running.
    if (spinButton) spinButton->SetInteractable(false);
    // The previous spin's answer is cleared before anything is started; a stale answered would let
    // the wheel brake for the old prize.
    reward = 0;
    answered = false;
    spinning = true;
    auto* ads = Find<IAdsManager>();
    if (!ads) {
        Platform::Debug::LogError("The fortune wheel cannot spin: there is no advert module");
        OnAdvertsOver(false);
        return;
    }
    const ObjectPtr<FortuneWheelWindow> self(this);
    // Shared by success and failure of the rewarded advert, a failure counting as not rewarded.
    // The interstitial's own outcome does not matter (Always); only the rewarded result decides
    // whether there is a spin.
    const auto afterRewarded = [self](bool rewarded) {
        auto* adverts = Find<IAdsManager>();
        if (!self || !adverts) return;
        adverts->ShowInterstitial(LOTTERY_ID).Always([self, rewarded] {
            if (self) self->OnAdvertsOver(rewarded);
        });
    };
    const IPromise<bool> rewarded = ads->ShowRewardedWithLoadingWindow(LOTTERY_ID);
    rewarded.Done(afterRewarded);
    rewarded.Catch([afterRewarded](const std::exception_ptr&) { afterRewarded(false); });
}

void FortuneWheelWindow::OnAdvertsOver(bool rewarded) {
    // Without the reward nothing is enrolled and no attempt is asked for; the button simply
    // becomes usable again.
    if (!rewarded) {
        if (spinButton) spinButton->SetInteractable(true);
        spinning = false;
        return;
    }
    // Hidden meanwhile (the back key still closes it): the spin is enrolled, and the next showing draws anew.
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(SpinRoutine());
    } else {
        spinning = false;
    }
    ITimer* timer = Timer();
    if (!timer) return;
    // The enrolment does not depend on the window: it is sent even if the window has gone by then,
    // and only the handling of the answer needs it.
    timer->WaitUntil(&Lottery::Initialized).Done([self = ObjectPtr<FortuneWheelWindow>(this)] {
        Lottery::Instant().Enroll(std::string(LOTTERY_ID)).Done([self](const LotteryResult& result) {
            if (self) self->OnEnrolled(result);
        });
    });
}

void FortuneWheelWindow::OnEnrolled(const LotteryResult& result) {
    // Set for a failure too, as SpinRoutine's waiting loop ends only once there is an answer. The
    // prize is stored in the same call, so the routine sees both when it resumes on a later frame.
    answered = true;
    if (result.type == LotteryResultType::Success) {
        reward = result.rewardAmount;
        return;
    }
    spinning = false;
    Hide();
    if (IWindowsManager* windows = App<>::Core() ? App<>::Core()->WindowsManager() : nullptr) {
        windows->Show<PopUpWindow, std::string>("generic_error");
    }
}

Platform::Routine FortuneWheelWindow::SpinRoutine() {
    SetCloseButtonActive(false);
    float anglesRotated = 0;
    float spinSpeed = 0;
    const float maxAngle = 360;
    co_await Platform::NextFrame{};

    // Speed and angle advance by one fixed step per frame, whatever the frame's real length.
    // Speeding up and braking thus take matching steps: reaching full speed in 4 steps covers 1 +
    // 2 + 3 + 4 = 10 units, and braking covers 3 + 2 + 1 + 0 = 6, one full-speed step less.
    const float delta = Platform::Time::fixedDeltaTime();
    while (spinSpeed < maxSpinSpeed && anglesRotated < maxAngle) {
        spinSpeed += delta * spinAcceleration;
        anglesRotated += delta * spinSpeed;
        angle += delta * spinSpeed;
        co_await Platform::NextFrame{};
    }

    // The wheel runs on at constant speed for 1 to 3 seconds of real time, and longer if the
    // answer is late.
    float rotationTime = Platform::Random::Shared().Range(1.0f, 3.0f);
    while (!answered || rotationTime > 0) {
        rotationTime -= Platform::Time::deltaTime();
        angle += spinSpeed * delta;
        co_await Platform::NextFrame{};
    }

    // Aimed so that braking over the speed-up's distance, less a step, stops the prize's centre at zero. A prize
    // that no sector shows leaves the wheel where it is.
    FortuneWheelReward* rewardElement = nullptr;
    if (rewardSet && rewardsAmount > 0) {
        const float sector = 360.0f / static_cast<float>(rewardsAmount);
        float aim = sector * 0.5f;
        for (FortuneWheelReward* candidate : rewardSet->GetActiveElements<FortuneWheelReward>()) {
            // The first match wins when several sectors show the same amount.
            if (candidate && candidate->Value() == reward) {
                rewardElement = candidate;
                break;
            }
            aim += sector;
        }
        if (rewardElement) {
            // With 8 sectors and the prize on the third, aim is 22.5 + 45 + 45 = 112.5 and the
            // angle becomes -112.5. Braking then adds its own distance, so the wheel ends near
            // -112.5 only if that distance is about a full turn. maxSpinSpeed must therefore be
            // high enough for the speed-up to end by its 360 degree limit.
            angle = -aim;
            anglesRotated = 0;
        }
    }
    if (!rewardElement) {
        Platform::Debug::LogError(Platform::Format("The fortune wheel shows no sector of the prize {0}", reward));
    }

    while (spinSpeed > 0) {
        // Clamped at zero, so the last step cannot turn the wheel backwards and the loop ends.
        spinSpeed = std::max(spinSpeed - delta * spinAcceleration, 0.0f);
        angle += spinSpeed * delta;
        anglesRotated += spinSpeed * delta;
        co_await Platform::NextFrame{};
    }
    FinishSpin(rewardElement);
}

// Also called with null when no sector showed the prize; then only the pulse is left out. The
// balance is refreshed here, after the wheel has stopped, so that it does not give the prize away
// during the spin.
void FortuneWheelWindow::FinishSpin(FortuneWheelReward* rewardElement) {
    if (rewardElement) rewardElement->SetVictorious();
    UpdateTexts();
    if (spinButton) spinButton->SetInteractable(true);
    SetCloseButtonActive(true);
    UpdateZindels();
    spinning = false;
}

// Schedules a reminder for the end of the cooldown when the application is paused. A cooldown of
// 60 seconds or less gets none, and fractions are cut off: 90.7 becomes 90.
void FortuneWheelWindow::OnPause() {
    if (!Lottery::Initialized()) return;
    InstantLotteryHandler& lotteries = Lottery::Instant();
    if (!lotteries.IsOnCooldown(LOTTERY_ID)) return;
    const double seconds = lotteries.GetLotteryCooldown(LOTTERY_ID).TotalSeconds();
    if (seconds <= 60) return;
    if (auto* notifications = Find<INotificationsManager>()) {
        notifications->ScheduleDefault("fortune_wheel_notification", "fortune_wheel_notification_message",
                                       static_cast<std::int64_t>(seconds), {});
    }
}

}  // namespace KlemborSDK
