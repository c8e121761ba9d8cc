// Text rasterising: fonts found at run time, the run cache, line breaks and
// the fallback for an unknown font.
#include "engine/render/text.h"

#include <gtest/gtest.h>

using namespace engine;

static int inkPixels(const TextRaster& t) {
  int n = 0;
  const auto& px = t.texture->pixels().rgba;
  for (size_t i = 3; i < px.size(); i += 4) n += px[i] > 0;
  return n;
}

TEST(Text, RasterisesWithInkAndCachesRuns) {
  ASSERT_FALSE(defaultFontPath().empty());
  TextRaster a = rasterizeText("Hello", "", 24);
  ASSERT_FALSE(a.empty());
  EXPECT_GT(a.width, a.height);
  EXPECT_GT(inkPixels(a), 20);
  EXPECT_EQ(rasterizeText("Hello", "", 24).texture, a.texture);  // cached
  EXPECT_NE(rasterizeText("Hello", "", 30).texture, a.texture);  // size is part of the key
  EXPECT_TRUE(rasterizeText("", "", 24).empty());
}

// Ever-changing texts (a clock, a counting score) must not fill the heap:
// the cache is bounded in bytes as well as in runs, and the run in use stays.
TEST(Text, TheRunCacheStaysWithinItsBytesWhateverIsDrawn) {
  clearTextCache();
  size_t drawn = 0;
  for (int n = 0; n < 120; ++n) {
    const TextRaster r = rasterizeText("Your previous best time was " + std::to_string(n) + " seconds", "", 48);
    drawn += static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4;
    EXPECT_LE(textCacheBytes(), MAX_TEXT_CACHE_BYTES);
  }
  EXPECT_GT(drawn, 2 * MAX_TEXT_CACHE_BYTES);  // the texts alone would not fit
  const TextRaster last = rasterizeText("Your previous best time was 119 seconds", "", 48);
  EXPECT_EQ(rasterizeText("Your previous best time was 119 seconds", "", 48).texture, last.texture);
  clearTextCache();
  EXPECT_EQ(textCacheBytes(), 0u);
}

TEST(Text, LineBreaksStackLinesAndAlignmentMovesShortOnes) {
  TextRaster one = rasterizeText("Wide line", "", 20);
  TextRaster two = rasterizeText("Wide line\nab", "", 20, TextAlign::Left);
  TextRaster right = rasterizeText("Wide line\nab", "", 20, TextAlign::Right);
  EXPECT_GE(two.height, 2 * one.height - 2);
  EXPECT_EQ(two.width, right.width);
  // The short second line's first inked column lies further right when right-aligned.
  auto firstInkColumn = [](const TextRaster& t) {
    const Image& img = t.texture->pixels();
    for (int x = 0; x < img.width; ++x)
      for (int y = img.height / 2 + 2; y < img.height; ++y)
        if (img.at(x, y)[3] > 0) return x;
    return -1;
  };
  EXPECT_GT(firstInkColumn(right), firstInkColumn(two) + 20);
}

TEST(Text, UnknownFontFallsBackToDefault) {
  EXPECT_EQ(resolveFontPath("NoSuchFontAnywhere"), defaultFontPath());
  EXPECT_FALSE(rasterizeText("x", "NoSuchFontAnywhere", 16).empty());
  EXPECT_NE(resolveFontPath("DejaVuSans-Bold"), defaultFontPath());
}

TEST(Text, WrapWidthBreaksBetweenWords) {
  const std::string words = "Sign up to our mailing list to receive news.";
  TextRaster oneLine = rasterizeText(words, "", 16);
  TextRaster wrapped = rasterizeText(words, "", 16, TextAlign::Left, 150);
  ASSERT_FALSE(wrapped.empty());
  EXPECT_LE(wrapped.width, 150);
  EXPECT_GE(wrapped.height, 2 * oneLine.height - 2);
}
