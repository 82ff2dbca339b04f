#pragma once

// Routines for code without a scene object of its own: they run on the module's object, which the engine resumes
// once per frame (platform/engine/Routine.h).
//
//     Platform::Coroutine pressing;
//     app.Coroutine()->Begin(PressRoutine(target), pressing);
//     ...
//     app.Coroutine()->Stop(pressing);                 // empties `pressing`
//
// Main thread only.

#include <string_view>

#include "core/app/IModule.h"
#include "platform/engine/Routine.h"

namespace OrvaneFramework {

class ICoroutineManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // Starts the routine and answers its handle.
    virtual Platform::Coroutine Begin(Platform::Routine routine) = 0;
    // Starts the routine and keeps its handle in `current`; a routine that `current` held runs on.
    virtual void Begin(Platform::Routine routine, Platform::Coroutine& current) = 0;
    // Stops the routine of a handle that is not empty, and empties the handle.
    virtual void Stop(Platform::Coroutine& handle) = 0;
};

}  // namespace OrvaneFramework
