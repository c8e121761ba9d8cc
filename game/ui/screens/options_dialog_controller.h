// The in-game options dialog and the button that opens it. The dialog holds
// the sound and music switches, the volume sliders (an options board inside
// it), restart, quit to the title and close; it resumes the game on any of
// its buttons. Opened by the game screen (its options button and the back
// keys) and by the tutorial's options button. Owned by the panels.
#pragma once

#include "game/ui/generic_dialog_controller.h"

class ToggleButton;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class OptionsDialogController : public GenericDialogController {
 public:
  // Taken on creation from the children "SoundToggle" and "MusicToggle".
  engine::Weak<ToggleButton> mSoundToggle;
  engine::Weak<ToggleButton> mMusicToggle;
  // Set in the scene; no operation reads them.
  engine::Weak<engine::SceneObject> mTurnOnMusicButton, mTurnOffMusicButton, mBgrParticleAnimationButton;

  void onCreate() override;
  void onFirstFrame() override;
  // The dialog base's Return handling does not apply here: Return confirms
  // the focused button through the navigator instead.
  // Only the back key: Return and Enter belong to the navigator.
  void update() override { handleBackKey(); }
  // Closing by key resumes the game, as the Resume button does.
  void OnBackKey() override;

  // Shows or hides with the position adjusted.
  virtual void Show(bool shouldShow);
  // Every way in (the game screen and the board call this form) hands the
  // focus over and sets the shared flags.
  void Show(bool shouldShow, bool shouldAdjustPosition) override;
  using GenericDialogController::Show;
  void TurnOnSound(bool shouldTurnOn);
  void TurnOnMusic(bool shouldTurnOn);

  void HandleButtonPreClick(GenericButton& button) override;
  void HandleButtonClick(GenericButton& button) override;
  // The volume bars are the dialog's buttons (the navigator serves only the
  // visible dialog's own); their steps go to the options board inside it.
  bool HandleTabbingLeft(GenericButton& button) override;
  bool HandleTabbingRight(GenericButton& button) override;

 private:
  bool anotherPanelIsUp() const;
  // The board and the game screen both answer the back key by toggling this
  // dialog; the first answer of a frame stands, so one press is one toggle.
  long lastChangeFrame_ = -1;
  bool lastChangeShowed_ = false;
};

// A rubber button that always counts as a tap (it is used on panels that
// move, where the drag tests would refuse it) and clicks its handler when its
// zoom ends.
// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class OptionsButton : public RubberButton {
 public:
  // Set in the scene, else the scene object "OptionsDialog".
  engine::Weak<engine::SceneObject> optionsDialog;

  void onCreate() override;
  bool IsValidClick() override { return true; }
};
