// The shipped levels: the list reads, every layout reads, and every one deals
// 200 times without giving up, each deal clearing when replayed.
#include <gtest/gtest.h>

#include "game/board/layout_checker.h"
#include "game/board/level_list.h"
#include "game/util/file_text.h"
#include "support/test_paths.h"

namespace {

// Runs the layout checker over each entry of the shipped level list, then feeds the list reader
// small strings of its own. An unreadable file turns into empty text, so the trouble shows up in
// the checks on the parsed result. Order in the list matters: an entry's place decides the file
// name it must have, and its tile count is compared with that of the entry before it.
TEST(ShippedLevels, TwentyFourLevelsThatAlwaysDealAndClear) {
  const auto folder = testing_support::assetsDir() / "layouts";
  LevelList list = readLevelList(readWholeFile(folder / "levels.txt").value_or(""));
  ASSERT_TRUE(list.ok()) << list.error;
  ASSERT_EQ(list.levels.size(), 24u);
  int previousTiles = 0;
  bool hasTurtle = false;
  for (std::size_t i = 0; i < list.levels.size(); ++i) {
    const LevelListEntry& entry = list.levels[i];
    const std::string number = std::to_string(i + 1);
    // One-digit numbers are padded: index 0 gives "level01.xml", index 9 gives "level10.xml".
    EXPECT_EQ(entry.layoutFile, "level" + std::string(number.size() < 2 ? "0" : "") + number + ".xml");
    LayoutDocument layout = readLayout(readWholeFile(folder / entry.layoutFile).value_or(""));
    ASSERT_TRUE(layout.ok()) << entry.layoutFile << ": " << layout.error;
    LayoutCheckReport report = checkLayout(layout, 200, 1);
    EXPECT_TRUE(report.error.empty()) << entry.layoutFile << ": " << report.error;
    EXPECT_EQ(report.completedDeals, 200) << entry.layoutFile;
    EXPECT_EQ(report.giveUps, 0) << entry.layoutFile;
    EXPECT_EQ(report.replayFailures, 0) << entry.layoutFile << ": " << report.firstReplayProblem;
    // Equal sizes pass; only a drop in tile count fails. The first level is compared with 0.
    EXPECT_GE(report.tileCount, previousTiles) << entry.layoutFile << " is smaller than the level before";
    EXPECT_LE(report.tileCount, 144) << entry.layoutFile;
    previousTiles = report.tileCount;
    hasTurtle = hasTurtle || (entry.displayName == "Turtle" && report.tileCount == 144 && report.layers == 5);
  }
  EXPECT_TRUE(hasTurtle);
}

TEST(LevelList, ReadsEntriesAndRejectsPathsOutOfTheFolder) {
  // Mixes a comment, a trailing blank before CRLF, an empty line, a tab separator and a last line
  // without a newline. Only the space inside "Garden Gate" may survive.
  LevelList list = readLevelList("# comment\nlevel01.xml  Garden Gate \r\n\nlevel02.xml\tTwo Ponds");
  ASSERT_TRUE(list.ok()) << list.error;
  ASSERT_EQ(list.levels.size(), 2u);
  EXPECT_EQ(list.levels[0].layoutFile, "level01.xml");
  EXPECT_EQ(list.levels[0].displayName, "Garden Gate");
  EXPECT_EQ(list.levels[1].displayName, "Two Ponds");
  // A step up, a subfolder and a line without a display name each make the whole list fail,
  // leaving no entries behind.
  for (const char* bad : {"../secret.xml Sneaky", "sub/level.xml Nested", "level03.xml"}) {
    LevelList rejected = readLevelList(bad);
    EXPECT_FALSE(rejected.ok()) << bad;
    EXPECT_TRUE(rejected.levels.empty()) << bad;
  }
}

}  // namespace
