#pragma once

// The attribution SDK's stand-in. Its events go to the analytics events (Events.h) under the SDK name "AppsFlyer".
// The developer key stays in memory: it is never logged nor written with the events. Safe from any thread.

#include <string>
#include <string_view>

#include "platform/analytics/Events.h"

namespace Platform::Analytics {

class AppsFlyer {
public:
    static constexpr std::string_view kSdkName = "AppsFlyer";

    // The app id is the store's id of an iOS build; empty elsewhere.
    static void Init(std::string_view devKey, std::string_view appId);
    // Without a developer key it starts all the same, with a warning: the desktop sends nothing anywhere.
    static void Start();
    static void SendEvent(std::string_view eventName, Parameters eventValues);

    static bool Started();
    // What Init was given, for tests.
    static std::string DevKey();
    static std::string AppId();
    // Back to before Init, for tests.
    static void Reset();
};

}  // namespace Platform::Analytics
