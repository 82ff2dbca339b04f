/*
 * Builds the object tree of the analytics module and registers the builder as a resource template
 * while static objects are initialized, before anything asks for the path.
 */
#include "monetization/analytics/AnalyticsHubTemplate.h"

#include <string>

#include "monetization/analytics/AppMetricaManager.h"
#include "monetization/analytics/AppsflyerManager.h"
#include "monetization/analytics/FacebookAnalytics.h"
#include "monetization/analytics/TenjinManager.h"
#include "platform/base/TypeName.h"
#include "platform/engine/Resources.h"

namespace OrvaneFramework {

namespace {

// Puts the adapter on a child object of its own, named after the adapter's type.
template <class Adapter>
void AddAdapter(Platform::GameObject& root) {
    Platform::GameObject::Create(Platform::TypeName<Adapter>(), root.transform())->template AddComponent<Adapter>();
}

[[maybe_unused]] const auto registered = Platform::Resources::RegisterTemplate(
    std::string(AnalyticsHubTemplatePath), [](Platform::GameObject& root) { BuildAnalyticsHub(root); });

}  // namespace

AnalyticsHub& BuildAnalyticsHub(Platform::GameObject& root) {
    auto* hub = root.AddComponent<AnalyticsHub>();
    // The order of these four calls sets the order of the children; keep it when adding an
    // adapter.
    AddAdapter<AppsflyerManager>(root);
    AddAdapter<AppMetricaManager>(root);
    AddAdapter<FacebookAnalytics>(root);
    AddAdapter<TenjinManager>(root);
    return *hub;
}

}  // namespace OrvaneFramework
