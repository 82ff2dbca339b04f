#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of adverts. Its operations come with its module.
class IAdsManager : public virtual IModule {};

}  // namespace OrvaneFramework
