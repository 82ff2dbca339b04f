/*
 * Uses atan2 so that the signs of both differences select the right quadrant; the sum is not
 * wrapped.
 */
#include "core/app/GeometryHelper.h"

#include <cmath>

namespace OrvaneFramework {

float GeometryHelper::LookRotation2D(Platform::Vector2 from, Platform::Vector2 to, float offset) {
    return std::atan2(from.y - to.y, from.x - to.x) * 57.29578f + offset;
}

}  // namespace OrvaneFramework
