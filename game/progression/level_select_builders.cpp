// Card panels and screen backgrounds for the menu screens.
#include "game/progression/level_select_builders.h"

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

namespace {
// The interface pictures are drawn at twice their display size.
constexpr float PICTURE_PIXELS_PER_UNIT = 200;
// The panel picture's corners: 64 of its 192 pixels on each side.
constexpr float PANEL_MARGIN_PIXELS = 64;
}  // namespace

// Builds the panel from nine pieces centred on the parent. Corners scale evenly, edges stretch
// along one axis and the middle stretches along both, so a panel of any size keeps its rounding.
void addPanel(engine::World& world, SceneObject& parent, Vec2 size, int order, engine::Color tint,
              const std::string& name) {
  auto texture = engine::loadTexture(ui_builders::uiPicturePath("dialog_panel.png"));
  const float tw = float(texture->width()), th = float(texture->height());
  const float mp = PANEL_MARGIN_PIXELS;
  // Small cards take smaller corners, so the rounding never overlaps.
  const float m = std::min(mp / PICTURE_PIXELS_PER_UNIT, std::min(size.x, size.y) / 2.5f);
  const float srcX[3] = {0, mp, tw - mp}, srcW[3] = {mp, tw - 2 * mp, mp};
  const float srcY[3] = {0, mp, th - mp}, srcH[3] = {mp, th - 2 * mp, mp};
  constexpr float OVERLAP = 0.02f;  // pieces reach under their neighbours: no seams
  // A 3 by 2 panel gets corners of min(0.32, 0.8) = 0.32 and a middle 3 - 0.64 + 0.02 = 2.38 wide.
  // One only 0.5 high gets corners of 0.2. Two corners take at most 0.8 of the shorter side, so
  // room for the middle remains.
  const float dstW[3] = {m, std::max(size.x - 2 * m, 0.0f) + OVERLAP, m};
  const float dstH[3] = {m, std::max(size.y - 2 * m, 0.0f) + OVERLAP, m};
  const float cx[3] = {-size.x / 2 + m / 2, 0, size.x / 2 - m / 2};
  // Row 0 is the top of the picture, where its y is 0, and so takes the highest world position.
  // Both orders must change together or the panel turns upside down.
  const float cy[3] = {size.y / 2 - m / 2, 0, -size.y / 2 + m / 2};
  SceneObject* panel = world.createObject(name, &parent);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SceneObject* piece = world.createObject("Piece" + std::to_string(row * 3 + col), panel);
      auto* r = piece->addComponent<engine::SpriteRenderer>();
      r->sprite.texture = texture;
      r->sprite.rect = {srcX[col], srcY[row], srcW[col], srcH[row]};
      r->sprite.pixelsPerUnit = PICTURE_PIXELS_PER_UNIT;
      r->sortingOrder = order;
      r->color = tint;
      // The natural size depends on the rectangle and the pixels per unit, so both are set before
      // it is read.
      const Vec2 natural = r->sprite.size();
      piece->setLocalPosition({cx[col], cy[row], 0});
      // A picture no wider or higher than two margins leaves no middle. That piece is scaled to 0
      // instead of dividing by zero.
      piece->setLocalScale({natural.x > 0 ? dstW[col] / natural.x : 0, natural.y > 0 ? dstH[row] / natural.y : 0, 1});
    }
  }
}

engine::Sprite roundedRectSprite(Vec2 size, float radius) {
  constexpr float PIXELS_PER_UNIT = 100;
  static std::map<std::pair<int, int>, engine::Sprite> cache;
  const int w = std::max(1, static_cast<int>(std::lround(size.x * PIXELS_PER_UNIT)));
  const int h = std::max(1, static_cast<int>(std::lround(size.y * PIXELS_PER_UNIT)));
  if (auto it = cache.find({w, h}); it != cache.end()) return it->second;
  engine::Image image(w, h);
  // Holding the radius to half the shorter side keeps r <= w - r and r <= h - r, which std::clamp
  // needs below.
  const float r = std::min(radius * PIXELS_PER_UNIT, std::min(w, h) / 2.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // The nearest point of the rectangle inset by r. Along straight edges the distance to it
      // stays below r, so only the corners get rounded.
      const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
      // Coverage fades over one pixel around the radius. With r = 10, a distance of 9.5 is opaque,
      // 10 gives 0.5 and so alpha 128, and 10.5 is clear.
      const float coverage = std::clamp(r + 0.5f - std::hypot(px - cx, py - cy), 0.0f, 1.0f);
      std::uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
    }
  }
  engine::Sprite sprite = engine::Sprite::whole(engine::textureFromImage(std::move(image), "rounded rect"), PIXELS_PER_UNIT);
  cache.emplace(std::make_pair(w, h), sprite);
  return sprite;
}

SceneObject* makeCardObject(engine::World& world, const CardOptions& o) {
  SceneObject* card = world.createObject(o.name, o.parent);
  card->setLocalPosition(o.position);
  auto* collider = card->addComponent<engine::BoxCollider2D>();
  // The touch area is slightly smaller than the picture: a card 2 units wide answers on 1.88,
  // leaving 0.06 free at each side.
  collider->size = {o.size.x * 0.94f, o.size.y * 0.94f};
  addPanel(world, *card, o.size, o.sortingOrder);
  SceneObject* down = world.createObject("DownState", card);
  // Drawn one order above the card and partly transparent, so the card still shows through it. It
  // starts hidden.
  addPanel(world, *down, o.size, o.sortingOrder + 1, {0.80f, 0.86f, 0.86f, 0.55f});
  down->setActive(false);
  SceneObject* ring = world.createObject("Highlighter", card);
  // The ring is 0.22 larger in each direction and one order below the card, so only a rim of 0.11
  // shows around it.
  addPanel(world, *ring, {o.size.x + 0.22f, o.size.y + 0.22f}, o.sortingOrder - 1, {1.0f, 0.79f, 0.30f, 1});
  ring->setActive(false);
  return card;
}

SceneObject* makeScreenBackground(engine::World& world, const std::string& picture, engine::Color tint) {
  SceneObject* plane = world.createObject("BackgroundPlane");
  // The depth of 100 and the sorting order of -1000 put the plane behind the screen's other
  // pictures.
  plane->setPosition({0, 0, 100});
  plane->setLocalScale({40, 40, 1});
  auto* mesh = plane->addComponent<engine::MeshRenderer>();
  mesh->sortingOrder = -1000;
  auto material = std::make_shared<engine::Material>();
  material->name = "BackgroundMaterial";
  material->mainTexture = engine::loadTexture(tile_art::assetPath("backgrounds/" + picture));
  material->color = tint;
  // The picture repeats 15 times each way, so a single copy is not stretched over the whole scaled
  // plane.
  material->tiling = {15, 15};
  mesh->setMaterial(material);
  return plane;
}

}  // namespace level_select_builders
