#pragma once

#include "platform/base/Math.h"

namespace OrvaneFramework {

class GeometryHelper {
public:
    // The angle in degrees of the vector from `to` to `from`, plus offset: 0 along +x, 90 along +y.
    static float LookRotation2D(Platform::Vector2 from, Platform::Vector2 to, float offset);
};

}  // namespace OrvaneFramework
