#pragma once

// The reward SDK's test screen: one button per feature of the reward layer, the Zindel balance, the connection
// state, and two keys that enrol the test lotteries (Space "test3", A "test"). It boots the reward layer and the
// lotteries itself, and goes from the loading object to the main screen once the boot succeeded and the backend is
// connected, or to the error text with the retry button when the boot failed or the connection was lost; back to
// the main screen when the connection returns.
//
// What the buttons do, and what they answer (log lines unless a message pop-up is named):
//     incrementQuestButton        IncrementQuest("test_quest", 1)           "Quest incremented!" or the error
//     incrementAchievementButton  IncrementAchievement("test_achievement")  "Achievement incremented!" or the error
//     showProgressButton          OpenInterface()
//     watchRewardedAdButton       ShowRewardedAd(general_ad, interstitial)  pop-up "rewarded: True" / "False"
//     watchInterstitialAdButton   ShowInterstitialAfterRewardedAdRefused    pop-up "interstitial shown" or the error
//     toggleBanner                SetBannerShown(!IsBannerShown)
//     retryButton                 Reconnect(), or Init() again after a failed boot
//     showRateUs                  ShowRateUsWindow()
//     spendZindel                 SpendZindels(1)                           "spent: True" / "False"
// An enrolment logs "<result type> <reward>", then, as errors, "locked: <progress>, <target>" or "not locked" for
// the lottery "test". Its subscriptions and waiting callbacks end when it is destroyed.

#include <exception>

#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "rewards/sdk/Klembor.h"

namespace TowerGame {

class ExampleGame : public Platform::Behaviour {
public:
    ExampleGame() = default;
    // Its subscriptions are its own.
    ExampleGame(const ExampleGame&) = delete;

    Platform::ObjectPtr<Platform::GameObject> loadingObject;
    Platform::ObjectPtr<Platform::GameObject> mainScreen;
    Platform::ObjectPtr<Platform::Text> zindelsAmountText;
    Platform::ObjectPtr<Platform::Text> errorText;
    Platform::ObjectPtr<Platform::Button> incrementQuestButton;
    Platform::ObjectPtr<Platform::Button> incrementAchievementButton;
    Platform::ObjectPtr<Platform::Button> showProgressButton;
    Platform::ObjectPtr<Platform::Button> watchRewardedAdButton;
    Platform::ObjectPtr<Platform::Button> watchInterstitialAdButton;
    Platform::ObjectPtr<Platform::Button> toggleBanner;
    Platform::ObjectPtr<Platform::Button> retryButton;
    Platform::ObjectPtr<Platform::Button> showRateUs;
    Platform::ObjectPtr<Platform::Button> spendZindel;

    void IncrementTestQuests();
    void IncrementTestAchievement();
    void ToggleBanner();
    void Connected_OnValueChanged(bool connected);
    void OnKlemborInitialized();
    void OnKlemborFailed(const std::exception_ptr& e);
    void InstantLotteryHandler_OnInstantLotteryChanged(const KlemborSDK::InstantLotteryState& obj);
    // Shows the loading object and boots the reward layer and the lotteries.
    void Init();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Enrols in the instant lottery and logs the result and the lock of "test".
    void Enroll(const char* lottery);
    // The button is not interactable until the increment has answered.
    void Increment(Platform::Button* button, OrvaneFramework::IPromise<> increment, const char* success);
    void ShowBalance(int zindels);

    KlemborSDK::InitTicket init_;
    Platform::EventToken connected_;
    Platform::EventToken zindels_;
    Platform::EventToken lotteryChanged_;
    // The cells subscribed to: the facade's own, which stay while the reward layer is not reset.
    OrvaneFramework::IStatefulEvent<bool>* connectedSource_ = nullptr;
    OrvaneFramework::IStatefulEvent<int>* zindelsSource_ = nullptr;
};

}  // namespace TowerGame
