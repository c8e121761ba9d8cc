// Canvas widgets, laid out in the world like any renderer (a scene puts them
// in front of a camera): an image with a fill amount, a slider with a value
// in a range that the pointer can drag, and canvas text (a text label).
#pragma once

#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical };

class CanvasImage : public Renderer, public ColorTarget {
 public:
  Sprite sprite;  // none: a plain coloured rectangle
  Color color = Color::white();
  Vec2 size{1, 1};       // local size, centred on the object
  float fillAmount = 1;  // 0..1 of the image shown
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillFromEnd = false;  // fill from the right (or top) instead

  void draw(RenderContext& context) override;
  Bounds bounds() const override;
  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
};

class CanvasText : public TextLabel {};

class CanvasSlider : public Behaviour, public Drawable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Vec2 size{4, 0.4f};  // local size of the track, centred
  Color trackColor{0.2f, 0.2f, 0.2f, 0.9f};
  Color fillColor{0.35f, 0.65f, 1.0f, 1.0f};
  Color handleColor = Color::white();
  int sortingLayer = 0;
  int sortingOrder = 0;
  // Called with the new value whenever it changes.
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); notifies on change.
  void setValue(float v);
  // Sets without notifying.
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

  void update() override;
  Component& drawableComponent() override { return *this; }
  void draw(RenderContext& context) override;

 private:
  float clampValue(float v) const;
  float value_ = 0;
  bool dragging_ = false;
};

}  // namespace engine
