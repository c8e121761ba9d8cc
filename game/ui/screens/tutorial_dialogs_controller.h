// The tutorial dialog: one named page at a time over a shared background,
// close and options buttons. It pauses the game while shown; a tap closes it
// once it has been up for a second (or on the second tap), so a player who
// taps through the board does not skip it unread. Pages carry "TV" and
// "NonTV" variants for remote-control and touch wording. Owned by the panels.
#pragma once

#include <string>
#include <vector>

#include "game/ui/generic_dialog_controller.h"

// A message dialog in kind, so that whoever shows a tutorial "with a text"
// (the game screen) names the page.
// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class TutorialDialogsController : public MessageDialogController {
 public:
  // The dialog's direct children, in child order, taken on the first frame.
  std::vector<engine::Weak<engine::SceneObject>> pages;
  float timeWhenShown = 0;
  // Pointer releases on the dialog over its whole life.
  int mouseClickCount = 0;
  engine::Weak<engine::SceneObject> optionsDialog;

  // Seconds a tutorial stays up before a single tap closes it.
  static constexpr float TAP_GRACE_SECONDS = 1.0f;
  // Taps that close it whatever the time.
  static constexpr int TAPS_TO_CLOSE = 2;

  void onCreate() override;
  void onFirstFrame() override;
  // Escape after every per-frame step: where a game screen owns the back
  // key it has closed the dialog already, and the press goes no further.
  void update() override {}
  void lateUpdate() override;
  void onPointerUp() override;
  void onTriggerEnter(engine::Collider& other) override;

  virtual void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& pageName) override;
  void Show(bool shouldShow, bool shouldAdjustPosition) override { Show(shouldShow, shouldAdjustPosition, ""); }
  using MessageDialogController::Show;
  void Hide() override;

  void HandleButtonPreClick(GenericButton& button) override;
  void HandleButtonClick(GenericButton& button) override;

  const engine::OperationTable& operations() const override;

 private:
  bool shownLongEnough() const;
};
