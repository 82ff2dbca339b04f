#pragma once

// An IWalletManager for tests: the balance and the country are whatever the test sets, and every refresh is
// counted. A refresh publishes the balance again, as the module does when the backend cannot be reached.
//
//     // in the test's .cpp, once:  TOWER_MODULE(TestSupport::ScriptedWallet, OrvaneFramework::IWalletManager)
//     wallet.credits.SetValue(5);
//     wallet.country = "US";
//
// Header only: it needs the core layer, which the support library does not link.

#include <optional>
#include <string>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/IWalletManager.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace TestSupport {

class ScriptedWallet : public OrvaneFramework::Module, public virtual OrvaneFramework::IWalletManager {
public:
    OrvaneFramework::StatefulEvent<int> credits{0};
    std::optional<std::string> country;
    int refreshes = 0;
    // The amount of every ForceRefresh, in order.
    std::vector<int> forcedRefreshes;

    OrvaneFramework::IPromise<> Refresh() override {
        ++refreshes;
        credits.SetValue(credits.Value());
        return OrvaneFramework::Promise<>::Resolved();
    }
    void ForceRefresh(int amount) override {
        forcedRefreshes.push_back(amount);
        credits.SetValue(amount);
    }
    OrvaneFramework::IStatefulEvent<int>& Credits() override { return credits; }
    std::optional<std::string> Country() const override { return country; }
};

}  // namespace TestSupport
