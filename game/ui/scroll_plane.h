// ScrollingPlane: a vertical scroller. A drag moves it along its own y; the
// release turns the drag's speed into a fling that decays each frame, and a
// spring pulls the panel back when it ends below its top position or with its
// lower edge above the bottom bar. Owned by the level select (scrolling,
// swiping and sliders).
#pragma once

#include "engine/math.h"
#include "game/ui/pass_through_plane.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class ScrollingPlane : public PassThroughPlane {
 public:
  // ---- set in the scene ----
  // The bar the content's lower edge must not rise above.
  engine::Weak<engine::SceneObject> bottomBar;

  // ---- state ----
  engine::Vec3 v3TopPos;
  engine::Vec3 v3StartPos, v3LastPos, v3Delta;
  float fStartTime = 0;
  float mousePosDiff = 0;
  bool bTranslating = false;

  // The float preference of a stored scroll position (written elsewhere, if ever).
  static constexpr const char* SCROLL_POSITION_KEY = "lastWorldSelectScrollYPos";
  // Each frame keeps this share of the fling.
  static constexpr float FLING_DECAY = 0.89f;
  static constexpr float STOP_SPEED = 1e-5f;
  // Each spring step closes this share of the remaining overshoot.
  static constexpr float SPRING_SHARE = 1.0f / 20.0f;
  static constexpr float RESTORE_SECONDS = 0.5f;

  void FirstFrameSetUp() override;
  void update() override;
  void OnPressed() override;
  void OnDragged() override;
  void OnReleased() override;
  void AdjustPositions();

  // Height of the panel's drawn content (every renderer under it).
  float contentHeight() const;
};
