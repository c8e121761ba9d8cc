// ButtonController: the arrow-key and gamepad navigator of a screen or
// dialog. It keeps one button focused (its highlight shown), moves the focus
// along the buttons' neighbour arrays, confirms the focused button with
// Return, keypad Enter or gamepad button 0, presses its panel's back button
// on Escape or gamepad button 1, steps aside while the player taps, and
// takes no keys while a panel of the modal stack lies over it; when it gets
// them back its focus shows again. Owned by the UI framework.
#pragma once

#include <vector>

#include "engine/behaviour.h"

class GenericButton;
namespace engine {
class TextLabel;
}

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class ButtonController : public engine::Behaviour {
 public:
  std::vector<engine::Weak<GenericButton>> listOfButtons;
  engine::Weak<GenericButton> activeButton;
  // Set in the scene: the button Escape presses (a panel's Back or Close).
  engine::Weak<GenericButton> backButton;
  float previousXAxisValue = 0;
  float previousYAxisValue = 0;
  bool isControllerAvailable = false;
  bool isTouchDetected = false;
  // Seconds since the scene loaded at the last step or confirm.
  float lastJoystickMoveTime = 0;
  // Set in the scene: optional read-outs of the axis values.
  engine::Weak<engine::TextLabel> hTextMesh;
  engine::Weak<engine::TextLabel> vTextMesh;

  // A held stick or arrow moves the focus at most this often.
  static constexpr float REPEAT_GUARD_SECONDS = 0.2f;
  // An axis beyond this counts as a step.
  static constexpr float AXIS_STEP_THRESHOLD = 0.75f;

  void onCreate() override;
  void onFirstFrame() override;
  void update() override;

  void SetActiveButton(GenericButton* newActiveButton);
  // Adds the buttons on the direct children of `container`.
  void AddButtons(engine::SceneObject& container);
  void UnhighlightAll();
  // The first usable entry (alive, active in the scene, enabled).
  GenericButton* FindActive(const std::vector<engine::Weak<GenericButton>>& genericButtonsList, bool shouldSetAsActive);
  void HandleButtonClick(GenericButton& button);

 private:
  // A panel of the modal stack lies over this navigator.
  bool blockedByDialog() const;
  bool wasBlocked_ = false;
  // The active button's highlight is on screen. A confirm key that finds it
  // hidden (after taps) only shows it: nothing acts on a focus the player
  // cannot see. Arrows show it as they move it.
  bool focusShown_ = false;
  void stepFocus(bool verticalStep, bool backward);
  void addButtonsOf(engine::SceneObject& container);
};
