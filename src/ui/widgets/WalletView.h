#pragma once

// A label of the player's credits: once the application is ready it shows the wallet module's credits and follows
// every set of them. Without a wallet module the label stays as the scene made it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace OrvaneFramework {

class WalletView : public Platform::Behaviour {
public:
    Platform::ObjectPtr<Platform::TextBase> amountText;

protected:
    void Awake() override;
};

}  // namespace OrvaneFramework
