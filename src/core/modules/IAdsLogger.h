#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the advert reports to the backend. Its operations come with its module.
class IAdsLogger : public virtual IModule {};

}  // namespace OrvaneFramework
