// TileComparer: the order in which the board draws the tiles of a layer and
// the thumbnail generator walks them. Ascending, tiles come from the top of
// the board down and, within a row, from the centre line outwards.
#pragma once

class TileController;

class TileComparer {
 public:
  // -1, 0 or +1; a missing tile sorts first.
  int Compare(const TileController* a, const TileController* b) const;
  // A strict weak ordering for std::sort / std::stable_sort.
  bool operator()(const TileController* a, const TileController* b) const {
    if (!a && !b) return false;
    return Compare(a, b) < 0;
  }

  // Distance from (0, 10000) to the tile's world position.
  static double keyOf(const TileController& tile);
};
