/*
 * Registers the adapter as an analytics module; its behaviour comes from AnalyticsAdapter.
 */
#include "monetization/analytics/FacebookAnalytics.h"

#include "core/app/ModuleRegistry.h"

TOWER_MODULE(OrvaneFramework::FacebookAnalytics, OrvaneFramework::IAnalyticsManager)
