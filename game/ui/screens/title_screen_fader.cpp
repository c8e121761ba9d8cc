// SpriteFaderScript: colour tweens on the fader's sprite.
#include "game/ui/screens/title_screen_fader.h"

#include "engine/tween.h"

namespace {
// Tweens the sprite's colour to targetColor, then back to clear after a hold. The tweens belong to
// the scene object, so FadeOut and FadeInThenOut first stop whatever is still running on it,
// including a waiting fade back.
constexpr engine::Color kClear{0, 0, 0, 0};
}

void SpriteFaderScript::onCreate() {
  if (!targetSpriteRenderer) targetSpriteRenderer = getComponent<engine::SpriteRenderer>();
}

void SpriteFaderScript::applyColor(engine::Color color) {
  if (targetSpriteRenderer) targetSpriteRenderer->color = color;
}

void SpriteFaderScript::FadeOut() {
  // Stopped first, since a running tween would colour the sprite again on its next step.
  engine::tween::stopAll(object());
  applyColor(kClear);
}

// The fade is an interface animation: it runs while the game is paused.
void SpriteFaderScript::FadeInThenOut() {
  if (!targetSpriteRenderer) return;
  engine::tween::stopAll(object());
  // Starts from the present colour, not from clear, so a call in the middle of a fade goes on
  // without a jump. The fade back starts only from the completion callback.
  engine::tween::valueTo(
      object(), targetSpriteRenderer->color, targetColor,
      engine::TweenOptions{}.over(tweenDuration).unscaled().completing([this] { fadeBackToClear(); }),
      [this](engine::Color c) { applyColor(c); });
}

void SpriteFaderScript::fadeBackToClear() {
  if (!targetSpriteRenderer) return;
  engine::tween::valueTo(object(), targetSpriteRenderer->color, kClear,
                         engine::TweenOptions{}.over(tweenDuration).after(delayInBetween).unscaled(),
                         [this](engine::Color c) { applyColor(c); });
}

const engine::OperationTable& SpriteFaderScript::operations() const {
  static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                  .op("FadeOut", &SpriteFaderScript::FadeOut)
                                                  .op("FadeInThenOut", &SpriteFaderScript::FadeInThenOut);
  return table;
}
