#pragma once

// The module of the player's credits (Zindels), a wallet that only the backend changes: read from the backend at
// the start and at every resume, kept locally as the last known wallet, and published as an observable balance.
// Main thread only; a refresh completes on the thread that delivers the cloud function's answer.

#include <optional>
#include <string>

#include "core/app/IModule.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class IWalletManager : public virtual IModule {
public:
    // Reads the wallet from the backend; on success it becomes the last known wallet (stored locally) and its
    // credits are published, otherwise the last known credits (0 for none) are published again. Never rejects.
    virtual IPromise<> Refresh() = 0;
    // Publishes `amount` at once and stores it as the last known wallet's credits, without asking the backend: what
    // a cloud function that spent or paid credits answered.
    virtual void ForceRefresh(int amount) = 0;
    // The player's credits: 0 when the module is made, set by every refresh of the wallet, each set notifying,
    // also with an unchanged value. One and the same object for the module's whole life.
    virtual IStatefulEvent<int>& Credits() = 0;
    // The last known wallet's country as the backend reports it; null until a wallet is known.
    virtual std::optional<std::string> Country() const = 0;
};

}  // namespace OrvaneFramework
