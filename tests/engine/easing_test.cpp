// Easing curves: exact end points, known values of the published formulas,
// the in/out/in-out relations between the curves of one family, and the
// punch swing's shape.
#include "engine/easing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using engine::Ease;
using engine::ease;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : engine::kAllEases) {
    SCOPED_TRACE(std::string(engine::easeName(e)));
    EXPECT_EQ(ease(e, 0.0f), 0.0f);
    EXPECT_EQ(ease(e, 1.0f), 1.0f);
    // Progress outside 0..1 (a late frame, a bad duration) is clamped.
    EXPECT_EQ(ease(e, -0.5f), 0.0f);
    EXPECT_EQ(ease(e, 1.5f), 1.0f);
    EXPECT_EQ(ease(e, std::nanf("")), 0.0f);
  }
}

TEST(Easing, KnownValues) {
  struct Case {
    Ease curve;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},       {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InCirc, 0.6f, 0.2f},          {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.9f, 0.988125f}, {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ease(c.curve, c.t), c.expected, 2e-6f) << engine::easeName(c.curve) << " at " << c.t;
}

// Within each family Out mirrors In, and In-Out is In squeezed into the first
// half and Out into the second: a swapped or mistyped formula breaks one of these.
TEST(Easing, FamiliesAreConsistent) {
  for (size_t f = 1; f + 2 < std::size(engine::kAllEases); f += 3) {
    Ease in = engine::kAllEases[f], out = engine::kAllEases[f + 1], inOut = engine::kAllEases[f + 2];
    SCOPED_TRACE(std::string(engine::easeName(in)));
    // The published in-out back and elastic curves use their own overshoot
    // and period, so only the mirror relation holds for them.
    bool ownShape = in == Ease::InBack || in == Ease::InElastic;
    for (float t : {0.1f, 0.2f, 0.35f, 0.45f}) {
      EXPECT_NEAR(ease(out, t), 1 - ease(in, 1 - t), 2e-5f) << t;
      if (!ownShape) {
        EXPECT_NEAR(ease(inOut, t), ease(in, 2 * t) / 2, 2e-5f) << t;
        EXPECT_NEAR(ease(inOut, 1 - t), 0.5f + ease(out, 1 - 2 * t) / 2, 2e-5f) << t;
      }
    }
    EXPECT_NEAR(ease(inOut, 0.5f), 0.5f, 1e-6f);
  }
}

TEST(Easing, BackAndElasticOvershootOthersStayInRange) {
  float lo = 0, hi = 0;
  auto range = [&](Ease e) {
    lo = 1, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
      float v = ease(e, i / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  range(Ease::OutBack);
  EXPECT_GT(hi, 1.05f);
  range(Ease::InBack);
  EXPECT_LT(lo, -0.05f);
  range(Ease::OutElastic);
  EXPECT_GT(hi, 1.1f);
  for (Ease e : {Ease::OutQuad, Ease::InOutSine, Ease::OutExpo, Ease::InOutCirc, Ease::InOutBounce}) {
    range(e);
    EXPECT_GE(lo, 0.0f) << engine::easeName(e);
    EXPECT_LE(hi, 1.0f) << engine::easeName(e);
  }
}

TEST(Easing, PunchSwingPeaksAtOneAndDiesAway) {
  EXPECT_EQ(engine::punchSwing(0), 0.0f);
  EXPECT_EQ(engine::punchSwing(1), 0.0f);
  float peak = 0, lowest = 0, late = 0;
  for (int i = 0; i <= 10000; ++i) {
    float t = i / 10000.0f, v = engine::punchSwing(t);
    peak = std::max(peak, v);
    lowest = std::min(lowest, v);
    if (t > 0.6f) late = std::max(late, std::fabs(v));
  }
  EXPECT_NEAR(peak, 1.0f, 1e-4f);
  EXPECT_LT(lowest, -0.2f);  // swings back past the rest value
  EXPECT_LT(late, 0.03f);
}
