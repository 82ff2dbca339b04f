#pragma once

// The Facebook adapter: it starts at once and sends nothing.

#include "core/app/ModuleRegistry.h"
#include "core/services/ITimer.h"
#include "monetization/analytics/AnalyticsAdapter.h"

namespace OrvaneFramework {

class FacebookAnalytics : public AnalyticsAdapter {
public:
    using DependsOnModules = ModuleList<ITimer>;

    bool logCustomEvents = true;
};

}  // namespace OrvaneFramework
