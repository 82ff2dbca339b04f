/*
 * Both maps only hold their end points; Lerp and Remap do the arithmetic. For example, from 10 to
 * 20 at 0.25 gives 12.5.
 */
#include "ui/widgets/FloatMap.h"

#include "core/app/ExtentionMethods.h"
#include "platform/base/Math.h"

namespace OrvaneFramework {

float FloatMap::Evaluate(float t) const { return Platform::Mathf::Lerp(from, to, t); }

float FloatMap2::Evaluate(float t) const { return ExtentionMethods::Remap(t, from1, to1, from2, to2); }

}  // namespace OrvaneFramework
