// The game scene's play part, as builder functions the game scene calls: the
// side bar's buttons (zoom, movable display, hint with its counter, shuffle
// with its indicators, pause, options, help, restart, quit and the debug
// cheat) with their navigator and tooltips, the
// play dialogs (no more moves with its own shuffle button, message, zoom
// hint, reward question, shuffling), the board's effects and sounds, and the
// two reward listeners. A scene part, for the play loop.
#pragma once

#include "engine/world.h"

class BoardScreenController;
namespace engine {
class Camera;
}

namespace play_builders {

// Hints a board starts with in the game scene.
constexpr int HINTS_PER_BOARD = 10;

// The buttons stacked on the side bar `bar` (the bar itself is the board
// part's), each handled by `board`, and the bar's navigator (switched off
// until the keys are handed to the bar) with the neighbours it walks.
void buildSideBarButtons(engine::World& world, engine::SceneObject& bar, BoardScreenController& board);

// The mouse's hover and the tooltip (name, shortcut, time price) of the side
// bar's buttons, seen through `guiCamera`; the tip opens right of `barRightX`.
void buildSideBarTips(engine::World& world, engine::SceneObject& bar, engine::Camera& guiCamera, float barRightX);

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
