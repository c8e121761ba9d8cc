// Tile templates and art sets from the pictures in assets/. The positions
// follow the pictures' own geometry (tools/art/artlib/styles.py): the top
// face and everything drawn on it sit 0.7 units up and left of the body's
// centre, because the body picture carries its edge on the lower right.
#include "game/tiles/tile_templates.h"

#include <cstdio>

#include "engine/assets.h"
#include "engine/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/tiles/current_game_settings.h"
#include "game/tiles/tile_controller_2d.h"
#include "game/tiles/tile_highlighter.h"
#include "game/tiles/tile_names.h"
#include "game/tiles/tile_sprites_set.h"

namespace tile_art {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kSpriteTopFace{13.6f, 17.6f};
constexpr Vec2 kSpriteEdge{SPRITE_TILE_EDGE, SPRITE_TILE_EDGE};
constexpr Vec2 kSpriteBodySize{kSpriteTopFace.x + kSpriteEdge.x, kSpriteTopFace.y + kSpriteEdge.y};
constexpr Vec3 kTopFaceCentre{-SPRITE_TILE_EDGE / 2, SPRITE_TILE_EDGE / 2, 0};
// The drop shadow's centre, down and right of the body's.
constexpr Vec3 kShadowOffset{0.4f, -0.5f, 0};
constexpr Vec2 kSpriteFaceArea{12.4f, 16.4f};
constexpr Vec2 kPlainBodySize{14.0f, 18.0f};
// Padding added to a face picture when it is fitted into the face area.
constexpr float kArtSetPadding = 0.4f;

engine::Sprite picture(const std::string& relative) {
  return engine::Sprite::whole(engine::loadTexture(assetPath(relative)), PIXELS_PER_UNIT);
}

SceneObject* child(SceneObject& parent, const char* name, Vec3 position = {}) {
  SceneObject* o = parent.world().createObject(name, &parent);
  o->setLocalPosition(position);
  return o;
}

engine::SpriteRenderer* spriteChild(SceneObject& parent, const char* name, const std::string& relative, Vec3 position,
                                    Color color = Color::white()) {
  auto* sr = child(parent, name, position)->addComponent<engine::SpriteRenderer>();
  sr->sprite = picture(relative);
  sr->color = color;
  sr->setSortingLayerName(TileController2D::TILES_SORTING_LAYER);
  return sr;
}

void measuringBox(SceneObject& parent, const char* name, Vec2 size, Vec3 position = {}) {
  auto* box = child(parent, name, position)->addComponent<engine::BoxCollider2D>();
  box->size = size;
}

engine::ParticleEffect* effectChild(SceneObject& parent, const char* name, const std::string& texture) {
  auto* fx = child(parent, name, {0, 0, -0.1f})->addComponent<engine::ParticleEffect>();
  fx->texture = engine::loadTexture(assetPath(texture));
  fx->sortingLayer = engine::sortingLayerId(TileController2D::TILES_SORTING_LAYER);
  fx->sortingOrder = EFFECTS_SORTING_ORDER;
  fx->settings().playOnAwake = false;
  return fx;
}

// The hint sparkle, the burst on a match and the ring on a pickup.
void addEffects(SceneObject& tile) {
  {
    auto* fx = effectChild(tile, "HintParticleSystem", "effects/particle_sparkle.png");
    auto& s = fx->settings();
    s.looping = true;
    s.duration = 1;
    s.rateOverTime = 14;
    s.startLifetime = {0.6f, 1.0f};
    s.startSpeed = {0.5f, 2.0f};
    s.startSize = {2.0f, 3.5f};
    s.shape = engine::ParticleShape::Sphere;
    s.radius = 7;
    s.sizeAtDeath = 0.2f;
    s.colorAtDeath = {1, 1, 1, 0};
    s.startColor = {1.0f, 0.92f, 0.55f, 1};
  }
  {
    auto* fx = effectChild(tile, "MatchParticleSystem", "effects/particle_star.png");
    auto& s = fx->settings();
    s.looping = false;
    s.duration = 1;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 18}};
    s.startLifetime = {0.4f, 0.8f};
    s.startSpeed = {8.0f, 16.0f};
    s.startSize = {1.5f, 3.0f};
    s.shape = engine::ParticleShape::Sphere;
    s.radius = 2;
    s.colorAtDeath = {1, 1, 1, 0};
    s.startColor = {1.0f, 0.85f, 0.4f, 1};
  }
  {
    auto* fx = effectChild(tile, "PickupParticleSystem", "effects/particle_ring.png");
    auto& s = fx->settings();
    s.looping = false;
    s.duration = 0.5f;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 1}};
    s.startLifetime = 0.4f;
    s.startSpeed = 0.0f;
    s.startSize = 16.0f;
    s.sizeAtBirth = 0.8f;
    s.sizeAtDeath = 1.5f;
    s.colorAtDeath = {1, 1, 1, 0};
    s.startColor = {1.0f, 0.9f, 0.5f, 0.9f};
  }
}

void addHighlighter(SceneObject& tile, Vec3 scale) {
  SceneObject* h = child(tile, "Highlighter", {0, 0, -0.05f});
  h->setLocalScale(scale);
  auto* sr = h->addComponent<engine::SpriteRenderer>();
  sr->sprite = picture("effects/highlight_marker.png");
  sr->setSortingLayerName(TileController2D::TILES_SORTING_LAYER);
  sr->sortingOrder = EFFECTS_SORTING_ORDER - 1;
  h->addComponent<TileHighlighter>();
}

struct SpriteStyle {
  const char* name;
  Color darkColor;
  Color movable1, movable2;
  bool underlays;
};

void buildSpriteTile(SceneObject& root, const SpriteStyle& style) {
  const std::string dir = std::string("styles/") + style.name + "/";
  auto* tile = root.addComponent<TileController2D>();
  tile->initialNormalColor = Color::white();
  tile->initialDarkColor = style.darkColor;
  tile->canBeMovedColor1 = style.movable1;
  tile->canBeMovedColor2 = style.movable2;
  tile->is3D = false;
  // Pointer events reach the tile through this box until it gets its face.
  root.addComponent<engine::BoxCollider2D>()->size = kSpriteBodySize;

  measuringBox(root, "Dimensions", kSpriteBodySize);
  measuringBox(root, "Offset", kSpriteEdge);
  measuringBox(root, "FaceDimensions", kSpriteFaceArea, kTopFaceCentre);

  spriteChild(root, "TileShadow", dir + "tile_shadow.png", kShadowOffset);
  spriteChild(root, "Tile", dir + "tile_body.png", {});
  // Partly see-through, so a darkened or pulsing body tints the whole top face.
  spriteChild(root, "TileInnerArea", dir + "tile_inner.png", kTopFaceCentre, {1, 1, 1, 0.55f});
  spriteChild(root, "SelectedOverlay", dir + "selected_overlay.png", {});
  spriteChild(root, "CantBeSelectedOverlay", dir + "cant_select_overlay.png", {});

  // The face's shadow and underlays are copies of the face picture behind it.
  spriteChild(root, "ImageShadow", "tiles/classic/face00.png", kTopFaceCentre + Vec3{0.15f, -0.18f, 0},
              {0.25f, 0.2f, 0.1f, 0.22f});
  if (style.underlays) {
    spriteChild(root, "ImageUnderlay1", "tiles/classic/face00.png", kTopFaceCentre + Vec3{0.06f, -0.06f, 0},
                {0.5f, 0.45f, 0.35f, 0.35f});
  }
  auto* mask = child(root, "ImageMask", kTopFaceCentre)->addComponent<engine::SpriteMask>();
  mask->sprite = picture(dir + "face_mask.png");
  auto* image = spriteChild(root, "Image", "tiles/classic/face00.png", kTopFaceCentre);
  image->maskInteraction = engine::MaskInteraction::VisibleInsideMask;

  addHighlighter(root, {1, 1, 1});
  addEffects(root);
}

void buildPlainTile(SceneObject& root) {
  auto* body = root.addComponent<engine::MeshRenderer>();
  body->shape = engine::MeshShape::Plane;
  body->size = {kPlainBodySize.x, kPlainBodySize.y, 1};
  body->setSortingLayerName(TileController2D::TILES_SORTING_LAYER);
  auto normal = std::make_shared<engine::Material>();
  normal->name = "FlatTile";
  normal->mainTexture = engine::loadTexture(assetPath("styles/flat/tile_texture.png"));
  body->setSharedMaterial(normal);
  auto* collider = root.addComponent<engine::BoxCollider>();
  collider->size = {kPlainBodySize.x, kPlainBodySize.y, 1};

  // Drawn just behind the body; the board moves it behind the body's whole layer.
  spriteChild(root, "TileShadow", "styles/flat/tile_shadow.png", kShadowOffset + Vec3{0, 0, 0.05f});

  auto* tile = root.addComponent<TileController>();
  auto dark = std::make_shared<engine::Material>();
  dark->name = "FlatTileDark";
  dark->mainTexture = engine::loadTexture(assetPath("styles/flat/tile_texture_dark.png"));
  tile->mDarkMaterial = dark;
  tile->initialNormalColor = Color::white();
  tile->initialDarkColor = {0.85f, 0.85f, 0.9f, 1};
  tile->is3D = false;

  // The face covers the top face, which sits up and left of the body's
  // centre; the face scale makes "Image" as large as the body, this holder
  // brings it down to the top face. Slightly in front of the body.
  SceneObject* holder = child(root, "Face", {-0.7f, 0.9f, -0.02f});
  holder->setLocalScale({0.85f, 0.85f, 1});
  auto* image = child(*holder, "Image")->addComponent<engine::SpriteRenderer>();
  image->sprite = picture("tiles/classic/face00.png");
  image->setSortingLayerName(TileController2D::TILES_SORTING_LAYER);

  addHighlighter(root, {kPlainBodySize.x / kSpriteBodySize.x, kPlainBodySize.y / kSpriteBodySize.y, 1});
  addEffects(root);
}

const SpriteStyle kSpriteStyles[] = {
    {"ivory", {0.52f, 0.54f, 0.62f, 1}, {1.0f, 0.82f, 0.35f, 1}, {1, 1, 1, 1}, false},
    {"bamboo", {0.5f, 0.56f, 0.54f, 1}, {1.0f, 0.84f, 0.4f, 1}, {1, 1, 1, 1}, true},
};

}  // namespace

std::string assetPath(const std::string& relative) { return engine::assetPath(relative); }

std::vector<std::string> tileStyleNames() { return {"ivory", "bamboo", "flat"}; }

bool isSpriteStyle(const std::string& style) {
  for (const auto& s : kSpriteStyles)
    if (style == s.name) return true;
  return false;
}

engine::Template tileTemplate(const std::string& style) {
  for (const auto& s : kSpriteStyles)
    if (style == s.name) return {"Tile", [s](SceneObject& root) { buildSpriteTile(root, s); }};
  if (style == "flat") return {"Tile", [](SceneObject& root) { buildPlainTile(root); }};
  return {};
}

engine::Template tileHighlighterTemplate() {
  return {"TileHighlighter", [](SceneObject& root) {
            auto* sr = root.addComponent<engine::SpriteRenderer>();
            sr->sprite = picture("effects/highlight_marker.png");
            sr->setSortingLayerName(TileController2D::TILES_SORTING_LAYER);
            sr->sortingOrder = EFFECTS_SORTING_ORDER - 1;
            root.addComponent<TileHighlighter>();
          }};
}

engine::SceneObject* makeHighlightMarker(engine::World& world, const engine::Template& tileTemplate,
                                         engine::SceneObject* parent) {
  if (!tileTemplate) return nullptr;
  SceneObject* donor = world.instantiate(tileTemplate);
  SceneObject* marker = donor->find("Highlighter");
  if (marker && !marker->getComponent<TileHighlighter>()) marker = nullptr;
  if (marker) {
    marker->setParent(parent, false);
    marker->setLocalPosition({});
    marker->setLocalEulerAngles(donor->localEulerAngles());
    marker->setActive(false);
  }
  donor->destroy();
  return marker;
}

engine::SceneObject* makeFocusRing(engine::World& world, const engine::Template& tileTemplate,
                                   engine::SceneObject* parent) {
  SceneObject* ring = makeHighlightMarker(world, tileTemplate, parent);
  if (!ring) return nullptr;
  ring->setName("FocusRing");
  if (auto* sr = ring->getComponent<engine::SpriteRenderer>()) {
    sr->sprite = picture("effects/focus_ring.png");
    sr->sortingOrder = EFFECTS_SORTING_ORDER + 20;
  }
  return ring;
}

std::vector<std::string> tileArtSetNames() { return {"classic", "clear", "jade"}; }

engine::Template tileArtSetTemplate(const std::string& setName) {
  bool known = false;
  for (const auto& n : tileArtSetNames()) known = known || n == setName;
  if (!known) return {};
  return {setName, [setName](SceneObject& root) {
            auto* set = root.addComponent<TileSpritesSet>();
            set->paddingPixels = kArtSetPadding;
            set->shouldUpscaleToFillTileMask = false;
            const size_t count = TileNames::classicNames().size();
            set->sprites.reserve(count);
            for (size_t i = 0; i < count; ++i) {
              char file[32];
              std::snprintf(file, sizeof file, "/face%02zu.png", i);
              set->sprites.push_back(picture("tiles/" + setName + file));
            }
          }};
}

TileSpritesSet* tileArtSet(engine::World& world, const std::string& setName) {
  engine::Template tpl = tileArtSetTemplate(setName);
  if (!tpl) return nullptr;
  SceneObject* library = nullptr;
  for (SceneObject* root : world.rootObjects())
    if (root->name() == "TileArtSets") library = root;
  if (!library) {
    library = world.createObject("TileArtSets");
    world.keepAcrossLoads(library);
  }
  for (SceneObject* c : library->children())
    if (c->name() == setName && !c->destroyRequested())
      if (auto* set = c->getComponent<TileSpritesSet>()) return set;
  return world.instantiate(tpl, library)->getComponent<TileSpritesSet>();
}

void applyDefaultChoices(CurrentGameSettings& settings) {
  if (!settings.tileControllerTemplate) settings.tileControllerTemplate = tileTemplate(tileStyleNames().front());
  if (!settings.tileHighlighterTemplate) settings.tileHighlighterTemplate = tileHighlighterTemplate();
  if (!settings.tileSpritesSet) settings.tileSpritesSet = tileArtSet(settings.world(), tileArtSetNames().front());
}

CurrentGameSettings& currentOrDefaultSettings(engine::World& world) {
  if (CurrentGameSettings* settings = CurrentGameSettings::GetInstance()) return *settings;
  auto* settings = world.createObject("CurrentGameSettings")->addComponent<CurrentGameSettings>();
  applyDefaultChoices(*settings);
  return *settings;
}

}  // namespace tile_art
