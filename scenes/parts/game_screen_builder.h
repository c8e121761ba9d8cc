// The game screen's part of "GameScene": the screen behaviour with the menu
// bar placement, the full-screen unpause button, the "PausedText" label, the
// paused panel that hides the board and the end-of-level dialog. The game scene's builder calls it once, after the
// cameras and the bar exist, and hands it the board screen so that the
// dialog's end-of-board buttons reach the board. A scene part, for progression.
#pragma once

#include "engine/world.h"
#include "scenes/parts/end_level_dialog_builder.h"

class EndLevelDialogController;
class GameScreenController;
class GameUI;
class GenericDialogController;
class GGUIButton;

// Ownership: plain pointers into the scene being built, valid while that
// scene is loaded; the scene owns every object.
struct GameScreenParts {
  GameScreenController* screen = nullptr;
  GameUI* gameUI = nullptr;
  GGUIButton* unpauseButton = nullptr;
  EndLevelDialogController* endLevelDialog = nullptr;
  GenericDialogController* pausedDialog = nullptr;
};

// "PausedDialog": an opaque cover over the whole view with a small panel
// saying how to go on, switched on and off at once (no animation).
GenericDialogController* buildPausedDialog(engine::World& world, int drawingLayer);

// `dialog.boardButtonHandler` should be the board screen.
GameScreenParts buildGameScreenFlow(engine::World& world, const EndLevelDialogOptions& dialog);
