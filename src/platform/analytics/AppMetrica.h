#pragma once

// The app-analytics SDK's stand-in. Its events go to the analytics events (Events.h) under the SDK name
// "AppMetrica". Safe from any thread.

#include <string_view>

#include "platform/analytics/Events.h"

namespace Platform::Analytics {

class AppMetrica {
public:
    static constexpr std::string_view kSdkName = "AppMetrica";

    // A named event without parameters.
    static void ReportEvent(std::string_view eventName);
};

}  // namespace Platform::Analytics
