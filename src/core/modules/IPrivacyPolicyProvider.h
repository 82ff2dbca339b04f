#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the player's privacy consent. Its operations come with its module.
class IPrivacyPolicyProvider : public virtual IModule {};

}  // namespace OrvaneFramework
