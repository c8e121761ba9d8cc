// The level select screen: on its first frame it picks a tune, fits the
// camera, turns on the rating flag once enough levels are won and opens the
// paged panel on the last played level (which plays its unlock sequence).
// Back goes to the title through the loading scene. Also the tiny screen
// that loads the level select a few frames after it starts, and the page
// dots under the panel. Owned by the level select.
#pragma once

#include <vector>

#include "game/ui/screen_controller.h"

class SwipingPlane;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class LevelSelectScreenController : public ScreenController {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::SceneObject> cantPlayLevelDialog;

  static constexpr const char* RATE_FLAG = "rate_flag";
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
