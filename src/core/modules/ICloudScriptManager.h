#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the backend's cloud functions. Its operations come with its module.
class ICloudScriptManager : public virtual IModule {};

}  // namespace OrvaneFramework
