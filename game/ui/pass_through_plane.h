// PassThroughPlane: the base of a panel that takes pointer events both on its
// own collider and from the buttons that lie on it, so a drag that starts on
// a button still moves the panel. The scrolling and swiping panels fill in
// the pressed, dragged and released steps; the base's steps do nothing.
// Owned by the level select (scrolling, swiping and sliders).
#pragma once

#include "engine/math.h"
#include "game/ui/button_handler.h"
#include "game/ui/generic_button.h"

class PassThroughPlane : public IButtonHandler {
 public:
  // Through the panel's position, facing the camera; built on the first frame.
  ButtonHitPlane planeHit;

  void onCreate() override { CreationSetUp(); }
  void onFirstFrame() override { FirstFrameSetUp(); }
  void onPointerDown() override { OnPressed(); }
  void onPointerDrag() override { OnDragged(); }
  void onPointerUp() override { OnReleased(); }

  virtual void CreationSetUp() {}
  virtual void FirstFrameSetUp() { buildHitPlane(); }
  // The pointer's ray through the main camera meeting planeHit, or (0, 0, 0).
  virtual engine::Vec3 GetHitPoint() const;
  virtual void OnPressed() {}
  virtual void OnDragged() {}
  virtual void OnReleased() {}
  // A button on the panel reports its own pointer steps here.
  virtual void MouseUpFromButton() { OnReleased(); }
  virtual void MouseDownFromButton() { OnPressed(); }
  virtual void MouseDragFromButton() { OnDragged(); }

 protected:
  void buildHitPlane();
};
