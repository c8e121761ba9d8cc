// On/off buttons: ToggleButton flips its state on release and shows its "On"
// or "Off" layer; the sound, music and keypad toggles apply the state to the
// effects player, the music player and the on-screen keypad. Owned by the UI
// framework.
#pragma once

#include <string>

#include "game/ui/generic_button.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class ToggleButton : public GenericButton {
 public:
  bool isOn = false;
  // Set in the scene, else the children "On" and "Off".
  engine::Weak<engine::SceneObject> onState;
  engine::Weak<engine::SceneObject> offState;

  void onCreate() override;
  // The handler already sees the flipped IsOn() inside HandleButtonClick;
  // the new state is applied after it.
  void onPointerUp() override;
  void HandleKeyDownFromNonTouch() override;
  virtual void SetIsOn(bool on);
  bool IsOn() const { return isOn; }
};

class SoundToggleButton : public ToggleButton {
 public:
  void onFirstFrame() override;
  void SetIsOn(bool on) override;
};

class MusicToggleButton : public ToggleButton {
 public:
  void onFirstFrame() override;
  void SetIsOn(bool on) override;
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class KeypadToggleButton : public ToggleButton {
 public:
  // Set in the scene: the object holding the on-screen keypad, or its name.
  engine::Weak<engine::SceneObject> keypadButtons;
  std::string keypadObjectName = "KeypadButtons";

  // Integer preference: 1 when the keypad is shown.
  static constexpr const char* KEYPAD_VISIBLE_KEY = "keypadVisible";

  void onCreate() override;
  void onFirstFrame() override;
  void SetIsOn(bool on) override;
};
