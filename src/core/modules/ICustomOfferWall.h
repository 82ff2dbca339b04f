#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the reward layer's own offer wall. Its operations come with its module.
class ICustomOfferWall : public virtual IModule {};

}  // namespace OrvaneFramework
