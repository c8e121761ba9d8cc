// Filling the art set screen's canvas, face by face.
#include "game/board/test_tile_set_screen_controller.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "game/tiles/tile_names.h"
#include "game/tiles/tile_sprites_set.h"

namespace {

// Matches pictures to scene objects by name on the first frame and writes each name into a label
// below its object. The search goes depth first and tests an object before its children, so the
// scene's child order decides which of several equal names is filled first. Objects already filled
// are remembered in usedTiles, which the search consults to pass over them. The art set, the names
// list and the canvas must all be there, or nothing is filled.
engine::SceneObject* firstDescendant(engine::SceneObject& root,
                                     const std::function<bool(engine::SceneObject&)>& wanted) {
  for (engine::SceneObject* c : root.children()) {
    if (wanted(*c)) return c;
    if (auto* deeper = firstDescendant(*c, wanted)) return deeper;
  }
  return nullptr;
}

engine::TextLabel* childText(engine::SceneObject& o) {
  for (engine::SceneObject* c : o.children())
    if (auto* label = c->getComponentInChildren<engine::TextLabel>(true)) return label;
  return nullptr;
}

}  // namespace

void TestTileSetScreenController::onCreate() {
  ScreenController::onCreate();
  usedTiles.clear();
}

bool TestTileSetScreenController::isUsed(const engine::SceneObject* o) const {
  return std::any_of(usedTiles.begin(), usedTiles.end(), [o](const auto& w) { return w.get() == o; });
}

void TestTileSetScreenController::onFirstFrame() {
  ScreenController::onFirstFrame();
  TileSpritesSet* set = tileSpritesSet.get();
  TileNames* names = tileNames.get();
  engine::SceneObject* canvas = world().find("TileCanvas");
  if (!set || !names || !canvas) {
    engine::log::debug("tile set screen: no art set, names list or \"TileCanvas\"; nothing to show");
    return;
  }
  // A names list shorter than the art set leaves the extra pictures out.
  const size_t count = std::min(set->sprites.size(), names->names.size());
  for (size_t k = 0; k < count; ++k) {
    const std::string& name = names->names[k];
    // When a name occurs twice in the list, the second picture goes to the second object of that
    // name; with only one such object it is skipped.
    engine::SceneObject* cell =
        firstDescendant(*canvas, [&](engine::SceneObject& o) { return o.name() == name && !isUsed(&o); });
    if (!cell) continue;
    usedTiles.emplace_back(cell);
    // A canvas image takes precedence, and the sprite renderer is tried only without one.
    if (auto* image = cell->getComponent<engine::CanvasImage>()) {
      image->sprite = set->sprites[k];
    } else if (auto* sr = cell->getComponent<engine::SpriteRenderer>()) {
      sr->sprite = set->sprites[k];
    }
    if (auto* label = childText(*cell)) label->text = name;
  }
}
