// The slider's camera search, thumb drag, message and bar drawing.
#include "game/ui/slider_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "game/audio/sound_fx_manager.h"

using engine::Vec3;

// Fills only what the scene left unset. The camera is sought on this object, then among
// orthographic cameras with "GUI" in their name, where the last match wins, and finally the main
// camera is taken.
void SliderBar::onCreate() {
  if (!cam) cam = getComponent<engine::Camera>();
  if (!cam) {
    for (auto* c : world().findAll<engine::Camera>())
      if (c->orthographic && c->object().name().find("GUI") != std::string::npos) cam = c;
  }
  if (!cam) cam = engine::Camera::main();
  if (!thumb) thumb = object().find("Thumb");
  if (!bar) {
    if (auto* barObject = object().find("Bar")) {
      bar = barObject->getComponent<engine::SpriteRenderer>();
      // The full-length scale is read only for a bar found here; a bar set in the scene keeps the
      // scalingFactor set with it.
      scalingFactor = barObject->localScale().xy();
    }
  }
}

void SliderBar::onFirstFrame() { UpdateBar(); }

float SliderBar::colliderWidth() const {
  auto* collider = getComponent<engine::Collider>();
  return collider ? collider->bounds().size().x : 0;
}

void SliderBar::update() {
  auto& in = engine::input();
  if (!in.getMouseButton(0)) {
    // The music bar stays quiet: a click would sound over the tune being set.
    if (isDragged && object().name().find("Music") == std::string::npos) {
      if (auto* fx = SoundFxManager::GetInstance()) fx->Play(fx->buttonClickSound);
    }
    // Cleared after the sound test, so a drag clicks once, on release.
    isDragged = false;
    return;
  }
  engine::Camera* camera = cam.get();
  if (!camera) return;
  const engine::Vec2 pointer = in.mousePosition().xy();
  // The ray matters only until the thumb is caught; after that the drag goes on even when the
  // pointer leaves the thumb.
  if (!isDragged) {
    auto hit = engine::physics::raycast(world(), camera->screenPointToRay(pointer), RAY_LENGTH);
    if (hit && thumb && &hit->collider->object() == thumb.get()) isDragged = true;
    if (!isDragged) return;
  }
  const float x = camera->screenToWorldPoint({pointer.x, pointer.y, 0}).x;
  const float width = colliderWidth();
  // Without a collider there is no width to divide by.
  if (width <= 0) return;
  // The object's own x is the zero end. With maxValue 100 and width 4, a pointer 1 unit to its
  // right gives 25, and one to its left clamps to 0.
  value = std::clamp(maxValue * (x - object().position().x) / width, 0.0f, maxValue);
  // Sent on each frame of the drag, even when the value has not changed, so receivers must cope
  // with repeats.
  world().broadcast(messageToSend, engine::Value(value));
  UpdateBar();
}

void SliderBar::SetValue(int v) {
  value = static_cast<float>(v);
  UpdateBar();
}

void SliderBar::SetMaxValue(int newMaxValue) { maxValue = static_cast<float>(newMaxValue); }

int SliderBar::GetPercentValue() const {
  // An unset value is negative and counts as 0; 12.5 of 100 gives 12.
  if (maxValue == 0) return 0;
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<int>(std::nearbyint(std::max(value, 0.0f) / maxValue * 100));
}

void SliderBar::UpdateBar() {
  // Turns UNSET_VALUE into a stored 0 at the first draw.
  if (value < 0) value = 0;
  if (maxValue <= 0) return;
  const float share = value / maxValue;
  if (!animationName.empty()) {
    // The clip runs from full to empty: a quarter share of a 2 s clip is sampled at 1.5 s.
    if (sampleAnimation) sampleAnimation(value <= 0 ? animationClipLength : (1 - share) * animationClipLength);
    if (engine::SceneObject* t = thumb.get()) {
      float scaleProduct = 1;
      // The collider width is in world units while the thumb's position is local, so it is divided
      // by the x scales up to the root. Width 6, scales 2 and 1.5 and share 0.5 put the thumb at
      // 1.
      for (const engine::SceneObject* o = &object(); o; o = o->parent()) scaleProduct *= o->localScale().x;
      Vec3 p = t->localPosition();
      if (scaleProduct != 0) t->setLocalPosition({colliderWidth() / scaleProduct * share, p.y, p.z});
    }
    return;
  }
  engine::SpriteRenderer* fill = bar.get();
  if (!fill) return;
  const float half = maxValue / 2;
  // With maxValue 100, 75 lies halfway from the middle to the start colour and 25 halfway from the
  // middle to the end colour.
  fill->color = value > half ? engine::lerp(midColor, startColor, (value - half) / half)
                             : engine::lerp(midColor, endColor, (half - value) / half);
  // Scales from the recorded full length, not the current scale, so repeated redraws do not
  // compound.
  fill->object().setLocalScale({scalingFactor.x * share, 1, 1});
}
