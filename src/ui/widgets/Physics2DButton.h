#pragma once

// A button made of a 2D-physics object: the input module (IEventManager) hands it the pointer with world points.
// The first listener added registers the button with that module, once the application's modules have started;
// without the module that is an error line, and the button never hears the pointer.
//
//     button->AddListener(this, &Shop::OpenChest);
//
// While not interactable a pointer down does not press it and a click raises nothing; a pointer up still releases
// the press of its BounceAnimation, if it has one.

#include "core/modules/IEventManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EngineEvent.h"
#include "ui/widgets/BounceAnimation.h"

namespace OrvaneFramework {

class Physics2DButton : public Platform::Behaviour, public IPhysics2DClick {
public:
    using Listener = Platform::EngineEvent<>::Listener;

    Physics2DButton() = default;
    // A copy has no listeners and is not registered.
    Physics2DButton(const Physics2DButton& other);

    bool Interactable() const noexcept { return interactable; }
    void SetInteractable(bool value) noexcept { interactable = value; }

    Platform::EventToken AddListener(Listener action);
    template <class T>
    Platform::EventToken AddListener(T* owner, void (T::*method)()) {
        Register();
        return onClick.AddListener(owner, method);
    }
    bool RemoveListener(Platform::EventToken token) { return onClick.RemoveListener(token); }
    template <class T>
    bool RemoveListener(T* owner, void (T::*method)()) {
        return onClick.RemoveListener(owner, method);
    }
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }

    bool IsPointerDown() const override { return isPointerDown; }
    void SetIsPointerDown(bool value) override { isPointerDown = value; }
    void OnClick(const Platform::Vector3& point) override;
    void OnPointerDown(const Platform::Vector3& point) override;
    void OnPointerUp(const Platform::Vector3& point) override;
    Platform::GameObject* gameObject() const override { return Behaviour::gameObject(); }

protected:
    void Awake() override;

private:
    void Register();

    bool interactable = true;
    Platform::ObjectPtr<BounceAnimation> bounce;
    Platform::EngineEvent<> onClick;
    bool registered = false;
    bool isPointerDown = false;
};

}  // namespace OrvaneFramework
