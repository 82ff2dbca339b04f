/*
 * Runs one action at a time behind the loading flag, which OnClick sets and a failed start or
 * Settled clears. Awake connects the click, so the button has to be in place by then, while the
 * factory may come later through Init.
 */
#include "ui/widgets/AsyncButton.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "ui/widgets/CustomLoopAnimation.h"

namespace OrvaneFramework {

Platform::Button* AsyncButton::Button() {
    if (!button) button = GetComponent<Platform::Button>();
    return button.get();
}

void AsyncButton::Awake() {
    if (Platform::Button* target = Button()) target->onClick().AddListener(this, &AsyncButton::OnClick);
}

void AsyncButton::OnEnable() { ShowIdle(); }

void AsyncButton::ShowIdle() {
    if (loadingGroup) loadingGroup->SetActive(false);
    if (mainGroup) mainGroup->SetActive(true);
    if (auto* loop = GetComponent<CustomLoopAnimation>()) loop->Resume();
}

void AsyncButton::OnClick() {
    if (!promise || loading) return;
    // Set before the factory is called, so a click raised from inside it is ignored.
    loading = true;
    IPromise<> action;
    try {
        action = promise();
    } catch (...) {
        loading = false;
        Platform::Debug::LogException(std::current_exception());
        return;
    }
    if (!action) {
        loading = false;
        Platform::Debug::LogError("AsyncButton " + name() + ": its action gave no promise");
        return;
    }
    // The look changes only once there is a promise, so a failed start has nothing to undo.
    if (loadingGroup) loadingGroup->SetActive(true);
    if (mainGroup) mainGroup->SetActive(false);
    if (auto* loop = GetComponent<CustomLoopAnimation>()) loop->Pause();
    // Attached last: if the promise has already settled and calls back at once, ShowIdle still has
    // the final word. The handle covers a button destroyed while its action runs.
    action.Always([self = Platform::ObjectPtr<AsyncButton>(this)] {
        if (self) self->Settled();
    });
}

void AsyncButton::Settled() {
    loading = false;
    ShowIdle();
}

}  // namespace OrvaneFramework
