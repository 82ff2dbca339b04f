#pragma once

#include <string_view>

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The core service of routines for code without a scene object of its own. Its operations come with its module.
class ICoroutineManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";
};

}  // namespace OrvaneFramework
