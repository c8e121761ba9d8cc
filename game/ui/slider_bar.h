// SliderBar: a draggable value bar (the options board's sound and music
// volumes). Dragging its thumb sets the value from the pointer's x across the
// slider's collider, sends it to every scene object as a message and redraws
// the bar: its length follows the value and its colour runs from the end
// colour through the middle colour to the start colour. Owned by the level
// select (scrolling, swiping and sliders).
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class SliderBar : public engine::Behaviour {
 public:
  static constexpr float UNSET_VALUE = -9.999899e8f;
  // How far the thumb's ray reaches.
  static constexpr float RAY_LENGTH = 100;

  void onCreate() override;
  void onFirstFrame() override;
  void update() override;

  void SetValue(int v);
  void SetMaxValue(int newMaxValue);
  float GetMaxValue() const { return maxValue; }
  // value / maxValue in whole percent, halves to even.
  int GetPercentValue() const;
  void UpdateBar();

  // ---- set in the scene (or found) ----
  float maxValue = 100;
  // Below any real value until one arrives; drawn as 0.
  float value = UNSET_VALUE;
  engine::Weak<engine::Camera> cam;
  engine::Weak<engine::SceneObject> thumb;
  engine::Weak<engine::SpriteRenderer> bar;
  engine::Vec2 scalingFactor{1, 1};
  // An animation that draws the fill instead of the bar: its clip length and
  // a sampler that poses the scene at a time of the clip.
  std::string animationName;
  float animationClipLength = 1;
  std::function<void(float time)> sampleAnimation;
  engine::Color startColor{0, 1, 0, 1};
  engine::Color midColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  engine::Color endColor{1, 0, 0, 1};
  std::string messageToSend = "OnSliderValueChanged";
  bool isDragged = false;

 private:
  float colliderWidth() const;
};
