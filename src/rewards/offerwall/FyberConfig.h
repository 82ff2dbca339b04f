#pragma once

// The configuration of a module for an outside offer network's wall (IOfferWall): the application's id, its security
// token, and how long to wait before asking again after a failed request. No module of this program reads it, and
// the program ships no such asset: a token belongs in a deployment's own configuration, never in the sources.

#include <string>

#include <boost/describe/class.hpp>

#include "core/app/ModuleConfig.h"

namespace KlemborSDK {

struct FyberConfig : OrvaneFramework::ModuleConfig {
    std::string securityToken;
    std::string appId;
    // Seconds.
    float requestDelayOnFail = 3;
};
BOOST_DESCRIBE_STRUCT(FyberConfig, (OrvaneFramework::ModuleConfig), (securityToken, appId, requestDelayOnFail))

}  // namespace KlemborSDK
