// Scene-building pieces shared by the level select and the tile choice
// screens: rounded card panels cut from the interface's panel picture (in any
// tint), and the layers a card-shaped button needs ("DownState",
// "Highlighter", a collider). A scene part, for the level select.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/world.h"

namespace level_select_builders {

// A rounded panel of `size` centred on `parent`, drawn at `order`, tinted.
void addPanel(engine::World& world, engine::SceneObject& parent, engine::Vec2 size, int order,
              engine::Color tint = engine::Color::white(), const std::string& name = "Panel");

// Ownership: `parent` belongs to the scene being built.
struct CardOptions {
  std::string name;
  engine::SceneObject* parent = nullptr;
  engine::Vec3 position{};
  engine::Vec2 size{3, 3};
  int sortingOrder = 10;
};

// A flat rounded rectangle of `size` (world units) in white, for tinting:
// drawn once per size and kept.
engine::Sprite roundedRectSprite(engine::Vec2 size, float radius);

// A card-shaped button object without its behaviour: the panel, a collider
// over it, a slightly darker "DownState" and a yellow "Highlighter" ring.
engine::SceneObject* makeCardObject(engine::World& world, const CardOptions& options);

// The design's soft teal background behind a screen, as wide as any window.
engine::SceneObject* makeScreenBackground(engine::World& world, const std::string& picture, engine::Color tint);

}  // namespace level_select_builders
