// Taking pairs on the scene-free boards of board_fixture.h with the move
// history recording them, for the history and saved-board tests.
#pragma once

#include "board_fixture.h"
#include "game/board/move_history.h"

namespace board_fixture {

// Takes a pair as a player would, recorded in the history first: both
// flagged, out of the grid and out of the unmatched list.
inline void takePair(PlainBoard& board, MoveHistory& history, const TilesPair& pair) {
  EXPECT_TRUE(history.recordPair(board.grid, board.allTiles(), *pair.tile1, *pair.tile2));
  for (BoardTile* tile : {pair.tile1, pair.tile2}) {
    tile->setMatched(true);
    board.grid.removeFromSlot(*tile);
  }
  std::erase_if(board.grid.mUnmatchedTileControllersArray,
                [&](BoardTile* t) { return t == pair.tile1 || t == pair.tile2; });
}

}  // namespace board_fixture
