/*
 * Starts the reward layer from a scene object and keeps that object's visibility in step with it.
 * Awake completes the object, hides it and asks for the boot; the success callback sets the banner
 * and language, decides the first visibility and only then subscribes to later changes. OnDestroy
 * undoes whichever of these stages was reached.
 */
#include "rewards/sdk/KlemborBootstrap.h"

#include <string>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "rewards/progress/ProgressNotificator.h"
#include "rewards/progress/detail/RewardLook.h"
#include "rewards/sdk/OpenProgressTrackerButton.h"

namespace KlemborSDK {

namespace {

// One handler for every bootstrap.
void OnKlemborInitializationFailed(const std::exception_ptr& error) {
    Platform::Debug::LogError("Klembor initialization failed: " + (error ? Platform::Describe(error).message : ""));
}

}  // namespace

void KlemborBootstrap::Awake() {
    if (!GetComponent<OpenProgressTrackerButton>()) gameObject()->AddComponent<OpenProgressTrackerButton>();
    // The search includes inactive children (true), so a badge that is present but hidden is not
    // built a second time.
    if (!GetComponentInChildren<ProgressNotificator>(true)) detail::RewardLook::MakeBadge(transform());
    gameObject()->SetActive(false);
    init_ = Klembor::Init(
        [self = Platform::ObjectPtr<KlemborBootstrap>(this)] {
            if (self) self->OnKlemborInitialized();
        },
        &OnKlemborInitializationFailed);
}

void KlemborBootstrap::OnKlemborInitialized() {
    init_ = {};
    Klembor::SetBannerShown(true);
    Klembor::SetLanguage(Platform::Application::systemLanguage());
    Platform::Debug::Log("Klembor initialized");
    ShowWhenLiveAndOpen();
    live_ = &Klembor::IsLive();
    // The handler captures this bare, so OnDestroy has to remove it.
    liveChanged_ = live_->AddOnValueChanged([this](const bool& live) { IsLive_OnValueChanged(live); });
    achievementUpdated_ = Klembor::OnAchievementOrQuestUpdated().Add(this, &KlemborBootstrap::OnAchievementUpdated);
}

void KlemborBootstrap::OnAchievementUpdated() { ShowWhenLiveAndOpen(); }

void KlemborBootstrap::IsLive_OnValueChanged(bool live) {
    gameObject()->SetActive(live);
    Platform::Debug::Log("Klembor app is live: " + std::string(Platform::ToString(live)));
}

void KlemborBootstrap::ShowWhenLiveAndOpen() {
    gameObject()->SetActive(Klembor::IsLive().Value() && Klembor::IsPembleInstalled());
}

void KlemborBootstrap::OnDestroy() {
    Klembor::CancelInit(init_);
    // live_ is still null when the object dies before the boot has succeeded.
    if (live_) live_->RemoveOnValueChanged(liveChanged_);
    Klembor::OnAchievementOrQuestUpdated().Remove(achievementUpdated_);
}

}  // namespace KlemborSDK
