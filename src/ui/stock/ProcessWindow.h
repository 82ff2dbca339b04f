#pragma once

// A turning progress icon while a promise is pending: the window closes itself when the promise resolves, and
// shows its error panel and its close button when it is rejected (the rejection's message is not shown).
//
//     windows->Show<ProcessWindow, IPromise<>>(saving);
//
// Its close button is hidden while the promise is pending; the back key closes it at any time.

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "promises/Promise.h"
#include "ui/windows/WindowWithArgs.h"

namespace OrvaneFramework {

class ProcessWindow : public WindowWithArgs<IPromise<>> {
public:
    Platform::ObjectPtr<Platform::GameObject> errorPanel;
    // May be empty.
    Platform::ObjectPtr<Platform::Transform> progressIcon;
    Platform::ObjectPtr<Platform::GameObject> processPanel;

    ProcessWindow() = default;
    ProcessWindow(const ProcessWindow& other)
        : WindowWithArgs(other),
          errorPanel(other.errorPanel),
          progressIcon(other.progressIcon),
          processPanel(other.processPanel) {}

protected:
    void OnStartShowing(const IPromise<>& promise) override;
    // Turns the icon by 360 degrees a second of real time.
    void Update() override;
};

}  // namespace OrvaneFramework
