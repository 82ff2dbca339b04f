#pragma once

// Asks the player once to rate the app: TryToRateUs shows RateUsWindow unless the player has rated already; any
// star counts as a rating, thanked with a pop-up ("#thanks") and remembered in the local cache ("RateUsState")
// for good. A call whose window is closed with "later" stays pending, and its handler stays on the window: the
// next star resolves every such call true (and thanks once for each).

#include <memory>

#include "core/app/Module.h"
#include "core/app/ModuleConfig.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IRateUsManager.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

struct RateUsState {
    bool wasGameRated = false;
};
BOOST_DESCRIBE_STRUCT(RateUsState, (), (wasGameRated))

// No settings of its own.
struct RateUsConfig : ModuleConfig {};
BOOST_DESCRIBE_STRUCT(RateUsConfig, (ModuleConfig), ())

class RateUsManager : public Module, public virtual IRateUsManager {
public:
    using Configurable = RateUsConfig;

    explicit RateUsManager(ModuleConfigLink config = {});

    IPromise<bool> TryToRateUs() override;

protected:
    IPromise<> GetInitPromise() override;

private:
    RateUsState state;
    const RateUsConfig* config = nullptr;
    // The window's handlers find it expired once the module is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
