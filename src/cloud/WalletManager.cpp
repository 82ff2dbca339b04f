/*
 * Reads the wallet from the backend and publishes its credits, falling back on the copy in the
 * local store. The start and each resume go through Refresh, while ForceRefresh writes a known
 * balance directly; both store through Keep before they publish.
 */
#include "cloud/WalletManager.h"

#include <utility>

#include <boost/json/object.hpp>

#include "core/app/IApp.h"
#include "core/app/IBoot.h"
#include "core/services/ISerializator.h"

namespace OrvaneFramework {

TOWER_MODULE(WalletManager, IWalletManager)

IPromise<> WalletManager::GetInitPromise() {
    if (IBoot* boot = app()->Boot()) {
        resumeHandler = boot->OnResumed().Add([this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired()) Refresh();
        });
        listening = true;
    }
    cloudScriptManager = app()->GetModule<ICloudScriptManager>();
    // Has to come before the first Refresh, which publishes this wallet's credits when the answer
    // is not OK or there is no script manager.
    if (ISerializator* serializator = app()->Serializator()) {
        if (auto stored = serializator->Deserialize<Wallet>()) wallet = std::move(*stored);
    }
    auto started = Promise<>::Create();
    Refresh().Always([started] { started.Resolve(); });
    return started;
}

void WalletManager::Unload() {
    if (listening) {
        if (IBoot* boot = app()->Boot()) boot->OnResumed().Remove(resumeHandler);
    }
    listening = false;
}

IPromise<> WalletManager::Refresh() {
    auto refreshed = Promise<>::Create();
    if (!cloudScriptManager) {
        credits.SetValue(wallet.rubyCredits);
        refreshed.Resolve();
        return refreshed;
    }
    const std::uint64_t sentAfter = forcedRefreshes;
    cloudScriptManager->ExecuteCloudScript<Wallet>("GetWallet", boost::json::object{}, false, false)
        .Done(
            [this, alive = std::weak_ptr<int>(alive_), sentAfter, refreshed](const CloudScriptResult<Wallet>& answer) {
                if (!alive.expired()) {
                    const auto& [read, code] = answer;
                    // With 100 credits, a request goes out at count 0, then ForceRefresh(40)
                    // raises the count to 1. The late answer of 100 finds 0 against 1, so 40 is
                    // kept and published again.
                    if (code == CloudScriptResponseCode::OK && sentAfter == forcedRefreshes) Keep(read);
                    credits.SetValue(wallet.rubyCredits);
                }
                refreshed.Resolve();
            });
    return refreshed;
}

void WalletManager::ForceRefresh(int amount) {
    ++forcedRefreshes;
    // Starts from a copy so that the country and whatever else the wallet holds survive; only the
    // credits change.
    Wallet forced = wallet;
    forced.rubyCredits = amount;
    Keep(std::move(forced));
    credits.SetValue(amount);
}

void WalletManager::Keep(Wallet known) {
    wallet = std::move(known);
    if (ISerializator* serializator = app()->Serializator()) serializator->Serialize(wallet, true);
}

}  // namespace OrvaneFramework
