// The board screen's move queries, forwarded to its BoardGrid, and the
// visibility pass that switches off tiles no part of which can show; see
// board_screen_controller.h.
#include "engine/world.h"
#include "game/board/board_screen_controller.h"
#include "game/tiles/tile_controller.h"

// Reads slot occupancy alone to decide whether a tile can show. A tile fills the two-by-two block
// from its anchor, and it counts as hidden when the layer above fills that block and the cells
// past its right and lower edges, while its own layer is filled to the left, right and below.
// updateVisibility() applies this test to a snapshot of the unmatched tiles, walked backwards; the
// other methods pass their calls to mGrid and keep no answer of their own.
bool isTileHiddenByNeighbours(const BoardGrid& grid, const BoardTile& tile, int maxNumberOfLayers) {
  const SlotGrid& s = grid.mSlots;
  const int r = tile.getAnchorRow();
  const int c = tile.getAnchorColumn();
  const int L = tile.getLayerIndex();
  const int U = L + 1;
  auto filled = [&s](int layer, int row, int column) { return s.at(layer, row, column) != nullptr; };
  // A tile on the top layer has nothing above it and stays shown: with four layers, index 3 gives
  // U = 4. The test also keeps the lookups on U below within the layers of the grid.
  if (U >= maxNumberOfLayers || U >= s.layers()) return false;
  // Covered: the layer above fills the whole block.
  if (!(filled(U, r, c) && filled(U, r, c + 1) && filled(U, r + 1, c) && filled(U, r + 1, c + 1))) return false;
  // Boxed in on its own layer: left, right, below.
  if (!(c >= 1 && filled(L, r, c - 1) && filled(L, r + 1, c - 1))) return false;
  // The block ends at column c + 1, so a tile at the right edge has no neighbour there and stays
  // shown. With the row check below, this bounds the later lookups at r + 2 and c + 2.
  if (!(c + 2 < grid.mNumberOfColumns && filled(L, r, c + 2) && filled(L, r + 1, c + 2))) return false;
  if (!(r + 2 < grid.mNumberOfRows && filled(L, r + 2, c) && filled(L, r + 2, c + 1))) return false;
  // Below right, on both layers.
  if (!(filled(L, r + 2, c + 2) && filled(U, r + 2, c + 2))) return false;
  // The layer above also reaches over the right and lower edges.
  return filled(U, r, c + 2) && filled(U, r + 1, c + 2) && filled(U, r + 2, c) && filled(U, r + 2, c + 1);
}

std::vector<TileController*> BoardScreenController::unmatchedTiles() const {
  std::vector<TileController*> out;
  out.reserve(mGrid.mUnmatchedTileControllersArray.size());
  for (BoardTile* tile : mGrid.mUnmatchedTileControllersArray) {
    // Entries that are not TileControllers are dropped, so the result can be shorter than the
    // grid's list.
    if (auto* t = dynamic_cast<TileController*>(tile)) out.push_back(t);
  }
  return out;
}

bool BoardScreenController::canTileBeMoved(TileController& tile) { return mGrid.canTileBeMoved(tile); }
bool BoardScreenController::isCompletelyCoveredAbove(TileController& tile) {
  return mGrid.isCompletelyCoveredAbove(tile);
}
bool BoardScreenController::isOverlappingY(TileController& tile1, TileController& tile2) {
  return mGrid.isOverlappingY(tile1, tile2);
}
const BoardTileList& BoardScreenController::getArrayOfMovableTiles() { return mGrid.getArrayOfMovableTiles(); }
bool BoardScreenController::isThereAnyMoreMove() const { return mGrid.isThereAnyMoreMove(); }
bool BoardScreenController::areAllTilesRemoved() const { return mGrid.areAllTilesRemoved(); }
bool BoardScreenController::noMoreTiles() const { return mGrid.noMoreTiles(); }
void BoardScreenController::removeFromSlot(TileController& tile) { mGrid.removeFromSlot(tile); }
int BoardScreenController::getNumberOfTilesTilesAtLayerIndex(int layerIndex) const {
  return mGrid.getNumberOfTilesTilesAtLayerIndex(layerIndex);
}

void BoardScreenController::updateVisibility() {
  if (mShouldShowMovableTiles) markMovableTiles();
  const std::vector<TileController*> tiles = unmatchedTiles();
  for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
    TileController* tile = *it;
    // Switched on before the test, because a tile hidden by an earlier pass may have lost a
    // neighbour since.
    tile->object().setActive(true);
    tile->setVisible(true);
    tile->setReadyForCaching(true);
    tile->updateVisibility();
    if (isTileHiddenByNeighbours(mGrid, *tile, MAX_NUMBER_OF_LAYERS)) tile->object().setActive(false);
  }
}
