#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module that reports advert timings to the backend. It has no operations: it works from the advert events.
class IAdsLogger : public virtual IModule {};

}  // namespace OrvaneFramework
