#pragma once

// An external offer wall, run by an outside offer network. Main thread only.

#include "core/app/IModule.h"
#include "platform/base/Event.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class IOfferWall : public virtual IModule {
public:
    virtual Platform::Event<void()>& OnWallClosed() = 0;
    virtual Platform::Event<void()>& OnWallOpened() = 0;
    // Opens the wall; whether it opened.
    virtual bool Show() = 0;
    // Whether the network has an offer to show.
    virtual IStatefulEvent<bool>& IsOfferAvailable() = 0;
};

}  // namespace OrvaneFramework
