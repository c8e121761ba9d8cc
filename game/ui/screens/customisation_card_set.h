// The older card-set choice: CardSetButton names a card set, and its press
// stores the name and goes on to the board scene the progress store names;
// CardSetSelectScreenController lays the screen out against the safe area,
// reads the random-deal switch and hands the keyboard focus to its buttons.
// No screen of this game loads its scene. Owned by the level select
// (customisation screens).
#pragma once

#include <vector>

#include "game/ui/generic_button.h"
#include "game/ui/screen_controller.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class CardSetButton : public RubberButton {
 public:
  engine::Weak<engine::SceneObject> selectedStateLayer;
  bool isLocked = false;
  // Presses and keyboard confirms.
  int clickCount = 0;
  engine::Weak<engine::SceneObject> cantPlayLevelDialog;
  std::vector<engine::Weak<engine::SceneObject>> starsArrayList;
  std::vector<engine::Weak<engine::SceneObject>> starsOffArrayList;

  void onFirstFrame() override;
  void onPointerDown() override;
  void HandleKeyDownFromNonTouch() override;
  void DoneZoomOut() override;
  void Select();
  void Unselect();
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class CardSetSelectScreenController : public ScreenController {
 public:
  engine::Weak<engine::SceneObject> cantPlayLevelDialog;
  static inline int numberOfTimesThisScreenHasBeenVisited = 0;
  static constexpr int VISITS_PER_INTERSTITIAL = 3;

  // The integer preference of the random-deal switch (1 = on; absent = on).
  static constexpr const char* RANDOM_DEAL_KEY = "shouldDoRandomAlgorithm";

  void onFirstFrame() override;
  void update() override;
  void HandleButtonClick(GenericButton& button) override;
};
