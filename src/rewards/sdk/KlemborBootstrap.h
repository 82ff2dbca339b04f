#pragma once

// The scene component that starts the reward layer (Klembor::Init) and is the visible entry to the reward
// interface: its object, which also carries an OpenProgressTrackerButton and, on a child, the reward badge
// (ProgressNotificator; each added when missing), stays hidden until the reward layer is up and is shown only while
// this build is live and the partner gate is open. A change of the live flag shows or hides it at once without
// asking the gate (the button hides it again when the gate is closed); every achievement or quest update asks both
// again. Several bootstraps may exist; the reward layer boots once.
//
// Log lines: "Klembor initialized", "Klembor app is live: True" (or "False"), and the error "Klembor
// initialization failed: " with the boot's error.

#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"
#include "promises/StatefulEvent.h"
#include "rewards/sdk/Klembor.h"

namespace KlemborSDK {

class KlemborBootstrap : public Platform::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnKlemborInitialized();
    void OnAchievementUpdated();
    void IsLive_OnValueChanged(bool live);
    // Shown exactly when live and the gate is open.
    void ShowWhenLiveAndOpen();

    // The Init call's callbacks while they wait for the boot.
    InitTicket init_;
    // The cell subscribed to; Klembor's own, so it outlives the tracker.
    OrvaneFramework::IStatefulEvent<bool>* live_ = nullptr;
    Platform::EventToken liveChanged_;
    Platform::EventToken achievementUpdated_;
};

}  // namespace KlemborSDK
