// The names list: the file in assets/ and the built-in list agree, and a full
// 144-tile deal through the board's deal code gives every ordinary face four
// times and every season and plant picture once.
#include "game/tiles/tile_names.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

#include "game/board/board_fixture.h"
#include "game/board/layout_checker.h"
#include "support/test_paths.h"

namespace {

TEST(TileNamesList, TheAssetFileHoldsTheClassicList) {
  std::string error;
  auto fromFile = TileNames::readNamesFile((testing_support::assetsDir() / "tiles" / "names.txt").string(), error);
  EXPECT_EQ(error, "");
  const auto classic = TileNames::classicNames();
  EXPECT_EQ(fromFile, classic);
  ASSERT_EQ(classic.size(), 42u);
  EXPECT_EQ(classic[0], "dot1");
  EXPECT_EQ(classic[17], "bamboo9");
  EXPECT_EQ(classic[26], "character9");
  EXPECT_EQ(classic[27], "windEast");
  EXPECT_EQ(classic[33], "dragonWhite");
  EXPECT_EQ(checkerTileNames(), classic) << "the layout checker deals with the game's list";
}

TEST(TileNamesList, AFullDealGivesFourOfEachFaceAndEachCouplePictureOnce) {
  // 144 free tiles: 12 rows of 12 with gaps between them.
  std::vector<std::string> rows;
  for (int r = 0; r < 12; ++r) {
    std::string row;
    for (int i = 0; i < 12; ++i) row += "100";
    rows.push_back(row);
    rows.push_back(std::string(36, '0'));
  }
  PlainBoard board = board_fixture::boardOf({rows});
  ASSERT_EQ(board.tiles.size(), 144u);
  BoardDealer dealer(board.grid, TileNames::classicNames(), seededBoardRandom(3), board_fixture::plainFaceSetter());
  dealer.mIsInitialShuffle = true;
  dealer.addUnmatchedTilesToShuffleArray();
  dealer.addShuffleArrayToUnmatchedTilesArray();
  ASSERT_TRUE(runDealToEnd(dealer));

  std::map<std::string, int> perName;
  std::map<int, int> perFrame;
  std::map<int, std::string> nameOfFrame;
  for (const auto& tile : board.tiles) {
    ++perName[tile->getFaceValue()];
    ++perFrame[tile->getFaceValueFrameNumber()];
    nameOfFrame[tile->getFaceValueFrameNumber()] = tile->getFaceValue();
  }
  EXPECT_EQ(perName.size(), 36u);
  for (const auto& [name, count] : perName)
    EXPECT_EQ(count, 4) << name;  // four seasons, four plants, four of each other face
  for (int frame = 0; frame < 42; ++frame) {
    EXPECT_EQ(perFrame[frame], frame < 34 ? 4 : 1) << frame;
    EXPECT_EQ(nameOfFrame[frame], TileNames::classicNames()[frame]) << "picture " << frame << " carries its own name";
  }
}

TEST(TileNamesList, AnUnreadableOrEmptyFileIsReported) {
  std::string error;
  EXPECT_TRUE(TileNames::readNamesFile("/nonexistent/names.txt", error).empty());
  EXPECT_NE(error.find("cannot read"), std::string::npos);

  auto dir = testing_support::freshTempDir("names");
  std::ofstream((dir / "blank.txt").string()) << "\n  \n\r\n";
  error.clear();
  EXPECT_TRUE(TileNames::readNamesFile((dir / "blank.txt").string(), error).empty());
  EXPECT_NE(error.find("no names"), std::string::npos);

  std::ofstream((dir / "crlf.txt").string()) << "dot1\r\n  season \r\n";
  error.clear();
  EXPECT_EQ(TileNames::readNamesFile((dir / "crlf.txt").string(), error), (std::vector<std::string>{"dot1", "season"}));
}

}  // namespace
