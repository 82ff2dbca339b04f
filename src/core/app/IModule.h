#pragma once

#include <vector>

#include "promises/Promise.h"

namespace OrvaneFramework {

class IApp;
class ModuleLink;

// What every module offers the application. Module interfaces derive from it virtually, so that one module
// implementing several interfaces is one IModule:
//
//     class ITimer : public virtual IModule { ... };
//
// A module class gets these four operations from one of the bases of Module.h.
class IModule {
public:
    virtual ~IModule() = default;

    // Starts the module once; every call answers the same start promise.
    virtual IPromise<> Init() = 0;
    virtual void Unload() = 0;
    // The links of the modules it needs before its start; a null entry is a dependency without a link.
    virtual std::vector<const ModuleLink*> GetDependencies() = 0;
    virtual void SetUp(IApp& app) = 0;
};

}  // namespace OrvaneFramework
