#pragma once

#include <string>

#include "promises/Promise.h"

namespace OrvaneFramework {

// The screen shown while a scene boot starts the application (AppSceneBoot); a component of the boot's loading
// screen object.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual IPromise<> Show() = 0;
    virtual IPromise<> Hide() = 0;
    virtual void SetLoadProgress(float progress) = 0;
    virtual void SetVersion(std::string version) = 0;
};

}  // namespace OrvaneFramework
