// SectionController: the base of every screen, board, dialog and panel that
// receives buttons. It slides its scene object between its parked place and
// the centre of the view, tracks the screen size so subclasses can re-lay
// themselves out, runs a scene-chosen operation on its first frame, and hands
// the keyboard focus to the navigator on its own object. A section that
// blocks what lies behind it (dialogs, boards over a screen) enters the modal
// stack when it shows and leaves it when it hides. Owned by the UI framework.
#pragma once

#include <string>

#include "engine/math.h"
#include "game/ui/button_handler.h"

class ButtonController;
class GenericButton;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class SectionController : public IButtonHandler {
 public:
  // ---- state ----
  // Screen size at the last AdjustPositions; 0 until then.
  int lastScreenWidth = 0;
  int lastScreenHeight = 0;
  // World position on creation: the parked, off-screen place. Taken by the
  // first Show or Hide when that comes sooner (a screen created before its
  // boards hides them in its own creation), so a section never parks at the
  // view's centre.
  engine::Vec3 initialPosition;
  // Set in the scene: an operation of this section run by name on the first frame.
  std::string initialAction;
  float startDisplayTime = 0;
  bool isVisible = true;
  // No Show or Hide has run yet: the first one always runs.
  bool isFirstAction = true;
  engine::Weak<ButtonController> buttonController;
  // Set in the scene: the button focused when the navigator is activated.
  engine::Weak<GenericButton> activeButton;

  // Seconds a section takes to slide in or out.
  static constexpr float SLIDE_DURATION = 1.0f;

  // ---- lifecycle ----
  void onCreate() override;
  void onFirstFrame() override;
  void update() override;

  // ---- operations ----
  virtual void Hide();
  virtual void Deactivate();
  virtual void Show();
  virtual void ActivateButtonController();
  virtual void AdjustPositions();
  // The window changed size after the section first laid itself out (a
  // resize, a fullscreen toggle, or a toggle the system refused): runs
  // before AdjustPositions.
  virtual void OnScreenResized() {}
  virtual void onDoneHiding();
  virtual void onDoneShowing();
  virtual bool IsVisible() const;
  virtual void ShowTitleBoard();
  // A panel over something else answers true: while it shows, nothing
  // behind it takes input and it is drawn above everything. Screens and the
  // boards that stand in for a screen answer false.
  virtual bool BlocksWhatLiesBehind() const { return false; }

  const engine::OperationTable& operations() const override;

 protected:
  // The screen-size check of the per-frame step, for subclasses that replace
  // the rest of it.
  void trackScreenSize();
  // Puts this section on top of the modal stack when it blocks; every way of
  // showing a section goes through here.
  void EnterModalStack();
  void LeaveModalStack();

 private:
  void recordInitialPosition();
  bool initialPositionRecorded = false;
};
