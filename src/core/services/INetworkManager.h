#pragma once

#include <string_view>

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The core service of web requests and the connection state. Its operations come with its module.
class INetworkManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";
};

}  // namespace OrvaneFramework
