#include "core/app/GeometryHelper.h"

#include <gtest/gtest.h>

namespace OrvaneFramework {
namespace {

TEST(GeometryHelperTest, LookRotation2D) {
    struct Case {
        Platform::Vector2 from, to;
        float offset;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0}, {0, 0}, 0, 0},    {{0, 1}, {0, 0}, 0, 90},   {{-1, 0}, {0, 0}, 0, 180},
        {{0, -1}, {0, 0}, 0, -90}, {{3, 5}, {2, 4}, 0, 45},    // only the difference counts
        {{0, 1}, {0, 0}, -90, 0},  {{0, 0}, {1, 0}, 10, 190},  // from the target back to the origin
        {{2, 2}, {2, 2}, 0, 0},                                // no direction: atan2(0, 0)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " " + c.to.ToString());
        EXPECT_NEAR(GeometryHelper::LookRotation2D(c.from, c.to, c.offset), c.degrees, 1e-4f);
    }
}

}  // namespace
}  // namespace OrvaneFramework
