// The level select screen: on its first frame it picks a tune, fits the
// camera, turns on the rating flag once enough levels are won and opens the
// paged panel on the last played level (which plays its unlock sequence).
// Back from one of the player's own boards it opens on that board's page.
// Back goes to the title through the loading scene. Also the tiny screen
// that loads the level select a few frames after it starts, and the page
// dots and the page title over the panel. Owned by the level select.
#pragma once

#include <vector>

#include "game/ui/screen_controller.h"

class PlayerBoardButton;
class SwipingPlane;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class LevelSelectScreenController : public ScreenController {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::SceneObject> cantPlayLevelDialog;

  static constexpr const char* RATE_FLAG = "rate_flag";
  // Where the "NewBoardButton" card of the "Your boards" pages leads.
  static constexpr const char* BOARD_EDITOR_SCENE = "BoardEditorScene";
  // The rating flag turns on once more than this many levels are won.
  static constexpr int RATE_AFTER_LEVELS = 10;
  // Seconds to slide to the last played level's page.
  static constexpr float OPENING_FOCUS_SECONDS = 0.1f;

  void onFirstFrame() override;
  void update() override;
  void AdjustPositions() override;
  void HandleButtonClick(GenericButton& button) override;

 private:
  void pickMusic();
  void openOnLastPlayedLevel();
  void focusNextBoard();
  // Back from one of the player's boards (or the editor): its page of "Your
  // boards", else the first of them.
  void openOnPlayerBoard();
  // The board of a "Your boards" card into the board editor (its gear button, or E / gamepad X).
  void editPlayerBoard(PlayerBoardButton& board);
  SwipingPlane* levelPanel() const;
};

// Loads "LevelSelectScene" on its fourth frame.
class LoadingLevelSelectorScreenController : public ScreenController {
 public:
  int counter = 4;
  void update() override;
};

// Dots under the level panel, one per page, the current one filled.
// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class LevelSelectPageDots : public engine::Behaviour {
 public:
  engine::Weak<SwipingPlane> panel;
  std::vector<engine::Weak<engine::SceneObject>> dots;  // each with children "On" and "Off"
  void update() override;
};

// The title over the panel: "Choose a board" on the levels' pages, "Your
// boards" from the first page of the player's own boards on.
class LevelSelectPageTitle : public engine::Behaviour {
 public:
  static constexpr const char* LEVELS_TITLE = "Choose a board";
  static constexpr const char* PLAYER_BOARDS_TITLE = "Your boards";
  engine::Weak<SwipingPlane> panel;
  int firstPlayerBoardsPage = 0;
  void update() override;
};
