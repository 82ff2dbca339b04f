#pragma once

// The module that confirms with the backend the actions completed on an external offer wall. It remembers which
// ids are done and retries the ones that could not be confirmed every 10 seconds, also across restarts. Main
// thread only.

#include <cstdint>
#include <string>

#include "core/app/IModule.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class IOfferWallReceiver : public virtual IModule {
public:
    // Raised with the id and the reward the backend granted once a completion is confirmed.
    virtual Platform::Event<void(const std::string& id, std::int32_t reward)>& OnOfferCompleted() = 0;
    // Confirms the completed action with the backend. Rejects at once with "Offer already completed" for an id
    // confirmed before; a failed confirmation keeps the id for a retry and rejects with the answer's error or the
    // response code's name.
    virtual IPromise<> CompleteOffer(std::string id) = 0;
};

}  // namespace OrvaneFramework
