// Checked access to an art set's pictures.
#include "game/tiles/tile_sprites_set.h"

const engine::Sprite& TileSpritesSet::spriteAt(int i) const {
  static const engine::Sprite none;
  if (i < 0 || i >= static_cast<int>(sprites.size())) return none;
  return sprites[static_cast<size_t>(i)];
}
