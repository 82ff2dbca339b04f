#pragma once

// The reward badge: its object is hidden until the application's modules are up, and from then on shown exactly
// while the progress tracker has a reward to claim, asked again after every quest or achievement update. Without a
// tracker it stays hidden. KlemborBootstrap's entry object carries one on a child of its own.

#include "core/app/AppSubscription.h"
#include "core/modules/IProgressTracker.h"
#include "platform/engine/Behaviour.h"

namespace KlemborSDK {

class ProgressNotificator : public Platform::Behaviour {
public:
    ProgressNotificator() = default;
    ProgressNotificator(const ProgressNotificator& other) : Behaviour(other) {}

    void CheckAvaialbility();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnModulesInitialized();

    OrvaneFramework::IProgressTracker* progressTracker = nullptr;
    OrvaneFramework::AppSubscription achievementUpdated_;
    OrvaneFramework::AppSubscription questUpdated_;
};

}  // namespace KlemborSDK
