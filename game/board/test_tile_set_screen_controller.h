// TestTileSetScreenController: the developer screen that lays out a whole
// tile art set for inspection. Each picture k goes to the first not yet used
// object under "TileCanvas" named like face k, with the face name in that
// object's child text; a canvas with one object per name shows the whole set.
// The tile sheet scene (scenes/tile_sheet_scene.cpp) is built on it. Owned by
// the tiles subsystem.
#pragma once

#include <vector>

#include "game/ui/screen_controller.h"

class TileNames;
class TileSpritesSet;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class TestTileSetScreenController : public ScreenController {
 public:
  engine::Weak<TileNames> tileNames;
  engine::Weak<TileSpritesSet> tileSpritesSet;
  std::vector<engine::Weak<TileSpritesSet>> tileSpriteSets;  // nothing reads it
  std::vector<engine::Weak<engine::SceneObject>> usedTiles;

  void onCreate() override;
  void onFirstFrame() override;

 private:
  bool isUsed(const engine::SceneObject* o) const;
};
