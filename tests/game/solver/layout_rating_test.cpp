// Measured difficulty: the score and its scale, rating real layouts, the
// ratings file and the shipped one kept beside the level list.
#include "game/board/layout_rating.h"

#include <gtest/gtest.h>

#include "game/board/level_list.h"
#include "game/util/file_text.h"
#include "support/test_paths.h"

namespace {

LayoutDocument shippedLayout(const std::string& file) {
  return readLayout(readWholeFile(testing_support::assetsDir() / "layouts" / file).value_or(""));
}

}  // namespace

TEST(LayoutRating, ScoreGrowsWithDeathsAndTheirEarlinessOnOneScale) {
  EXPECT_EQ(layoutDifficultyScore(0, 0), 0);
  EXPECT_GT(layoutDifficultyScore(0.5, 0.2), layoutDifficultyScore(0.5, 0.8));
  EXPECT_GT(layoutDifficultyScore(0.6, 0.5), layoutDifficultyScore(0.3, 0.5));
  EXPECT_EQ(layoutRatingForScore(0), 1);
  EXPECT_EQ(layoutRatingForScore(1), 5);
  int previous = 1;
  for (double score = 0; score <= 1; score += 0.01) {
    const int rating = layoutRatingForScore(score);
    EXPECT_GE(rating, previous);
    previous = rating;
  }
}

TEST(LayoutRating, AnEasyAndAHardShippedLayout) {
  const LayoutRatingReport easy = rateLayout(shippedLayout("level01.xml"), 20, 1);
  ASSERT_TRUE(easy.error.empty()) << easy.error;
  EXPECT_EQ(easy.deals, 20);
  EXPECT_EQ(easy.rating, 1);
  const LayoutRatingReport hard = rateLayout(shippedLayout("level22.xml"), 20, 1);
  ASSERT_TRUE(hard.error.empty()) << hard.error;
  EXPECT_GT(hard.deadGames, 0);
  EXPECT_GT(hard.meanDeadAt, 0);
  EXPECT_LT(hard.meanDeadAt, 1);
  EXPECT_GE(hard.rating, 4);
  EXPECT_EQ(rateLayout(readLayout("<board/>"), 5, 1).rating, 0);
}

TEST(LayoutRating, RatingsFileReadsAndTheShippedOneRatesEveryLevel) {
  const auto ratings = readLayoutRatings(
      "# header\nlevel01.xml 2  # figures\n\nlevel02.xml 9\nlevel03.xml\nlevel04.xml 5\r\n  level05.xml  3 extra\n");
  ASSERT_EQ(ratings.size(), 3u);
  EXPECT_EQ(ratingOfLayout(ratings, "level01.xml"), 2);
  EXPECT_EQ(ratingOfLayout(ratings, "level02.xml"), 0);
  EXPECT_EQ(ratingOfLayout(ratings, "level04.xml"), 5);
  EXPECT_EQ(ratingOfLayout(ratings, "level05.xml"), 3);
  EXPECT_EQ(difficultyStars(2), "\u2605\u2605\u2606\u2606\u2606");
  EXPECT_EQ(difficultyStars(0), "");

  const auto folder = testing_support::assetsDir() / "layouts";
  const LevelList list = readLevelList(readWholeFile(folder / "levels.txt").value_or(""));
  const auto shipped = readLayoutRatings(readWholeFile(folder / "ratings.txt").value_or(""));
  ASSERT_EQ(list.levels.size(), 24u);
  for (const LevelListEntry& level : list.levels)
    EXPECT_NE(ratingOfLayout(shipped, level.layoutFile), 0) << level.layoutFile;
  EXPECT_EQ(ratingOfLayout(shipped, "level01.xml"), 1);
  EXPECT_EQ(ratingOfLayout(shipped, "level22.xml"), 5);
}
