#pragma once

// The player's wallet, which only the backend changes: "GetWallet" is read at the start and at every resume of the
// application, the last known wallet is kept in the local store ("Wallet"), and its credits are published through
// Credits. A feature whose cloud function spent or paid credits publishes the balance it was answered with
// (ForceRefresh).
//
// Every refresh publishes once it is answered: the backend's balance when the answer is OK, otherwise the last known
// one (0 when none is known). The stored wallet is not published before the first refresh has been answered. An
// answer to a request sent before the latest ForceRefresh is stale: it is treated as a failed answer, so that a
// balance read before a spend never replaces the balance after it. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/data/Wallet.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/IWalletManager.h"
#include "platform/base/Event.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class WalletManager : public Module, public virtual IWalletManager {
public:
    using DependsOnModules = ModuleList<ICloudScriptManager>;

    IPromise<> Refresh() override;
    void ForceRefresh(int amount) override;
    IStatefulEvent<int>& Credits() override { return credits; }
    std::optional<std::string> Country() const override { return wallet.country; }

    void Unload() override;

protected:
    IPromise<> GetInitPromise() override;

private:
    // Takes the wallet as the last known one and stores it.
    void Keep(Wallet known);

    StatefulEvent<int> credits{0};
    Wallet wallet;
    ICloudScriptManager* cloudScriptManager = nullptr;
    // Counts the ForceRefresh calls: a refresh answered after one that came later than its request is stale.
    std::uint64_t forcedRefreshes = 0;
    Platform::EventToken resumeHandler{};
    bool listening = false;
    // Answers that arrive once the module is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
