/*
 * Hands routines to the engine's StartCoroutine and StopCoroutine on the module's own behaviour.
 */
#include "core/services/CoroutineManager.h"

#include <utility>

#include "core/app/ModuleRegistry.h"

namespace OrvaneFramework {

TOWER_MODULE(CoroutineManager, ICoroutineManager)

Platform::Coroutine CoroutineManager::Begin(Platform::Routine routine) { return StartCoroutine(std::move(routine)); }

void CoroutineManager::Begin(Platform::Routine routine, Platform::Coroutine& current) {
    current = StartCoroutine(std::move(routine));
}

void CoroutineManager::Stop(Platform::Coroutine& handle) {
    // Together with the reset below, this makes a second Stop on the same variable harmless.
    if (!handle) return;
    StopCoroutine(handle);
    handle = {};
}

}  // namespace OrvaneFramework
