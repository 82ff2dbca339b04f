#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of the player's credits. Its operations come with its module.
class IWalletManager : public virtual IModule {};

}  // namespace OrvaneFramework
