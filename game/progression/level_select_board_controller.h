// LevelSelectBoardController: the older level-select panel that the title
// screen can slide in. It shows the total score, lays its bars against the
// safe area, hides its header while the list is scrolled up, and goes back
// to the title's main menu on Home, Escape or its home button. Owned by the
// level select.
#pragma once

#include "game/ui/screen_controller.h"

class ScrollingPlane;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class LevelSelectBoardController : public ScreenController {
 public:
  engine::Weak<engine::SceneObject> headerText;
  engine::Weak<ScrollingPlane> scrollingPlane;
  engine::Weak<SectionController> titleScreen;
  // Showings since the last interstitial request.
  int showCount = 0;

  // Every this many showings asks for an interstitial.
  static constexpr int SHOWINGS_PER_INTERSTITIAL = 4;
  // The header hides once the list is this far above its top position.
  static constexpr float HEADER_HIDE_RISE = 0.5f;

  void onCreate() override;
  void onFirstFrame() override;
  void update() override;
  void Show() override;
  void Hide() override;
  void ShowWithoutTween();
  void AdjustPositions() override;
  void HandleButtonClick(GenericButton& button) override;

 private:
  void backToTitleMenu();
};
