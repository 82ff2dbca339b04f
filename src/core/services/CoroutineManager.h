#pragma once

#include "core/app/Module.h"
#include "core/services/ICoroutineManager.h"

namespace OrvaneFramework {

// Routines on the module's own scene object: they end with it when the module unloads.
class CoroutineManager : public BehaviourModule, public virtual ICoroutineManager {
public:
    static constexpr bool DefaultModule = true;
    static constexpr bool DisallowCustomModuleBehaviours = true;

    Platform::Coroutine Begin(Platform::Routine routine) override;
    void Begin(Platform::Routine routine, Platform::Coroutine& current) override;
    void Stop(Platform::Coroutine& handle) override;
};

}  // namespace OrvaneFramework
