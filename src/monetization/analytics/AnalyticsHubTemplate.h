#pragma once

// The object template of the analytics module (resource "Modules/AnalyticsHub"): the hub on its root, and under it
// one child object per adapter, in the order the hub forwards to them: AppsflyerManager, AppMetricaManager,
// FacebookAnalytics, TenjinManager.

#include <string_view>

#include "monetization/analytics/AnalyticsHub.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

inline constexpr std::string_view AnalyticsHubTemplatePath = "Modules/AnalyticsHub";

AnalyticsHub& BuildAnalyticsHub(Platform::GameObject& root);

}  // namespace OrvaneFramework
