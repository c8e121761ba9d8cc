// Between the board's rule objects and the engine-free solver: a position of
// BoardTiles becomes a SolverBoard (tile i of the list is tile i of the
// solver's board), and a solution comes back as TilesPairs of those tiles.
#pragma once

#include <vector>

#include "game/board/board_dealer.h"
#include "game/board/board_grid.h"
#include "game/solver/board_solver.h"

// The tiles in list order, each with its layer, anchor and face name.
SolverBoard solverBoardOf(const BoardTileList& tiles);

// The solution's pairs as the listed tiles; empty when the result has none.
std::vector<TilesPair> tilesPairsOf(const SolverResult& result, const BoardTileList& tiles);

// Whether the pairs, taken in order, clear exactly the listed tiles by the
// solver's rule: a deal's own pair list is such a witness of a winnable board.
bool pairsClearTiles(const std::vector<TilesPair>& pairs, const BoardTileList& tiles);
