#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the actions completed on an external offer wall. Its operations come with its module.
class IOfferWallReceiver : public virtual IModule {};

}  // namespace OrvaneFramework
