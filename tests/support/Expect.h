#pragma once

#include <gtest/gtest.h>

#include "engine/base/Math.h"

namespace testing_support {

// Component-wise closeness of vectors, each component reported on its own when it fails.
inline void ExpectNear(const engine::Vec2& actual, const engine::Vec2& expected,
                       float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected,
                       float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace testing_support
