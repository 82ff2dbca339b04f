#pragma once

#include "core/app/IModule.h"

namespace OrvaneFramework {

// The module of local notifications. Its operations come with its module.
class INotificationsManager : public virtual IModule {};

}  // namespace OrvaneFramework
