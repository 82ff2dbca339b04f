#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the install referrer. Its operations come with its module.
class IInstallReferrerProvider : public virtual IModule {};

}  // namespace OrvaneFramework
