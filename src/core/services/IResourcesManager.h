#pragma once

#include <string_view>

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The core service of loads the resources that ship with the app. Its operations come with its module.
class IResourcesManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";
};

}  // namespace OrvaneFramework
