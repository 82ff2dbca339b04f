#pragma once

#include <string_view>

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The core service of the windows, their stack and their queue. Its operations come with its module.
class IWindowsManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";
};

}  // namespace OrvaneFramework
