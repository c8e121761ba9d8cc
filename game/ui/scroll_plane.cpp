// The scrolling panel's drag, fling, decay and spring.
#include "game/ui/scroll_plane.h"

#include <cmath>

#include "engine/prefs.h"
#include "engine/render/renderer.h"
#include "engine/tween.h"
#include "engine/world.h"

using engine::Vec3;

// Prepares the hit plane before any press, since the drag handlers measure pointer movement
// through GetHitPoint.
void ScrollingPlane::FirstFrameSetUp() {
  v3TopPos = object().position();
  buildHitPlane();
  AdjustPositions();
}

// Takes the current place as the top before the restoring tween starts, so the spring pulls
// towards the laid-out position and not the stored one. A stored 0 means nothing to restore.
void ScrollingPlane::AdjustPositions() {
  v3TopPos = object().position();
  buildHitPlane();
  const float stored = engine::prefs().getFloat(SCROLL_POSITION_KEY, 0);
  if (stored != 0) {
    Vec3 p = object().position();
    engine::tween::moveTo(object(), {p.x, stored, p.z},
                          engine::TweenOptions{}.over(RESTORE_SECONDS).easing(engine::Ease::OutBack));
  }
}

void ScrollingPlane::OnPressed() {
  // A press catches a panel that is still flinging.
  bTranslating = false;
  v3StartPos = v3LastPos = GetHitPoint();
  fStartTime = engine::time().time();
}

void ScrollingPlane::OnDragged() {
  const Vec3 hit = GetHitPoint();
  object().translate({0, hit.y - v3LastPos.y, 0});
  v3LastPos.y = hit.y;
}

void ScrollingPlane::OnReleased() {
  const Vec3 hit = GetHitPoint();
  const float elapsed = engine::time().time() - fStartTime;
  // A press and release in the same instant has no speed to fling with.
  if (elapsed > 0) {
    // Average drag speed turned into a step per frame: 2 units in 0.5 s at a 0.02 s frame gives
    // 0.08. Only y can differ from the start, because OnDragged leaves x and z alone.
    v3Delta = (Vec3{v3LastPos.x, hit.y, v3LastPos.z} - v3StartPos) * (engine::time().deltaTime() / elapsed);
  } else {
    v3Delta = {};
  }
  mousePosDiff = v3Delta.y;
  bTranslating = true;
}

void ScrollingPlane::update() {
  if (!bTranslating) return;
  object().translate({0, mousePosDiff, 0});
  if (mousePosDiff != 0) mousePosDiff *= FLING_DECAY;
  if (std::fabs(mousePosDiff) < STOP_SPEED) bTranslating = false;

  const float c = contentHeight();
  const float y = object().position().y;
  // The spring replaces the decayed fling for the next frame: with the top at 4 and the panel at 3
  // the step is 0.05.
  if (v3TopPos.y > y) {
    mousePosDiff = (v3TopPos.y - y) * SPRING_SHARE;
  } else if (engine::SceneObject* bar = bottomBar.get(); bar && bar->position().y < y - c / 2) {
    // The lower edge is y - c / 2, so the panel's origin must sit at the middle of its content.
    // Height 10, y 8 and bar 2 put the edge at 3 and give a step of -0.05, downwards.
    mousePosDiff = (c / 2 + bar->position().y - y) * SPRING_SHARE;
  }
}

float ScrollingPlane::contentHeight() const {
  bool any = false;
  engine::Bounds all;
  for (auto* r : object().getComponentsInChildren<engine::Renderer>()) {
    if (!r->enabled()) continue;
    engine::Bounds b = r->bounds();
    // The first enabled renderer seeds the box, so the default Bounds never counts as content.
    if (!any) {
      all = b;
      any = true;
    } else {
      all.encapsulate(b.min());
      all.encapsulate(b.max());
    }
  }
  return any ? all.size().y : 0;
}
