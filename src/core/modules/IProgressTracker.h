#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the quests and achievements and their progress. Its operations come with its module.
class IProgressTracker : public virtual IModule {};

}  // namespace OrvaneFramework
