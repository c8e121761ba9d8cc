// The black/white transparency derivation.
#include "engine/render/image.h"

#include <gtest/gtest.h>

using namespace engine;

// A colour c at alpha a shows as c*a over black and c*a + (1 - a) over white, so the gap between
// the two pictures gives alpha and the black one divided by alpha gives the colour. Pixel 2's red
// gap of 128 leaves alpha 127, within the tolerance of one.
TEST(DeriveTransparency, RecoversAlphaAndColourOfKnownPixels) {
  // Pixel 0: opaque red. Pixel 1: nothing (background only).
  // Pixel 2: green at alpha 0.5 -> over black 0,128,0; over white 128,255,128.
  Image black(3, 1), white(3, 1);
  const std::uint8_t b[] = {255, 0, 0, 255, 0, 0, 0, 255, 0, 128, 0, 255};
  const std::uint8_t w[] = {255, 0, 0, 255, 255, 255, 255, 255, 128, 255, 128, 255};
  std::copy(std::begin(b), std::end(b), black.rgba.begin());
  std::copy(std::begin(w), std::end(w), white.rgba.begin());
  Image out = deriveTransparency(black, white);
  ASSERT_EQ(out.width, 3);
  EXPECT_EQ((std::vector<int>{out.at(0, 0)[0], out.at(0, 0)[1], out.at(0, 0)[2], out.at(0, 0)[3]}),
            (std::vector<int>{255, 0, 0, 255}));
  // Only alpha is checked, as a fully transparent pixel has no colour to recover.
  EXPECT_EQ(out.at(1, 0)[3], 0);
  EXPECT_NEAR(out.at(2, 0)[3], 128, 1);
  EXPECT_NEAR(out.at(2, 0)[1], 255, 1);
  EXPECT_EQ(out.at(2, 0)[0], 0);
}

TEST(DeriveTransparency, MismatchedSizesGiveNothing) {
  EXPECT_TRUE(deriveTransparency(Image(2, 2), Image(3, 2)).empty());
  EXPECT_TRUE(deriveTransparency(Image{}, Image{}).empty());
}
