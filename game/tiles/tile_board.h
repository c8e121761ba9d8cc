// The part of the board screen a tile talks to. BoardScreenController
// implements it; tile tests implement it with a recording fake. The tile
// decides nothing about the rules: freedom, clicks and the end of the board
// are the board's answers.
#pragma once

class TileController;

class TileBoard {
 public:
  virtual ~TileBoard() = default;

  virtual bool isCompletelyCoveredAbove(TileController& tile) = 0;
  virtual bool canTileBeMoved(TileController& tile) = 0;
  virtual bool isStillGenerating() = 0;
  virtual void handleTileClicked(TileController& tile, bool isMovable, bool ignoreBarClick) = 0;
  // Clears the tile's four cells of the slot grid.
  virtual void removeFromSlot(TileController& tile) = 0;
  virtual void onTileMatchingAnimationHalfCompleted(TileController& tile) = 0;
  virtual void onTileMatchingAnimationCompleted() = 0;
};
