// The move history on scene-free boards: a whole dealt game taken pair by
// pair is undone step by step back to the dealt board and redone to the
// end; shuffles undo to their old faces; the look-back answers what an undo
// would give. And the numbered deal's generator: fixed outputs, so a deal
// number means the same faces on every machine.
#include "game/board/move_history.h"

#include <set>

#include "game/board/board_choice.h"
#include "game/board/deal_random.h"
#include "game/board/layout_checker.h"
#include "game/util/file_text.h"
#include "history_fixture.h"
#include "support/test_paths.h"

namespace {

using board_fixture::plainFaceSetter;

// Everything undo must put back: every cell of the grid, the unmatched list
// in its order, every face, every matched flag, the free set.
struct Position {
  // Tiles are held by address, so a position can be compared only with others of the same board
  // and while that board lives. Two different tiles showing the same face do not count as equal.
  std::vector<const BoardTile*> cells;
  std::vector<const BoardTile*> unmatched;
  std::vector<TileFace> faces;
  std::vector<bool> matched;
  // A set, since just the membership counts here; the order in which the grid finds its free tiles
  // is left out of the comparison.
  std::set<const BoardTile*> free;
  // The defaulted comparison covers each member, so a field added to Position is compared without
  // further code, as long as positionOf fills it.
  bool operator==(const Position&) const = default;
};

Position positionOf(PlainBoard& board) {
  Position p;
  const SlotGrid& s = board.grid.mSlots;
  for (int l = 0; l < s.layers(); ++l)
    for (int r = 0; r < s.rows(); ++r)
      for (int c = 0; c < s.columns(); ++c) p.cells.push_back(s.at(l, r, c));
  p.unmatched.assign(board.grid.mUnmatchedTileControllersArray.begin(),
                     board.grid.mUnmatchedTileControllersArray.end());
  p.faces = facesOf(board.allTiles());
  for (const auto& tile : board.tiles) p.matched.push_back(tile->isMatched());
  for (BoardTile* tile : board.grid.getArrayOfMovableTiles()) p.free.insert(tile);
  return p;
}

// The cast is unchecked, so this setter may be used only with boards whose tiles are
// PlainBoardTile, as the ones from buildPlainBoard are treated here.
HistoryFaceSetter plainHistoryFaces() {
  return [](BoardTile& tile, const TileFace& face) {
    static_cast<PlainBoardTile&>(tile).setFaceValue(face.name, face.frame);
  };
}

// The pairs point at tiles of the board beside them, so the two travel together: pairs kept longer
// than their board would dangle.
struct DealtLevel {
  PlainBoard board;
  std::vector<TilesPair> pairs;
};

// Deals a shipped level the way the game numbers its deals: the number seeds the generator and the
// dealer draws from nothing else, so the same level and number give the same board.
DealtLevel dealShippedLevel(int level, std::uint32_t dealNumber) {
  std::string error;
  LayoutDocument layout = readLayout(shippedLevelLayout(level, error));
  EXPECT_TRUE(layout.ok()) << error << layout.error;
  DealtLevel d{buildPlainBoard(layout), {}};
  // The dealer's callback holds this generator by reference, so it has to outlive the dealer and
  // is declared first.
  DealRandom random(dealNumber);
  BoardDealer dealer(
      d.board.grid, checkerTileNames(), [&random](int a, int b) { return random.range(a, b); }, plainFaceSetter());
  // The dealer is told that this is the first deal and is given its tiles before it runs. The
  // pairs it records on the way are copied out before it goes out of scope.
  dealer.mIsInitialShuffle = true;
  dealer.addUnmatchedTilesToShuffleArray();
  EXPECT_TRUE(runDealToEnd(dealer));
  d.pairs = dealer.mPairsArray;
  return d;
}

TEST(MoveHistory, AWholeGameUndoesStepByStepToTheDealAndRedoesToTheEnd) {
  for (int level : {1, 8, 22}) {
    SCOPED_TRACE("level " + std::to_string(level));
    DealtLevel d = dealShippedLevel(level, 4242);
    PlainBoard& board = d.board;
    const BoardTileList all = board.allTiles();
    MoveHistory history;
    std::vector<Position> before;
    // The deal's pairs in dealing order clear the board, as a player would take them.
    for (const TilesPair& pair : d.pairs) {
      // Recorded ahead of the move, so before[k] is the board as it stood with k pairs taken, and
      // before[0] is the fresh deal.
      before.push_back(positionOf(board));
      ASSERT_TRUE(board.grid.canTileBeMoved(*pair.tile1) && board.grid.canTileBeMoved(*pair.tile2));
      board_fixture::takePair(board, history, pair);
    }
    ASSERT_TRUE(board.grid.noMoreTiles());
    const Position cleared = positionOf(board);

    // The counter is an int because an unsigned one would never drop below 0 and the loop would
    // not end. With 3 pairs, the first undo must give before[2] and the last before[0].
    for (int k = static_cast<int>(before.size()) - 1; k >= 0; --k) {
      ASSERT_NE(history.undo(board.grid, all, plainHistoryFaces()), nullptr);
      ASSERT_EQ(positionOf(board), before[k]) << "after undoing back to move " << k;
    }
    EXPECT_FALSE(history.canUndo());
    // Undoing with nothing left is allowed and answers with a null pointer, so callers need no
    // check beforehand.
    EXPECT_EQ(history.undo(board.grid, all, plainHistoryFaces()), nullptr);

    // After k redone moves the board is the one seen before move k. The last redo has no such
    // entry, since before ends at size - 1, so it is compared with the cleared board.
    for (std::size_t k = 1; k <= before.size(); ++k) {
      ASSERT_NE(history.redo(board.grid, all, plainHistoryFaces()), nullptr);
      ASSERT_EQ(positionOf(board), k < before.size() ? before[k] : cleared) << "after redoing move " << k;
    }
    EXPECT_FALSE(history.canRedo());
  }
}

TEST(MoveHistory, AShuffleUndoesToItsOldFacesAndANewMoveDropsTheRedoList) {
  DealtLevel d = dealShippedLevel(3, 7);
  PlainBoard& board = d.board;
  const BoardTileList all = board.allTiles();
  MoveHistory history;
  const TilesPair first = d.pairs.front();
  board_fixture::takePair(board, history, first);

  // A "shuffle": the faces of the tiles in play turn round.
  const Position beforeShuffle = positionOf(board);
  // Taken for all tiles, not just those in play, because the history keeps faces by the tile's
  // index in the whole list.
  std::vector<TileFace> facesBefore = facesOf(all);
  BoardTileList& inPlay = board.grid.mUnmatchedTileControllersArray;
  // The faces are copied out first. Reversing in place would read faces already overwritten once
  // past the middle. With 4 tiles, tile 0 gets face 3, tile 1 face 2, and so on.
  std::vector<TileFace> turned;
  for (BoardTile* tile : inPlay) turned.push_back({tile->getFaceValue(), tile->getFaceValueFrameNumber()});
  for (std::size_t i = 0; i < inPlay.size(); ++i) {
    const TileFace& face = turned[turned.size() - 1 - i];
    static_cast<PlainBoardTile*>(inPlay[i])->setFaceValue(face.name, face.frame);
  }
  history.recordShuffle(facesBefore, facesOf(all));
  const Position afterShuffle = positionOf(board);
  // If the turned faces happened to equal the old ones, the undo and redo checks below would pass
  // without showing a thing, so the test stops here in that case.
  ASSERT_NE(afterShuffle.faces, beforeShuffle.faces);

  const HistoryEntry* undone = history.undo(board.grid, all, plainHistoryFaces());
  ASSERT_NE(undone, nullptr);
  EXPECT_EQ(undone->kind, HistoryEntry::Kind::Shuffle);
  EXPECT_EQ(positionOf(board), beforeShuffle);
  history.redo(board.grid, all, plainHistoryFaces());
  EXPECT_EQ(positionOf(board), afterShuffle);

  // Undone once more to leave an entry on the redo list, which the new move then has to drop. A
  // redo after a different move would put faces or tiles onto a board they no longer fit.
  history.undo(board.grid, all, plainHistoryFaces());
  ASSERT_TRUE(history.canRedo());
  const std::vector<BoardTile*> free = board.grid.getArrayOfMovableTiles();
  // The history records the two tiles it is given, so two free ones serve without being a matching
  // pair. The undone shuffle does not count, which leaves this pair and the first: 2.
  history.recordPair(board.grid, all, *free[0], *free[1]);
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.pairsTaken(), 2);
}

TEST(MoveHistory, TheLookBackAnswersWhatUndoingWouldLeave) {
  DealtLevel d = dealShippedLevel(5, 99);
  PlainBoard& board = d.board;
  const BoardTileList all = board.allTiles();
  MoveHistory history;
  for (std::size_t k = 0; k < 6; ++k) {
    const TilesPair& pair = d.pairs[k];
    board_fixture::takePair(board, history, pair);
  }
  // Covers no undo at all, part of the six moves, just all of them, and far more than there are.
  // Asking for 50 steps has to answer like 6, the full board.
  for (int steps : {0, 1, 4, 6, 50}) {
    SCOPED_TRACE(steps);
    const std::vector<RemainingTile> predicted = history.remainingAfterUndoing(steps, board.grid, all);
    // The prediction is made first, while the board is still in its present state. The undoing
    // then runs on a copy of the history but on the real board, so the original keeps its six
    // entries, and redoing through the copy returns the board to them before the next count of
    // steps.
    MoveHistory copy = history;
    for (int k = 0; k < steps; ++k) copy.undo(board.grid, all, plainHistoryFaces());
    ASSERT_EQ(predicted.size(), board.grid.mUnmatchedTileControllersArray.size());
    for (std::size_t i = 0; i < predicted.size(); ++i) {
      const BoardTile* tile = board.grid.mUnmatchedTileControllersArray[i];
      // The prediction names a tile by its index in the full list, and its order has to be that of
      // the unmatched list after a real undo, not merely the same set of tiles.
      EXPECT_EQ(all[predicted[i].index], tile);
      EXPECT_EQ(predicted[i].face.name, tile->getFaceValue());
      EXPECT_EQ(predicted[i].layer, tile->getLayerIndex());
    }
    while (copy.canRedo()) copy.redo(board.grid, all, plainHistoryFaces());
  }
}

TEST(DealRandom, ItsOutputIsFixedByTheNumberAlone) {
  // Pinned values: a change here changes every numbered deal players have noted.
  EXPECT_EQ(DealRandom(1).next32(), 263258118u);
  std::vector<int> draws;
  DealRandom table(2024);
  for (int i = 0; i < 6; ++i) draws.push_back(table.range(0, 100));
  EXPECT_EQ(draws, (std::vector<int>{21, 69, 95, 94, 32, 20}));
  // Seeding again restarts the sequence from its beginning, whatever was drawn before: the first
  // draw is 21 once more.
  table.seed(2024);
  EXPECT_EQ(table.range(0, 100), 21);
  // Both ends of the range belong to it, so equal ends are valid and leave a single answer.
  // Negative ends work as well.
  EXPECT_EQ(table.range(5, 5), 5);
  EXPECT_EQ(table.range(-3, -2), -3);
}

TEST(DealRandom, TheSameNumberDealsTheSameFacesAndAnotherNumberOthers) {
  // The dealt level is a temporary that lives to the end of the full expression, long enough for
  // facesOf to read through the tile pointers.
  const std::vector<TileFace> faces = facesOf(dealShippedLevel(22, 31337).board.allTiles());
  EXPECT_EQ(facesOf(dealShippedLevel(22, 31337).board.allTiles()), faces);
  EXPECT_NE(facesOf(dealShippedLevel(22, 31338).board.allTiles()), faces);
}

}  // namespace
