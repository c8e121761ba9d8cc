// The saved board in progress on its own: written and read back whole, in
// memory and in a data folder (atomically, nothing left behind), and every
// kind of file that must not be taken up set aside with one line on stderr.
#include "game/board/saved_board.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "game/board/board_choice.h"
#include "game/board/board_dealer.h"
#include "game/board/layout_checker.h"
#include "history_fixture.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// The order in which a directory is walked is unspecified, so the names are sorted before they are
// compared.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Level 2 dealt, three pairs taken, one of them undone: a board with both lists.
SavedBoard boardInProgress() {
  SavedBoard saved;
  saved.level = 2;
  std::string error;
  saved.layoutDocument = shippedLevelLayout(2, error);
  PlainBoard board = buildPlainBoard(readLayout(saved.layoutDocument));
  // A fixed seed makes the same board on each run, so the damaged files built from it are the same
  // too.
  BoardDealer dealer(board.grid, checkerTileNames(), seededBoardRandom(5),
                     [](BoardTile& t, const std::string& n, int f, FaceSource) {
                       static_cast<PlainBoardTile&>(t).setFaceValue(n, f);
                     });
  dealer.mIsInitialShuffle = true;
  dealer.addUnmatchedTilesToShuffleArray();
  EXPECT_TRUE(runDealToEnd(dealer));
  const BoardTileList all = board.allTiles();
  MoveHistory history;
  // Pairs are taken in the dealer's own order, since a later one may still be covered until those
  // before it are gone.
  for (int k = 0; k < 3; ++k) {
    const TilesPair& pair = dealer.mPairsArray[k];
    board_fixture::takePair(board, history, pair);
  }
  // An empty face setter will do because the last entry is a pair, and putting a pair back changes
  // no face. Undoing a shuffle would need a real one.
  history.undo(board.grid, all, {});
  saved.dealNumber = 77;
  saved.faces = facesOf(all);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i]->isMatched()) saved.takenTiles.push_back(static_cast<int>(i));
  // The order of this list is saved on its own: it cannot be worked out from the taken tiles,
  // because an undo puts tiles back at their old positions in it. Tiles are written as indices
  // into the full list, as addresses mean nothing in another run.
  for (BoardTile* tile : board.grid.mUnmatchedTileControllersArray)
    saved.unmatchedOrder.push_back(indexOfTile(all, tile));
  saved.undoList = history.mUndoList;
  saved.redoList = history.mRedoList;
  // The values from here on differ from one another, so two fields swapped in writing or reading
  // would be noticed.
  saved.gameLengthMiliseconds = 83250;
  saved.numberOfUndos = 1;
  saved.hintsLeft = 7;
  saved.shufflesLeft = 2;
  saved.showMovableTiles = true;
  return saved;
}

void expectSame(const SavedBoard& a, const SavedBoard& b) {
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.layoutDocument, b.layoutDocument);
  EXPECT_EQ(a.dealNumber, b.dealNumber);
  EXPECT_EQ(a.faces, b.faces);
  EXPECT_EQ(a.takenTiles, b.takenTiles);
  EXPECT_EQ(a.unmatchedOrder, b.unmatchedOrder);
  // The sizes are asserted before the first redo entry is read, and the caller must pass a board
  // with at least one. An ASSERT leaves just this helper, which is why it returns void; the
  // calling test goes on.
  ASSERT_EQ(a.undoList.size(), b.undoList.size());
  ASSERT_EQ(a.redoList.size(), b.redoList.size());
  EXPECT_EQ(a.redoList[0].tile1, b.redoList[0].tile1);
  EXPECT_EQ(a.redoList[0].position2, b.redoList[0].position2);
  EXPECT_EQ(a.gameLengthMiliseconds, b.gameLengthMiliseconds);
  EXPECT_EQ(a.numberOfUndos, b.numberOfUndos);
  EXPECT_EQ(a.hintsLeft, b.hintsLeft);
  EXPECT_EQ(a.shufflesLeft, b.shufflesLeft);
  EXPECT_EQ(a.showMovableTiles, b.showMovableTiles);
}

TEST(SavedBoard, ABoardInProgressComesBackWholeFromMemoryAndFromTheDataFolder) {
  const SavedBoard saved = boardInProgress();
  // Three pairs were taken and one undone, so 2 x 2 = 4 tiles are gone and one entry waits to be
  // redone. The test relies on both lists being filled.
  ASSERT_EQ(saved.takenTiles.size(), 4u);
  ASSERT_EQ(saved.redoList.size(), 1u);
  {
    // Without a folder the preferences stay in memory. The block ends this scope before the one on
    // a real folder begins, so nothing written here can be read there.
    engine::ScopedPrefs memory;
    EXPECT_FALSE(saved_board::exists());
    ASSERT_TRUE(saved_board::write(saved));
    std::optional<SavedBoard> back = saved_board::load();
    ASSERT_TRUE(back);
    expectSame(saved, *back);
    saved_board::drop();
    EXPECT_FALSE(saved_board::exists());
  }
  const fs::path dir = testing_support::freshTempDir("saved-board");
  engine::ScopedPrefs folder(dir);
  ASSERT_TRUE(saved_board::write(saved));
  ASSERT_TRUE(saved_board::write(saved));  // replaced, not appended beside
  // A single name in the folder also shows that no temporary file is left over from either write.
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{SavedBoard::FILE_NAME});
  std::optional<SavedBoard> back = saved_board::load();
  ASSERT_TRUE(back);
  expectSame(saved, *back);
  saved_board::drop();
  EXPECT_TRUE(filesIn(dir).empty());
}

TEST(SavedBoard, AFileThatCannotBeTakenUpIsSetAsideWithOneLineAndTheGameGoesOn) {
  const std::string good = savedBoardToJson(boardInProgress());
  // Parses the good text anew for each case, so that a file carries one change and no damage from
  // the case before it.
  auto edited = [&](const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = nlohmann::json::parse(good);
    change(j);
    return j.dump();
  };
  std::string otherLayout = nlohmann::json::parse(good)["layout"].get<std::string>();
  // Each reason is a part of the line written to stderr, and it ties the refusal to the intended
  // check. Many texts are still valid JSON with the right fields and contradict themselves only in
  // content: a face renamed on one tile of a taken pair leaves two faces that do not match, and a
  // tile added to the unmatched list is there while also taken. The layout with an added line
  // break still reads, but it is no longer the exact text shipped for level 2.
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"an older format", edited([](auto& j) { j["format"] = 0; }), "another format"},
      {"a field missing", edited([](auto& j) { j.erase("faces"); }), "damaged"},
      {"a field of the wrong kind", edited([](auto& j) { j["deal"] = "seventy-seven"; }), "damaged"},
      {"a face too few", edited([](auto& j) { j["faces"].erase(j["faces"].size() - 1); }), "faces for a board"},
      {"a tile both taken and in play", edited([](auto& j) { j["unmatched"].push_back(j["taken"][0]); }),
       "make up the board"},
      {"a taken tile with no move", edited([](auto& j) { j["undo"].erase(0); }), "damaged"},
      {"a pair of two faces",
       edited([](auto& j) { j["faces"][j["undo"][0]["pair"][0].template get<int>()][0] = "odd"; }), "does not match"},
      {"an index off the board", edited([](auto& j) { j["taken"][0] = 100000; }), "damaged"},
      {"a redo of a taken tile", edited([](auto& j) { j["redo"][0]["pair"][0] = j["taken"][0]; }), "to redo"},
      {"a scene that plays no board", edited([](auto& j) { j["scene"] = "TitleScene"; }), "plays no board"},
      {"a layout level 2 no longer has", edited([&](auto& j) { j["layout"] = otherLayout + "\n"; }),
       "no longer shipped"},
      {"a layout that cannot be read", edited([](auto& j) { j["layout"] = "<layout>"; }), "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that the file set aside by one is not counted in the next.
    const fs::path dir = testing_support::freshTempDir("saved-board-damaged");
    engine::ScopedPrefs folder(dir);
    { std::ofstream(dir / SavedBoard::FILE_NAME, std::ios::binary) << c.text; }
    // Capturing starts right before the load and ends right after it, so the text holds the
    // loader's own output and no message of the test.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saved_board::load());
    const std::string err = testing::internal::GetCapturedStderr();
    // Exactly one line break: a refused board gives one line, neither silence nor a series of
    // messages.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    // The bytes are kept beside, never lost; the next start finds no board.
    const std::vector<std::string> files = filesIn(dir);
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 tries a match at the very start only, so this asks whether the name
    // begins with the prefix. What follows the prefix is left open.
    EXPECT_EQ(files[0].rfind(std::string(SavedBoard::FILE_NAME) + ".damaged-", 0), 0u) << files[0];
    EXPECT_FALSE(saved_board::exists());
  }
}

}  // namespace
