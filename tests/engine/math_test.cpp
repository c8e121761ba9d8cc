// Matrix conventions that the transforms and cameras rely on.
#include "engine/math.h"

#include <gtest/gtest.h>

using engine::Mat4;
using engine::Vec3;

TEST(Math, RotationsAreLeftHandedDegreesAndInverseUndoesTrs) {
  Vec3 p = Mat4::rotationZ(90).transformPoint({1, 0, 0});
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
  // The three scale factors are unequal and none is zero, so the matrix has an inverse and an axis
  // mixed up on the way back shows in q.
  Mat4 m = Mat4::trs({1, 2, 3}, {10, 20, 30}, {2, 3, 4});
  Vec3 q = m.inverse().transformPoint(m.transformPoint({0.5f, -1, 2}));
  EXPECT_NEAR(q.x, 0.5f, 1e-4);
  EXPECT_NEAR(q.y, -1, 1e-4);
  EXPECT_NEAR(q.z, 2, 1e-4);
}
