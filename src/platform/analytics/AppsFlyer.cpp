/*
 * Keeps the key, the app id and the started flag in one process-wide State, and every function
 * that touches it takes its mutex. SendEvent bypasses that state: it forwards to Events whether or
 * not Init or Start was called.
 */
#include "platform/analytics/AppsFlyer.h"

#include <mutex>
#include <utility>

#include "platform/engine/Debug.h"

namespace Platform::Analytics {

namespace {

struct State {
    std::mutex mutex;
    std::string devKey;
    std::string appId;
    bool started = false;
};

// Built on the first call, which the language makes safe even when several threads arrive
// together.
State& Sdk() {
    static State state;
    return state;
}

}  // namespace

void AppsFlyer::Init(std::string_view devKey, std::string_view appId) {
    State& sdk = Sdk();
    std::lock_guard lock(sdk.mutex);
    sdk.devKey = devKey;
    sdk.appId = appId;
}

void AppsFlyer::Start() {
    State& sdk = Sdk();
    bool withoutKey = false;
    {
        std::lock_guard lock(sdk.mutex);
        sdk.started = true;
        withoutKey = sdk.devKey.empty();
    }
    // Logged after the lock is released, so the logger never runs while other callers wait for the
    // mutex.
    if (withoutKey) Debug::LogWarning("AppsFlyer started without a developer key");
}

void AppsFlyer::SendEvent(std::string_view eventName, Parameters eventValues) {
    Events::Send(kSdkName, eventName, std::move(eventValues));
}

bool AppsFlyer::Started() {
    State& sdk = Sdk();
    std::lock_guard lock(sdk.mutex);
    return sdk.started;
}

std::string AppsFlyer::DevKey() {
    State& sdk = Sdk();
    std::lock_guard lock(sdk.mutex);
    return sdk.devKey;
}

std::string AppsFlyer::AppId() {
    State& sdk = Sdk();
    std::lock_guard lock(sdk.mutex);
    return sdk.appId;
}

void AppsFlyer::Reset() {
    State& sdk = Sdk();
    std::lock_guard lock(sdk.mutex);
    sdk.devKey.clear();
    sdk.appId.clear();
    sdk.started = false;
}

}  // namespace Platform::Analytics
