#pragma once

#include "core/app/IModule.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

// The module of the player's credits. The rest of its operations come with its module.
class IWalletManager : public virtual IModule {
public:
    // The player's credits: 0 when the module is made, set by every refresh of the wallet, each set notifying,
    // also with an unchanged value. One and the same object for the module's whole life.
    virtual IStatefulEvent<int>& Credits() = 0;
};

}  // namespace OrvaneFramework
