#pragma once

#include "core/app/IModule.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// Asks the player once to rate the app.
class IRateUsManager : public virtual IModule {
public:
    // Shows the rating window unless the player has rated already. True once the player rated in the window this
    // call opened (pending while the window closes without a rating); false at once when the player rated before.
    virtual IPromise<bool> TryToRateUs() = 0;
};

}  // namespace OrvaneFramework
