// The pass-through panel's hit plane.
#include "game/ui/pass_through_plane.h"

#include "engine/camera.h"
#include "engine/world.h"

// Freezes a z-facing plane at the panel's position when built, so later pointer rays meet that
// depth even after the panel moves.
void PassThroughPlane::buildHitPlane() { planeHit = {object().position(), {0, 0, 1}}; }

engine::Vec3 PassThroughPlane::GetHitPoint() const {
  auto* camera = engine::Camera::main();
  if (!camera) return {};
  return planeHit.intersect(camera->screenPointToRay(engine::input().mousePosition().xy()));
}
