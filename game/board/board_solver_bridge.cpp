// The board-to-solver conversion; see board_solver_bridge.h.
#include "game/board/board_solver_bridge.h"

SolverBoard solverBoardOf(const BoardTileList& tiles) {
    SolverBoard board;
    board.tiles.reserve(tiles.size());
    for (const BoardTile* tile : tiles)
        board.tiles.push_back({tile->getLayerIndex(), tile->getAnchorRow(), tile->getAnchorColumn(), tile->getFaceValue()});
    return board;
}

std::vector<TilesPair> tilesPairsOf(const SolverResult& result, const BoardTileList& tiles) {
    std::vector<TilesPair> pairs;
    const int n = static_cast<int>(tiles.size());
    for (const SolverPair& p : result.solution) {
        if (p.first < 0 || p.second < 0 || p.first >= n || p.second >= n) return {};
        pairs.push_back({tiles[p.first], tiles[p.second]});
    }
    return pairs;
}
