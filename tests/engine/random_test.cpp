// Random generator: repeatable from a seed, draws inside their promised ranges.
#include "engine/random.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <set>

TEST(Random, SameSeedSameSequence) {
  engine::Random a(1234), b(1234), c(1235);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    // A single draw could coincide by chance, so one difference in fifty draws is enough.
    differs |= x != c.range(0, 1000);
    EXPECT_EQ(a.value(), b.value());
  }
  EXPECT_TRUE(differs);
  a.seed(77);
  b.seed(77);
  EXPECT_EQ(a.range(0.0f, 5.0f), b.range(0.0f, 5.0f));
  EXPECT_EQ(a.currentSeed(), 77u);
}

TEST(Random, IntegerRangeExcludesTheUpperBound) {
  engine::Random r(1);
  std::set<int> seen;
  // With five possible values, 2000 draws make missing one practically impossible.
  for (int i = 0; i < 2000; ++i) {
    int x = r.range(-2, 3);
    EXPECT_GE(x, -2);
    EXPECT_LT(x, 3);
    seen.insert(x);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(r.range(4, 5), 4);
  EXPECT_EQ(r.range(7, 7), 7);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(r.range(7, 3), 7);
}

TEST(Random, FloatsStayInTheirRanges) {
  engine::Random r(99);
  for (int i = 0; i < 20000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // Float bounds, by contrast, may come in either order.
    float f = r.range(2.0f, -1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 2.0f);
    // The width of this range overflows a float to infinity, so scaling a draw by max - min would
    // break the bounds.
    float wide = r.range(-FLT_MAX, FLT_MAX);
    ASSERT_TRUE(wide >= -FLT_MAX && wide <= FLT_MAX);
  }
  EXPECT_EQ(r.range(3.5f, 3.5f), 3.5f);
}
