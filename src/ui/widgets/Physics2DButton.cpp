/*
 * Passes pointer events of a 2D-physics object on to listeners and to an optional press animation.
 * Adding a listener starts the registration, which completes once the modules are initialized;
 * from then on the event module can call the pointer methods.
 */
#include "ui/widgets/Physics2DButton.h"

#include "core/app/App.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework {

Physics2DButton::Physics2DButton(const Physics2DButton& other)
    : Behaviour(other), IPhysics2DClick(other), interactable(other.interactable), bounce(other.bounce) {}

// Replaces a bounce taken over by the copy constructor with the one on this object.
void Physics2DButton::Awake() { bounce = GetComponent<BounceAnimation>(); }

Platform::EventToken Physics2DButton::AddListener(Listener action) {
    Register();
    return onClick.AddListener(std::move(action));
}

void Physics2DButton::Register() {
    if (registered) return;
    // Set before the wait, not inside the callback, so that a second listener added while the
    // modules are still starting does not register the button twice.
    registered = true;
    App<>::WaitForState(AppState::ModulesInitialized, [self = Platform::ObjectPtr<Physics2DButton>(this)] {
        if (!self) return;
        IApp* app = App<>::Core();
        if (auto* events = app ? app->GetModule<IEventManager>() : nullptr) {
            events->Register(*self);
        } else {
            Platform::Debug::LogError("Physics2DButton requires IEventManager module!");
        }
    });
}

void Physics2DButton::OnPointerDown(const Platform::Vector3&) {
    if (interactable && bounce) bounce->Click();
}

void Physics2DButton::OnClick(const Platform::Vector3&) {
    if (!interactable) return;
    onClick.Invoke();
    if (bounce) bounce->Release();
}

// Does not look at interactable: a button switched off between press and release would otherwise
// stay pressed.
void Physics2DButton::OnPointerUp(const Platform::Vector3&) {
    if (bounce) bounce->Release();
}

}  // namespace OrvaneFramework
