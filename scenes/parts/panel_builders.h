// Scene parts of the panels: the game scene's options dialog, tutorial
// dialog and help board template, and the title scene's options, help and
// info boards. One look throughout (the off-white panel, teal pills, teal
// volume bars, a yellow focus ring), every control reachable by the arrow
// keys and a gamepad. A scene part, for the panels.
#pragma once

#include "engine/math.h"
#include "engine/world.h"

class BoardScreenController;
class GameScreenController;
class HelpBoardController;
class InfoBoardController;
class OptionsBoardController;
class OptionsDialogController;
class TutorialDialogsController;

namespace panels {

// The sorting layer every panel draws on, above the board's tiles.
inline constexpr const char* PANEL_SORTING_LAYER = "Panels";
// The tutorial pages the game scene carries; a page is shown by its name.
inline constexpr const char* TUTORIAL_PAGE_MATCHING = "Matching";
inline constexpr const char* TUTORIAL_PAGE_AIDS = "Aids";

// Ownership (here and in GamePanels): plain pointers into the scene being
// built, valid while that scene is loaded; the scene owns every object.
struct GamePanelsOptions {
  // The drawing layer of the interface camera ("GUICamera").
  int drawingLayer = 5;
  // Depth of the dialogs: just in front of the interface camera's near
  // plane, nearer than any tile, so the volume thumbs are hit first.
  float z = -9.4f;
  // The board screen that opens the options dialog on the back key; found
  // in the scene when not given.
  BoardScreenController* board = nullptr;
  // The game screen that makes the help board; found when not given.
  GameScreenController* gameScreen = nullptr;
};

struct GamePanels {
  OptionsDialogController* optionsDialog = nullptr;
  OptionsBoardController* optionsBoard = nullptr;
  TutorialDialogsController* tutorial = nullptr;
};

// "OptionsDialog" (the options dialog with the volume board on the same
// object) and "TutorialDialog", parked out of view; points the board screen
// at the dialog, hands the game screen the help board template and points
// the "HelpButton" at the game screen. Call it after the game screen's part.
GamePanels buildGamePanels(engine::World& world, const GamePanelsOptions& options = {});

// The help board as the game screen makes it on its "HelpButton": drawn by
// the main camera (the game screen switches the interface camera off while
// it is up) in front of the board, at the world origin.
engine::Template helpBoardTemplate();

// The title scene's boards, parked at `parkedPosition` until the title
// screen slides them in: "OptionsBoard", "HelpBoard" and "InfoBoard". Their
// way back ("CloseOptionsDialogButton", "CloseHelpDialogButton",
// "HomeButton") reaches the title screen.
OptionsBoardController* buildTitleOptionsBoard(engine::World& world, engine::Vec3 parkedPosition);
HelpBoardController* buildTitleHelpBoard(engine::World& world, engine::Vec3 parkedPosition);
InfoBoardController* buildInfoBoard(engine::World& world, engine::Vec3 parkedPosition);

}  // namespace panels
