/*
 * Passes a behaviour's enabling and routines on to the engine core.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/detail/EngineCore.h"

namespace Platform {

void Behaviour::SetEnabled(bool enabled) { detail::Core().SetEnabled(*this, enabled); }

Coroutine Behaviour::StartCoroutine(Routine routine) { return detail::Core().StartRoutine(*this, std::move(routine)); }

void Behaviour::StopCoroutine(const Coroutine& routine) {
    // An empty handle, such as a refused StartCoroutine returns, is ignored.
    if (routine) detail::Core().StopRoutine(EngineAccess::Id(routine));
}

void Behaviour::StopAllCoroutines() { detail::Core().StopRoutinesOf(*this); }

}  // namespace Platform
