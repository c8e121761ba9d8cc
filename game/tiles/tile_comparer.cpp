// Tile ordering by distance from a point far above the board's centre line.
#include "game/tiles/tile_comparer.h"

#include <cmath>

#include "game/tiles/tile_controller.h"

double TileComparer::keyOf(const TileController& tile) {
  double x = tile.getXPosition();
  double y = tile.getYPosition();
  return std::sqrt(x * x + (10000.0 - y) * (10000.0 - y));
}

int TileComparer::Compare(const TileController* a, const TileController* b) const {
  if (!a) return -1;
  if (!b) return 1;
  double ka = keyOf(*a), kb = keyOf(*b);
  if (ka < kb) return -1;
  if (ka > kb) return 1;
  return 0;
}
