#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the rate-us prompt. Its operations come with its module.
class IRateUsManager : public virtual IModule {};

}  // namespace OrvaneFramework
