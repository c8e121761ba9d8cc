/*
 * Feeds input before the simulation, so a quit raised by this frame's events skips its step.
 */
#include "engine/platform/frame.h"

#include "engine/world.h"

namespace engine {

bool stepFrame(World& world, float delta, const std::function<void(Input&)>& feedEvents) {
  Input& in = world.input();
  in.beginFrame();
  if (feedEvents) feedEvents(in);
  if (world.quitRequested()) return false;
  world.step(delta);
  return true;
}

}  // namespace engine
