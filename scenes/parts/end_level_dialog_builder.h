// The scene part of the end-of-level dialog: a panel with the win title, this
// win's time, the new-best ribbon, the previous best line and a row of three
// buttons the navigator walks. The game scene's builder calls it with the
// board screen as the handler of the end-of-board buttons. A scene part, for
// progression.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/world.h"

class EndLevelDialogController;
class IButtonHandler;

// Ownership: `boardButtonHandler` belongs to the scene (usually the board
// screen); the dialog keeps it by a weak handle, so it may go first.
struct EndLevelDialogOptions {
  // The handler of "NextBoardButton", "RestartButton" and "QuitButton" (the
  // board screen). Without one the dialog answers its buttons itself and the
  // first button is its own "ContinueButton".
  IButtonHandler* boardButtonHandler = nullptr;
  // Where the dialog waits while hidden; it slides from here to (0, 0, z).
  engine::Vec3 parkedPosition{0, 12, -3};
  // Drawing layer of the camera that should draw the dialog.
  int drawingLayer = 0;
  // A sorting layer above the board's tiles.
  std::string sortingLayerName = "Dialogs";
};

EndLevelDialogController* buildEndLevelDialog(engine::World& world, const EndLevelDialogOptions& options = {});
