// Tests of the boards folder: its listing and `--import`.
#include "game/board/player_boards.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "game/progression/level_manager.h"
#include "game/util/file_text.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

fs::path fixture(const std::string& name) { return fs::path(MAHJONG_TEST_DATA_DIR) / "layouts" / name; }

// Binary mode keeps line ends as given on each platform, which matters where the bytes themselves
// decide whether two boards are the same. The temporary stream closes the file within the
// statement.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Three tiles at columns 0, 2 and 4 of the upper row, with a plus between the rows: well-formed
// and readable, but an odd count that cannot be dealt in pairs.
const char* kOddLayout =
    "<layout><board><width>6</width><height>2</height></board><layer>101010+000000</layer></layout>";

TEST(PlayerBoards, TheFolderListsEveryBoardOnceAndSaysWhyOneCannotBePlayed) {
  const fs::path folder = testing_support::freshTempDir("boards");
  // The leading letters fix the order of the listing, so the result can be compared entry by
  // entry. The letters b, e and f mark what must not appear: a duplicate, a hidden file and a
  // folder.
  fs::copy_file(fixture("square.layout"), folder / "a square.layout");
  fs::copy_file(fixture("square.layout"), folder / "b same square.xml");  // the same bytes: the same board
  fs::copy_file(fixture("maps.map"), folder / "c maps.map");
  writeFile(folder / "d odd.xml", kOddLayout);
  writeFile(folder / ".e hidden.layout", "leftover");
  fs::create_directory(folder / "f folder");

  const std::vector<PlayerBoard> boards = listPlayerBoards(folder);
  struct Expected {
    std::string name;
    int tiles;
    std::string problem;  // a part of it; empty for a playable board
  };
  // One board from the square, three from the map file and one from the odd file. A map brings its
  // own name; a board without one is called after its file, less the extension.
  const std::vector<Expected> expected = {
      {"a square", 6, ""},
      {"Steps", 14, ""},
      {"Odd one", 3, "the tile count 3 is odd"},
      {"Hovering", 4, ""},
      {"d odd", 3, "the tile count 3 is odd"},
  };
  ASSERT_EQ(boards.size(), expected.size());
  for (std::size_t i = 0; i < boards.size(); ++i) {
    EXPECT_EQ(boards[i].name, expected[i].name);
    EXPECT_EQ(boards[i].tileCount, expected[i].tiles) << boards[i].name;
    if (expected[i].problem.empty()) {
      EXPECT_TRUE(boards[i].playable()) << boards[i].name << ": " << boards[i].problem;
      // A playable board carries a document in our own format whatever its file was, so one reader
      // serves for building it. A refused board has a tile count and a reason but an empty
      // document.
      EXPECT_TRUE(readLayout(boards[i].document).ok()) << boards[i].name;  // what the game scene builds
      EXPECT_EQ(readLayout(boards[i].document).tileCount(), expected[i].tiles);
    } else {
      EXPECT_NE(boards[i].problem.find(expected[i].problem), std::string::npos) << boards[i].problem;
      EXPECT_TRUE(boards[i].document.empty());
    }
  }
  // Every board its own records; the maps of one file apart.
  std::set<int> levels;
  // A set drops repeats, so equal sizes prove that no two boards share a record level.
  for (const PlayerBoard& board : boards) levels.insert(board.recordLevel);
  EXPECT_EQ(levels.size(), boards.size());

  // A renamed file keeps its key, so its records follow it.
  const int squareLevel = boards[0].recordLevel;
  // Levels of player boards start at this base, so their records need a number at or above it.
  EXPECT_GE(squareLevel, LevelManager::LAYOUT_LEVEL_BASE);
  // The copy has to go before the rename. Left in place, it would sort ahead of "z renamed" and be
  // the one listed for these bytes, and the renamed file would be skipped as a repeat.
  fs::remove(folder / "b same square.xml");
  fs::rename(folder / "a square.layout", folder / "z renamed");
  const std::vector<PlayerBoard> after = listPlayerBoards(folder);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back().name, "z renamed");
  // The level follows the content: the new name and the lost extension change neither the record
  // level nor the format the file is read as.
  EXPECT_EQ(after.back().recordLevel, squareLevel);

  EXPECT_TRUE(listPlayerBoards(folder / "missing").empty());
  fs::remove_all(folder);
}

TEST(PlayerBoards, ImportChecksEachFileAndCopiesWhatPasses) {
  const fs::path root = testing_support::freshTempDir("import");
  const fs::path folder = root / "data" / "boards";  // made by the import
  fs::create_directories(root / "other");
  writeFile(root / "odd.xml", kOddLayout);
  // This file and the next test opposite cases: the same bytes under a new name, and a new board
  // under a name already taken.
  fs::copy_file(fixture("square.layout"), root / "square copy.layout");
  fs::copy_file(fixture("strip.layout"), root / "other" / "square.layout");  // same name, other board

  std::ostringstream out;
  // The order of the arguments matters. The square goes in first, so that its copy meets it as a
  // known board and the last file finds its name in use.
  const int status =
      importBoardFiles({fixture("square.layout").string(), fixture("maps.map").string(), (root / "odd.xml").string(),
                        (root / "missing.layout").string(), (root / "square copy.layout").string(),
                        (root / "other" / "square.layout").string()},
                       folder, out);
  // One refused file is enough for status 1, although the files around it are still imported.
  EXPECT_EQ(status, 1);
  std::istringstream lines(out.str());
  std::vector<std::string> got;
  // Split into lines so that their number and order are checked: one line for each argument, in
  // the order given.
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  const std::vector<std::string> expected = {
      fixture("square.layout").string() + ": imported as square.layout (\"square\", 6 tiles)",
      fixture("maps.map").string() +
          ": imported as maps.map (3 boards, 1 of them cannot be played (\"Odd one\": the tile count 3 is odd, so no "
          "deal can pair every tile))",
      (root / "odd.xml").string() + ": NOT imported: the tile count 3 is odd, so no deal can pair every tile",
      (root / "missing.layout").string() + ": NOT imported: cannot open the file",
      (root / "square copy.layout").string() + ": already in your boards as square.layout (\"square copy\", 6 tiles)",
      (root / "other" / "square.layout").string() + ": imported as square (2).layout (\"square\", 8 tiles)",
  };
  EXPECT_EQ(got, expected) << out.str();

  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  // Neither the refused files nor the duplicate leave anything in the folder.
  EXPECT_EQ(names, (std::set<std::string>{"square.layout", "maps.map", "square (2).layout"}));
  EXPECT_EQ(readWholeFile(folder / "square (2).layout"),
            readWholeFile(fixture("strip.layout")));  // copied as it stands

  std::ostringstream usage;
  // An empty list of files counts as wrong use and returns 1 like a failed import.
  EXPECT_EQ(importBoardFiles({}, folder, usage), 1);
  fs::remove_all(root);
}

}  // namespace
