// The board-to-solver conversion; see board_solver_bridge.h.
#include "game/board/board_solver_bridge.h"

// Translates between tile pointers and solver indices, where a tile's index is its place in the
// list. The same list in the same order must therefore be used to build the board and to read its
// solution back.
SolverBoard solverBoardOf(const BoardTileList& tiles) {
  SolverBoard board;
  board.tiles.reserve(tiles.size());
  for (const BoardTile* tile : tiles)
    board.tiles.push_back({tile->getLayerIndex(), tile->getAnchorRow(), tile->getAnchorColumn(), tile->getFaceValue()});
  return board;
}

bool pairsClearTiles(const std::vector<TilesPair>& pairs, const BoardTileList& tiles) {
  std::vector<SolverPair> indexed;
  auto indexOf = [&](const BoardTile* tile) {
    for (std::size_t i = 0; i < tiles.size(); ++i)
      if (tiles[i] == tile) return static_cast<int>(i);
    return -1;
  };
  for (const TilesPair& pair : pairs) indexed.push_back({indexOf(pair.tile1), indexOf(pair.tile2)});
  return checkSolverSolution(solverBoardOf(tiles), indexed).empty();
}

std::vector<TilesPair> tilesPairsOf(const SolverResult& result, const BoardTileList& tiles) {
  std::vector<TilesPair> pairs;
  const int n = static_cast<int>(tiles.size());
  for (const SolverPair& p : result.solution) {
    // One index outside the list discards the whole solution, not just its pair: with 32 tiles, an
    // index of 32 gives an empty result.
    if (p.first < 0 || p.second < 0 || p.first >= n || p.second >= n) return {};
    pairs.push_back({tiles[p.first], tiles[p.second]});
  }
  return pairs;
}
