#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of an external offer wall. Its operations come with its module.
class IOfferWall : public virtual IModule {};

}  // namespace OrvaneFramework
