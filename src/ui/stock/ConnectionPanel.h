#pragma once

// The connection strip of a screen: its two object groups follow the cloud login's Connected, and its status
// line says "connection_lost" with a reconnect button, or "connecting" with a turning icon while a login runs.
// Once the application's modules are up it finds the cloud login; without one it deactivates its own object.
//
// The connecting look ends when the reconnect button's race (a 5-second wait against the login) settles either
// way; after a login that someone else started, at the next set of Connected or after 5 seconds of game time.

#include <cstdint>
#include <vector>

#include "core/modules/ICloudAuthentication.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace OrvaneFramework {

class ConnectionPanel : public Platform::Behaviour {
public:
    std::vector<Platform::ObjectPtr<Platform::GameObject>> connectedState;
    std::vector<Platform::ObjectPtr<Platform::GameObject>> disconnectedState;
    Platform::ObjectPtr<Platform::Button> reconnectButton;
    Platform::ObjectPtr<Platform::Transform> connectingIcon;
    Platform::ObjectPtr<Platform::Text> statusText;

    ConnectionPanel() = default;
    // Copies the editor data; the copy finds its own cloud login.
    ConnectionPanel(const ConnectionPanel& other)
        : Behaviour(other),
          connectedState(other.connectedState),
          disconnectedState(other.disconnectedState),
          reconnectButton(other.reconnectButton),
          connectingIcon(other.connectingIcon),
          statusText(other.statusText) {}

    void OnReconnectClick();
    void Cloud_OnLoginAttempt();
    void Connected_OnValueChanged(bool connected);

protected:
    void Awake() override;

private:
    void Attach();
    void SetConnected(bool connected);
    void SetConnecting(bool connecting);

    ICloudAuthentication* cloud = nullptr;
    // Counts the login attempts, so that the 5-second wait of an earlier one leaves a later one alone.
    std::uint64_t attempts_ = 0;
};

}  // namespace OrvaneFramework
