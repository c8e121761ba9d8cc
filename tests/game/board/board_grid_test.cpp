// Tests of the slot grid and the free-tile rule on small hand-made boards.
#include "game/board/board_grid.h"

#include "board_fixture.h"

namespace {

using board_fixture::boardOf;
using board_fixture::tileAt;

// Plays a tile the way the game leaves it: flagged, gone from its cells and off the unmatched
// list. It does not ask whether the tile is free, which lets a test remove a blocked one. The tile
// must still be in the list, because the position found is erased unchecked.
void takeInPlay(PlainBoard& board, PlainBoardTile& tile) {
  tile.setMatched(true);
  board.grid.removeFromSlot(tile);
  auto& unmatched = board.grid.mUnmatchedTileControllersArray;
  unmatched.erase(std::find(unmatched.begin(), unmatched.end(), &tile));
}

// A tile is free when no unmatched tile lies on it in the next layer up and at least one of its
// sides, left or right, is open. A side beyond the edge of the grid counts as open.
TEST(FreeTileRule, SidesAndStaggers) {
  struct Tile {
    // The position of the tile's top left cell; the tile also covers the next row and the next
    // column.
    int layer, row, column;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> layers;
    Tile target;
    std::vector<Tile> matchedFirst;  // flagged matched before the question
    bool free;
  };
  // In the half-row cases the target covers rows 1 and 2, so its left cells belong to two
  // different tiles, one from row 0 and one from row 2. Matching one of them still leaves that
  // side blocked. The last case shows that a tile two layers up does not block when the cells
  // directly above are empty.
  const std::vector<Case> cases = {
      {"column 0, neighbour on the right", {{"101010", "000000"}}, {0, 0, 0}, {}, true},
      {"between two neighbours", {{"101010", "000000"}}, {0, 0, 2}, {}, false},
      {"left neighbour matched", {{"101010", "000000"}}, {0, 0, 2}, {{0, 0, 0}}, true},
      {"right neighbour matched", {{"101010", "000000"}}, {0, 0, 2}, {{0, 0, 4}}, true},
      {"last anchor column, left blocked", {{"101", "000"}}, {0, 0, 2}, {}, true},
      // Left cells hold two tiles, half a row above and below.
      {"half-row stagger on the left, both there", {{"100000", "001010", "100000", "000000"}}, {0, 1, 2}, {}, false},
      {"half-row stagger on the left, one matched",
       {{"100000", "001010", "100000", "000000"}},
       {0, 1, 2},
       {{0, 0, 0}},
       false},
      {"half-row stagger on the left, both matched",
       {{"100000", "001010", "100000", "000000"}},
       {0, 1, 2},
       {{0, 0, 0}, {0, 2, 0}},
       true},
      {"half-row stagger on the right", {{"000010", "101000", "000010", "000000"}}, {0, 1, 2}, {}, false},
      {"half-tile stagger above, right half", {{"1000", "0000"}, {"0100", "0000"}}, {0, 0, 0}, {}, false},
      {"half-tile stagger above, one row down",
       {{"1000", "0000", "0000"}, {"0000", "1000", "0000"}},
       {0, 0, 0},
       {},
       false},
      {"tile above matched", {{"1000", "0000"}, {"0100", "0000"}}, {0, 0, 0}, {{1, 0, 1}}, true},
      {"two layers up over a gap",
       {{"001000", "000000"}, {"100010", "000000"}, {"001000", "000000"}},
       {0, 0, 2},
       {},
       true},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh board, so matched flags do not carry over.
    PlainBoard board = boardOf(c.layers);
    // The tiles are only flagged here and keep their cells, so the rule has to look at the flag
    // and not just at whether a cell is filled.
    for (const Tile& t : c.matchedFirst) tileAt(board, t.layer, t.row, t.column).setMatched(true);
    const BoardTile& target = tileAt(board, c.target.layer, c.target.row, c.target.column);
    EXPECT_EQ(board.grid.canTileBeMoved(target), c.free) << c.what;
  }
}

// The right tile is held only by the one on top of it, and the middle tile by its two neighbours.
// Removing top and then right frees them in turn, with no refresh between the removal and the next
// question.
TEST(FreeTileRule, ANeighbourTakenInPlayFreesTheTileAtOnce) {
  PlainBoard board = boardOf({{"101010", "000000"}, {"000010", "000000"}});
  PlainBoardTile& middle = tileAt(board, 0, 0, 2);
  PlainBoardTile& top = tileAt(board, 1, 0, 4);
  PlainBoardTile& right = tileAt(board, 0, 0, 4);
  EXPECT_FALSE(board.grid.canTileBeMoved(middle));
  EXPECT_FALSE(board.grid.canTileBeMoved(right));
  takeInPlay(board, top);
  // Two opposite corners of the block are checked, because removal has to empty all of the tile's
  // cells and not just the anchor.
  EXPECT_EQ(board.grid.mSlots.at(1, 0, 4), nullptr);
  EXPECT_EQ(board.grid.mSlots.at(1, 1, 5), nullptr);
  EXPECT_TRUE(board.grid.canTileBeMoved(right));
  takeInPlay(board, right);
  EXPECT_TRUE(board.grid.canTileBeMoved(middle));
}

TEST(SlotGrid, NeighbourListsVisitCellsInOrderAndStayInsideTheGrid) {
  // A and B side by side, one tile centred across them on the layer above.
  PlainBoard board = boardOf({{"1010", "0000"}, {"0100", "0000"}});
  // With a on columns 0 and 1, b on 2 and 3, and top on 1 and 2, top shares one column with each
  // of the lower tiles.
  PlainBoardTile& a = tileAt(board, 0, 0, 0);
  PlainBoardTile& b = tileAt(board, 0, 0, 2);
  PlainBoardTile& top = tileAt(board, 1, 0, 1);

  // No value means the cells asked for lie outside the grid, here column -1, while an empty list
  // means they exist but hold nothing. The lists have one entry per filled cell, so a neighbour
  // touching both rows appears twice.
  EXPECT_FALSE(board.grid.getTilesLeftOf(a).has_value());
  EXPECT_EQ(board.grid.getTilesRightOf(a), (BoardTileList{&b, &b}));
  EXPECT_EQ(board.grid.getTilesLeftOf(b), (BoardTileList{&a, &a}));
  EXPECT_EQ(board.grid.getTilesRightOf(b), BoardTileList{});  // cells of column 4 exist and are empty
  // The centred upper tile covers the right column of A and the left column of B.
  EXPECT_EQ(board.grid.getTilesAbove(a), (BoardTileList{&top, &top}));
  EXPECT_EQ(board.grid.getTilesAbove(b), (BoardTileList{&top, &top}));
  EXPECT_FALSE(board.grid.getTilesAbove(top).has_value());
  // a and b share both rows and still do not overlap, so common rows are not enough. Each of them
  // does share a column with top.
  EXPECT_TRUE(board.grid.isOverlappingY(a, top));
  EXPECT_TRUE(board.grid.isOverlappingY(top, b));
  EXPECT_FALSE(board.grid.isOverlappingY(a, b));
  // A tile in the last row and column reaches row `height` and column `width`.
  PlainBoard corner = boardOf({{"000", "001"}});
  // The anchor is at row 1, column 2 of a layout 3 wide and 2 high, so the block ends at row 2,
  // column 3. The grid therefore needs one row and one column more than the layout.
  EXPECT_EQ(corner.grid.mSlots.at(0, 2, 3), corner.tiles[0].get());
  EXPECT_EQ(corner.grid.mSlots.at(0, 4, 6), nullptr);  // outside the grid reads empty
}

// Covered means that all four cells above the tile are filled, no matter by how many tiles. In the
// case with two staggered tiles the bottom one spans columns 1 and 2, and the upper ones on 0 to 1
// and 2 to 3 fill one column each. The top layer has nothing above it and is never covered.
TEST(SlotGrid, CompletelyCoveredAbove) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> layers;
    bool covered;
  };
  const std::vector<Case> cases = {
      {"one tile exactly above", {{"1000", "0000", "0000"}, {"1000", "0000", "0000"}}, true},
      {"one staggered tile", {{"1000", "0000", "0000"}, {"0100", "0000", "0000"}}, false},
      {"one tile half a row down", {{"1000", "0000", "0000"}, {"0000", "1000", "0000"}}, false},
      {"two staggered tiles fill the block",
       {{"0100", "0000", "0000", "0000"}, {"1010", "0000", "0000", "0000"}},
       true},
      {"top layer", {{"1000", "0000", "0000"}}, false},
  };
  for (const Case& c : cases) {
    PlainBoard board = boardOf(c.layers);
    // Each layout has exactly one tile in its bottom layer, and that tile comes first in the list.
    const BoardTile& bottom = *board.tiles.front();
    EXPECT_EQ(board.grid.isCompletelyCoveredAbove(bottom), c.covered) << c.what;
  }
}

TEST(MoveQueries, AnyMoreMoveAndMovableTiles) {
  // Two "a" tiles stacked, two "b" tiles side by side but blocked by a tile between them.
  PlainBoard board = boardOf({{"10101010", "00000000"}, {"10000000", "00000000"}});
  tileAt(board, 0, 0, 0).setFaceValue("a", 0);
  tileAt(board, 1, 0, 0).setFaceValue("a", 0);
  tileAt(board, 0, 0, 2).setFaceValue("b", 1);
  tileAt(board, 0, 0, 4).setFaceValue("c", 2);
  tileAt(board, 0, 0, 6).setFaceValue("b", 1);
  // Free: the upper "a" and the right "b"; the left "b" lies between "a" and "c".
  EXPECT_FALSE(board.grid.isThereAnyMoreMove());

  const BoardTileList& first = board.grid.getArrayOfMovableTiles();
  // The order follows the grid, lower layer first, which is why the right "b" comes before the
  // upper "a".
  EXPECT_EQ(first, (BoardTileList{&tileAt(board, 0, 0, 6), &tileAt(board, 1, 0, 0)}));
  // Removing "c" opens the right side of the left "b", and removing the upper "a" uncovers the
  // lower one. Three tiles are then free, and the two "b" tiles make a move.
  takeInPlay(board, tileAt(board, 0, 0, 4));
  takeInPlay(board, tileAt(board, 1, 0, 0));
  const BoardTileList& second = board.grid.getArrayOfMovableTiles();
  // A caller that needs the earlier result has to copy it, since the next call overwrites the
  // contents behind the reference.
  EXPECT_EQ(&first, &second);  // the same list object, refilled
  EXPECT_EQ(second.size(), 3u);
  EXPECT_TRUE(board.grid.isThereAnyMoreMove());
  EXPECT_EQ(board.grid.getNumberOfTilesTilesAtLayerIndex(0), 3);
  EXPECT_EQ(board.grid.getNumberOfTilesTilesAtLayerIndex(1), 0);
  EXPECT_FALSE(board.grid.areAllTilesRemoved());

  board.grid.clear();
  EXPECT_FALSE(board.grid.isThereAnyMoreMove());
  EXPECT_TRUE(board.grid.noMoreTiles());
  EXPECT_TRUE(board.grid.areAllTilesRemoved());
}

// The faces match, but the lower tile is covered, so only one tile is free. Being the last two
// tiles earns them no exception.
TEST(MoveQueries, TheLastPairStackedIsNoMove) {
  PlainBoard board = boardOf({{"10", "00"}, {"10", "00"}});
  for (auto& tile : board.tiles) tile->setFaceValue("dot1", 0);
  EXPECT_FALSE(board.grid.isThereAnyMoreMove());
}

TEST(SlotGrid, PlacingATileOffTheBoardIsRefused) {
  BoardGrid grid;
  // The arguments are width, height and layers, so anchors may lie in rows 0 and 1 of layer 0. Row
  // 2 exists only to hold the lower half of a tile anchored in row 1.
  grid.reset(4, 2, 1);
  PlainBoardTile off(0, 2, 0);
  PlainBoardTile wrongLayer(1, 0, 0);
  EXPECT_FALSE(grid.placeTile(off));
  EXPECT_FALSE(grid.placeTile(wrongLayer));
  // The loop deliberately reads past the grid, which gives empty cells, to show that a refused
  // tile leaves no part of its block behind.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c) EXPECT_EQ(grid.mSlots.at(0, r, c), nullptr);
  }
}

}  // namespace
