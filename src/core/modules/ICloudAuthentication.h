#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the backend login and the player profile. Its operations come with its module.
class ICloudAuthentication : public virtual IModule {};

}  // namespace OrvaneFramework
