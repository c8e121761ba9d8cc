// Where the board's keyboard and gamepad focus goes: from the focused tile to
// the nearest tile lying in the pressed direction on screen. Engine-free and
// given plain points, so the choice tests on hand-made boards; the board
// screen feeds it the positions of the tiles a player can see.
#pragma once

#include <vector>

enum class CursorDirection { Left, Right, Up, Down };

// A tile's place on screen, y growing upward.
struct CursorSpot {
  float x = 0;
  float y = 0;
};

// The spot the focus moves to from `from` in `direction`, or -1 when none lies
// that way (the focus never wraps round). Distances count in tile sizes
// (`tileWidth` across, `tileHeight` up), so a column and a row weigh the same.
// A spot must lie at least a quarter tile further that way; of those, the ones
// within 45 degrees of the direction win over the ones further aside, and the
// nearest wins, a step aside counting one and a half steps ahead. So a tile
// lying half a tile aside (a half-offset board) is reached before one a whole
// tile further on.
int nextCursorSpot(CursorSpot from, const std::vector<CursorSpot>& spots, CursorDirection direction, float tileWidth,
                   float tileHeight);

// The spot nearest `at` (where the focus goes when its tile leaves), or -1.
int nearestCursorSpot(CursorSpot at, const std::vector<CursorSpot>& spots, float tileWidth, float tileHeight);
