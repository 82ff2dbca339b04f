/*
 * Opens the progress window on a tap, provided that the tracker module exists and the partner gate
 * is open. Both conditions are tested on enabling and again on the tap, since they may change in
 * between.
 */
#include "rewards/sdk/OpenProgressTrackerButton.h"

#include "core/app/App.h"
#include "core/modules/IProgressTracker.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/GameObject.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/sdk/Klembor.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

namespace {

IProgressTracker* Tracker() {
    IApp* core = App<>::Core();
    return core ? core->GetModule<IProgressTracker>() : nullptr;
}

}  // namespace

void OpenProgressTrackerButton::OnEnable() {
    App<>::WaitForState(AppState::ModulesInitialized, [self = Platform::ObjectPtr<OpenProgressTrackerButton>(this)] {
        if (!self) return;
        if (!Tracker() || !Klembor::IsPembleInstalled()) self->gameObject()->SetActive(false);
    });
}

void OpenProgressTrackerButton::OnPointerClick(Platform::PointerEventData&) {
    IProgressTracker* tracker = Tracker();
    if (!tracker || !Klembor::IsPembleInstalled()) return;
    // A tracker was found through Core() just above, so Core() is used here without a null test.
    if (IWindowsManager* windows = App<>::Core()->WindowsManager()) {
        windows->Show<ProgressTrackerWindow, IProgressTracker*>(tracker);
    }
}

}  // namespace KlemborSDK
