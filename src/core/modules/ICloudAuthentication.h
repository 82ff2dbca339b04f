#pragma once

#include <string>

#include "core/app/IModule.h"
#include "platform/base/Event.h"

namespace OrvaneFramework {

// The module of the backend login and the player profile. The rest of its operations come with its module.
class ICloudAuthentication : public virtual IModule {
public:
    // Raised with the package id of the build the player must install instead of this one.
    virtual Platform::Event<void(const std::string& bundleId)>& OnAppRedirectionReceived() = 0;
};

}  // namespace OrvaneFramework
