#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of analytics events. Its operations come with its module.
class IAnalyticsManager : public virtual IModule {};

}  // namespace OrvaneFramework
