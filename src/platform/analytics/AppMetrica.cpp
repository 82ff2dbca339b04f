/*
 * Passes the name straight on; Events::Send supplies the empty parameter list.
 */
#include "platform/analytics/AppMetrica.h"

namespace Platform::Analytics {

void AppMetrica::ReportEvent(std::string_view eventName) { Events::Send(kSdkName, eventName); }

}  // namespace Platform::Analytics
