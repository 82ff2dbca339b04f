/*
 * Asks the platform's package manager about an app and turns exceptions into a logged false, so
 * callers need no try block.
 */
#include "ui/widgets/AndroidUtils.h"

#include <exception>
#include <string>

#include "platform/device/PackageManager.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework {

bool AndroidUtils::IsAppInstalled(std::string_view bundleID) {
    try {
        if (Platform::Device::PackageManager::Service().HasLaunchIntent(bundleID)) return true;
    } catch (const std::exception& e) {
        Platform::Debug::Log(std::string("exception") + e.what());
    } catch (...) {
        Platform::Debug::Log("exception");
    }
    // Reached after a plain no and after either catch, so a failed query writes two lines.
    Platform::Debug::Log(std::string(bundleID) + " not installed");
    return false;
}

}  // namespace OrvaneFramework
