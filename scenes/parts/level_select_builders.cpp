// Card panels and screen backgrounds for the menu screens.
#include "scenes/parts/level_select_builders.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/tiles/tile_templates.h"
#include "game/ui/ui_builders.h"

using engine::SceneObject;
using engine::Vec2;

namespace level_select_builders {

// Builds the visual pieces of menu screens straight from engine objects. makeCardObject stacks
// several addPanel nine-slices on one object and separates them by sorting orders offset from the
// card's own, leaving the pressed and focus layers switched off. roundedRectSprite paints its
// picture pixel by pixel and keeps the result in a static cache, the one state here that outlives
// a call.
void addPanel(engine::World& world, SceneObject& parent, Vec2 size, int order, engine::Color tint,
              const std::string& name) {
  SceneObject* panel = world.createObject(name, &parent);
  // 64 of the picture's 192 pixels on each side keep the rounded corners whole.
  ui_builders::addNineSlice(world, *panel, "dialog_panel.png", size, 64, order, tint, "Piece");
}

engine::Sprite roundedRectSprite(Vec2 size, float radius) {
  constexpr float PIXELS_PER_UNIT = 100;
  static std::map<std::pair<int, int>, engine::Sprite> cache;
  // Sizes are rounded to whole pixels, at least one, and the pair is the cache key: 3.001 and 3.0
  // units both give 300 and share a sprite.
  const int w = std::max(1, static_cast<int>(std::lround(size.x * PIXELS_PER_UNIT)));
  const int h = std::max(1, static_cast<int>(std::lround(size.y * PIXELS_PER_UNIT)));
  if (auto it = cache.find({w, h}); it != cache.end()) return it->second;
  engine::Image image(w, h);
  // Capped at half the shorter side, because std::clamp below needs r <= w - r: a 100 by 50
  // picture with a radius of 40 pixels uses 25.
  const float r = std::min(radius * PIXELS_PER_UNIT, std::min(w, h) / 2.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
      // The distance from the rectangle inset by r becomes a one-pixel soft edge: with r = 25, a
      // distance of 24.5 is opaque, 25 gives half and 25.5 nothing.
      const float coverage = std::clamp(r + 0.5f - std::hypot(px - cx, py - cy), 0.0f, 1.0f);
      std::uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
    }
  }
  engine::Sprite sprite =
      engine::Sprite::whole(engine::textureFromImage(std::move(image), "rounded rect"), PIXELS_PER_UNIT);
  cache.emplace(std::make_pair(w, h), sprite);
  return sprite;
}

SceneObject* makeCardObject(engine::World& world, const CardOptions& o) {
  SceneObject* card = world.createObject(o.name, o.parent);
  card->setLocalPosition(o.position);
  auto* collider = card->addComponent<engine::BoxCollider2D>();
  collider->size = {o.size.x * 0.94f, o.size.y * 0.94f};
  addPanel(world, *card, o.size, o.sortingOrder);
  SceneObject* down = world.createObject("DownState", card);
  addPanel(world, *down, o.size, o.sortingOrder + 1, {0.80f, 0.86f, 0.86f, 0.55f});
  down->setActive(false);
  // The keyboard focus: a gold ring wide enough to show around a card's
  // "selected" ring too, and drawn beneath it, so the two never hide each other.
  SceneObject* ring = world.createObject("Highlighter", card);
  // The extra 0.42 leaves 0.21 showing on each side. With the default order of 10 the ring draws
  // at 8, the panel at 10 and "DownState" at 11.
  addPanel(world, *ring, {o.size.x + 0.42f, o.size.y + 0.42f}, o.sortingOrder - 2, {1.0f, 0.79f, 0.30f, 1});
  ring->setActive(false);
  return card;
}

SceneObject* makeScreenBackground(engine::World& world, const std::string& picture, engine::Color tint) {
  SceneObject* plane = world.createObject("BackgroundPlane");
  plane->setPosition({0, 0, 100});
  plane->setLocalScale({40, 40, 1});
  auto* mesh = plane->addComponent<engine::MeshRenderer>();
  mesh->sortingOrder = -1000;
  auto material = std::make_shared<engine::Material>();
  material->name = "BackgroundMaterial";
  material->mainTexture = engine::loadTexture(tile_art::assetPath("backgrounds/" + picture));
  material->color = tint;
  material->tiling = {15, 15};
  mesh->setMaterial(material);
  return plane;
}

}  // namespace level_select_builders
