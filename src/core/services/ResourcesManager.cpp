/*
 * Registers ResourcesManager as the module behind IResourcesManager.
 */
#include "core/services/ResourcesManager.h"

#include "core/app/ModuleRegistry.h"

namespace OrvaneFramework {

TOWER_MODULE(ResourcesManager, IResourcesManager)

}  // namespace OrvaneFramework
