#pragma once

#include <string_view>

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The core service of the texts of the chosen language. Its operations come with its module.
class ILocalizationManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";
};

}  // namespace OrvaneFramework
