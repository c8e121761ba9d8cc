// The tile templates (one per tile style) and the tile art sets, built from
// the pictures under assets/styles/ and assets/tiles/. The game scene makes
// its tiles from the chosen template; the customisation screen offers the
// styles and art sets by name. Owned by the tiles subsystem.
//
// Art is drawn at 10 pixels per world unit: a sprite tile is 15.8 x 19.8
// units (top face 13.6 x 17.6 plus a 2.2-unit edge to the lower right), a
// face picture 12 x 16 units.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"

class CurrentGameSettings;
class TileSpritesSet;

namespace tile_art {

constexpr float PIXELS_PER_UNIT = 10.0f;
// A sprite tile's thickness, which is also the shift from one layer to the next.
constexpr float SPRITE_TILE_EDGE = 2.2f;
// Drawing order of the effects and markers that must show above every tile.
constexpr int EFFECTS_SORTING_ORDER = 100000;

// "ivory" and "bamboo" (sprite tiles), then "flat" (the plain tile).
std::vector<std::string> tileStyleNames();
bool isSpriteStyle(const std::string& style);
// The template of a style; an empty template (false) for an unknown name.
engine::Template tileTemplate(const std::string& style);
// The highlight marker the board moves onto hinted tiles.
engine::Template tileHighlighterTemplate();
// A copy of the "Highlighter" child of a tile template, parented to `parent`
// with the template's rotation, hidden; null when the template has none. The
// board makes its two markers this way, so they match the chosen style.
engine::SceneObject* makeHighlightMarker(engine::World& world, const engine::Template& tileTemplate,
                                         engine::SceneObject* parent);

// The ring the keys' focus shows on a tile: a marker made as above, drawn in
// the focus ring's picture above every tile and effect; null without one.
engine::SceneObject* makeFocusRing(engine::World& world, const engine::Template& tileTemplate,
                                   engine::SceneObject* parent);

// "classic", "clear", "jade": the folders under assets/tiles/.
std::vector<std::string> tileArtSetNames();
// An object with the TileSpritesSet of that art set; empty for an unknown name.
engine::Template tileArtSetTemplate(const std::string& setName);
// The art set's object kept under the persistent "TileArtSets" object of the
// world, made on first use, so a choice made in one scene is still there in
// the next. Null for an unknown name.
TileSpritesSet* tileArtSet(engine::World& world, const std::string& setName);

// Gives settings that lack a choice the first style and the first art set,
// so a scene started on its own (tests, --scene) still has working tiles.
void applyDefaultChoices(CurrentGameSettings& settings);
// The settings that live across scenes; a menu scene started on its own makes
// them here, with the default choices.
CurrentGameSettings& currentOrDefaultSettings(engine::World& world);

// A path under the game's assets folder.
std::string assetPath(const std::string& relative);

}  // namespace tile_art
