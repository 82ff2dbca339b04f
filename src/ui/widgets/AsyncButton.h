#pragma once

// A button that runs an asynchronous action: a click calls the factory set by Init and shows the loading group
// instead of the main group (pausing a CustomLoopAnimation on the same object) until the action's promise settles,
// either way. Clicks without a factory, and clicks while an action runs, are ignored. A factory that throws or
// gives no promise is logged and the button is idle again.
//
//     buyButton->Init([this] { return shop->Buy(offer); });

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class AsyncButton : public Platform::Behaviour {
public:
    using Factory = std::function<IPromise<>()>;

    AsyncButton() = default;
    // A copy has no factory and is idle.
    AsyncButton(const AsyncButton& other)
        : Behaviour(other), loadingGroup(other.loadingGroup), mainGroup(other.mainGroup), button(other.button) {}

    Platform::ObjectPtr<Platform::GameObject> loadingGroup;
    Platform::ObjectPtr<Platform::GameObject> mainGroup;

    // The one set, else the one on the same object, looked up once and kept.
    Platform::Button* Button();
    void SetButton(Platform::Button* value) { button = value; }
    // Replaces the factory.
    void Init(Factory factory) { promise = std::move(factory); }

    void OnClick();

protected:
    void Awake() override;
    // Shows the main group again; an action under way stays under way.
    void OnEnable() override;

private:
    void ShowIdle();
    void Settled();

    Platform::ObjectPtr<Platform::Button> button;
    Factory promise;
    bool loading = false;
};

}  // namespace OrvaneFramework
