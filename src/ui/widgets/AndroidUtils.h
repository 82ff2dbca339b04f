#pragma once

#include <string_view>

namespace OrvaneFramework {

class AndroidUtils {
public:
    // Whether the device has an app of this package id that the player can open. Every failure of the platform
    // answers false, after an "exception" line with its message; a false answer is logged as "<id> not installed".
    static bool IsAppInstalled(std::string_view bundleID);
};

}  // namespace OrvaneFramework
