// The game scene's play part, as builder functions the game scene calls: the
// side bar's buttons (zoom, movable display, hint with its counter, shuffle
// with its indicators, options, help, restart, quit and the debug cheat), the
// play dialogs (no more moves with its own shuffle button, message, zoom
// hint, reward question, shuffling), the board's effects and sounds, and the
// two reward listeners. A scene part, for the play loop.
#pragma once

#include "engine/world.h"

class BoardScreenController;

namespace play_builders {

// Hints a board starts with in the game scene.
constexpr int HINTS_PER_BOARD = 10;

// The buttons stacked on the side bar `bar` (the bar itself is the board
// part's), each handled by `board`.
void buildSideBarButtons(engine::World& world, engine::SceneObject& bar, BoardScreenController& board);

// The dialogs the board looks up by name. Their buttons are handled by
// `board` where the board answers them, else by the dialog.
void buildPlayDialogs(engine::World& world, BoardScreenController& board);

// Pick-up, last-tiles and hint effects under the tile container (so they
// scale with the tiles), the win effect, the board's sounds and the reward
// listeners; fills the board's scene-set fields.
void buildPlayEffectsAndSounds(engine::World& world, BoardScreenController& board);

// Drawing layer of the interface (drawn by "GUICamera").
constexpr int GUI_LAYER = 5;

}  // namespace play_builders
