// The tappable controls. GenericButton accepts a press (unless a panel of the
// modal stack lies over it), tracks the drag, judges the release with two validity
// tests and hands itself to its handler; RubberButton plays a short zoom
// before the click; SelectableButton acts on the press. All of them carry the
// layers the navigator and the press show ("Highlighter", "DownState") and the
// neighbour arrays the navigator walks. Owned by the UI framework.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

class IButtonHandler;
class PassThroughPlane;

// The effects player's button click, when the player exists.
void playClickSound();

// The plane a button judges its hit points on: through the button, facing the camera.
struct ButtonHitPlane {
  engine::Vec3 point;
  engine::Vec3 normal{0, 0, 1};
  // Where the ray meets the plane in front of its origin, else (0, 0, 0).
  engine::Vec3 intersect(const engine::Ray& ray) const;
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class GenericButton : public engine::Behaviour {
 public:
  // ---- set in the scene (or found) ----
  engine::Weak<IButtonHandler> mButtonHandler;
  std::string mLabel;
  engine::Weak<PassThroughPlane> mContainerPlane;
  std::vector<engine::Weak<GenericButton>> tabbingLeft, tabbingRight, tabbingUp, tabbingDown;

  // ---- state ----
  engine::Vec3 mClickWorldPosition;
  engine::Vec2 mClickScreenPosition;
  ButtonHitPlane mHitPlane;
  bool mIsClicked = false;
  float mMouseDownTime = 0;
  float mDragMaxDistance = 0;
  bool isEnabled = true;
  engine::Weak<engine::SceneObject> highlighter;
  engine::Weak<engine::SceneObject> downStateLayer;
  bool isMouseDown = false;

  // What makes a press a click: game/util/click_rule.h, shared with the tiles.
  // Game seconds between release and delivery, and before the down layer goes.
  static constexpr float CLICK_DELAY = 0.01f;
  static constexpr float DOWN_STATE_HIDE_DELAY = 0.1f;

  const std::string& name() const { return object().name(); }
  IButtonHandler* handler() const { return mButtonHandler.get(); }
  PassThroughPlane* container() const { return mContainerPlane.get(); }

  // ---- lifecycle and pointer events ----
  void onFirstFrame() override;
  void onCreate() override;
  virtual void Highlight();
  virtual void Unhighlight();
  void onPointerDown() override;
  void onPointerDrag() override;
  virtual bool IsValidClick();
  virtual void SetActive(bool bActive);
  void update() override {}
  // Keyboard or gamepad confirm from the navigator.
  virtual void HandleKeyDownFromNonTouch();
  // Ask the handler; false without one.
  virtual bool HandleTabbingLeft();
  virtual bool HandleTabbingRight();
  virtual bool HandleTabbingUp();
  virtual bool HandleTabbingDown();
  void onPointerUp() override;
  void onPointerExit() override;

  void SetText(const std::string& text);
  // The pointer's ray through the main camera meeting mHitPlane, or (0, 0, 0).
  engine::Vec3 GetHitPoint() const;
  // The pointer position in pixels.
  engine::Vec2 GetScreenHitPoint() const;
  void ShowDownState();
  void HideDownState();
  void InvokeClickHandler();
  void Enable(bool shouldEnable) { isEnabled = shouldEnable; }
  bool IsEnabled() const { return isEnabled; }

  const engine::OperationTable& operations() const override;

 protected:
  // Step 1-2 of the press: the press data. False when the press is ignored.
  bool acceptPress();
  void tellContainerUp();
};

class RubberButton : public GenericButton {
 public:
  engine::Vec3 mOriginalScale{1, 1, 1};

  // The zoom: up by ZOOM_FACTOR over ZOOM_IN_SECONDS, back over
  // ZOOM_OUT_SECONDS, on real time so it runs while the game is paused.
  static constexpr float ZOOM_FACTOR = 1.05f;
  static constexpr float ZOOM_IN_SECONDS = 0.05f;
  static constexpr float ZOOM_OUT_SECONDS = 0.1f;

  void onFirstFrame() override;
  void onPointerUp() override;
  void HandleKeyDownFromNonTouch() override;
  virtual void ZoomIn();
  virtual void ZoomOut();
  virtual void onCompleteZoomOut();
  // The end of the zoom: the down layer goes and the handler gets the click.
  // Concrete buttons override it to act themselves.
  virtual void DoneZoomOut();
  void onCompleteZoomIn();

  const engine::OperationTable& operations() const override;
};

// Acts on the press: click sound and click at once, whatever the dialog count.
// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class SelectableButton : public RubberButton {
 public:
  engine::Weak<engine::SceneObject> selectedStateLayer;

  void onCreate() override;
  void onPointerDown() override;
  void ZoomIn() override;
  void ShowSelectedState();
  void HideSelectedState();
};
