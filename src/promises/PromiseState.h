/*
 * Defines the states of a promise and describes their names for reflection.
 */
#pragma once

#include "platform/base/Enum.h"

#include <cstdint>

namespace OrvaneFramework {

enum class PromiseState : std::int32_t { Pending = 0, Resolved = 1, Rejected = 2 };
BOOST_DESCRIBE_ENUM(PromiseState, Pending, Resolved, Rejected)

}  // namespace OrvaneFramework
