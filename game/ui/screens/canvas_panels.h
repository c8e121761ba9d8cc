// Two small panels built of canvas widgets and driven by their animation
// controllers (a help panel and an options panel), and the canvas volume
// slider that starts at the stored music or effects volume. Owned by the
// panels.
#pragma once

#include <string>

#include "engine/behaviour.h"

namespace engine {
class AnimationController;
}

// The shared behaviour of the two canvas panels: the animation parameter
// "Running" brings the panel in (a trigger) and takes it away (a flag).
// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class CanvasPanel : public engine::Behaviour {
 public:
  // The animation controller on the same object when not set.
  engine::Weak<engine::AnimationController> dialogAnimator;

  void onCreate() override;
  // A panel switched on starts out of view until it is shown.
  void onEnable() override { Hide(); }
  void Show();
  void Hide();
  void SetTitleText(const std::string& message);
  void SetText(const std::string& message);

  const engine::OperationTable& operations() const override;

 private:
  void setChildText(const char* child, const std::string& message);
};

class HelpDialog : public CanvasPanel {};
class CanvasOptionsDialog : public CanvasPanel {};

// On a canvas slider: starts it at the volume of the player named by
// audioSourceHolderName ("music" or "sound"), 0..1.
class CanvasVolumeSlider : public engine::Behaviour {
 public:
  std::string audioSourceHolderName;
  int audioSourceIndex = 0;  // kept for the scene data; nothing reads it

  void onFirstFrame() override;
};
