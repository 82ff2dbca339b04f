#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the configuration documents of the backend's title data. Its operations come with its module.
class ICloudConfigManager : public virtual IModule {};

}  // namespace OrvaneFramework
