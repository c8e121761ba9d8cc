// TileSpritesSet: one tile art set, the face pictures of every tile. Picture
// i belongs to face i of the names list (TileNames). Its values are set by
// the art-set builders (game/tiles/tile_templates.h). Owned by the tiles
// subsystem.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/render/sprite.h"

class TileSpritesSet : public engine::Behaviour {
 public:
  // Added to a face picture's size when it is fitted into the face area.
  float paddingPixels = 0;
  std::vector<engine::Sprite> sprites;
  // Fill the face area and let the mask clip, instead of fitting inside it.
  bool shouldUpscaleToFillTileMask = false;
  // Body pictures, plain and selected; nothing in the game reads them.
  std::vector<engine::Sprite> tileSprites;
  std::vector<engine::Sprite> tileSpritesSelected;

  // Picture i, or an empty sprite when the set has no picture i.
  const engine::Sprite& spriteAt(int i) const;
};
