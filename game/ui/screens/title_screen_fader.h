// SpriteFaderScript: the title screen's full-screen fade. Boards are switched
// behind it: fade in to the target colour, hold, fade back to clear. Owned by
// the title screen.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/render/sprite.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class SpriteFaderScript : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  // The sprite that fades; the one on this object when not set.
  engine::Weak<engine::SpriteRenderer> targetSpriteRenderer;
  engine::Color targetColor{0, 1, 1, 1};
  float tweenDuration = 3;
  float delayInBetween = 3;

  void onCreate() override;
  // Clear at once.
  void FadeOut();
  void FadeInThenOut();

  const engine::OperationTable& operations() const override;

 private:
  void applyColor(engine::Color color);
  void fadeBackToClear();
};
