// The frame that both backends run (the SDL window in sdl.h, the headless
// runner in headless.h), kept here so the two cannot drift apart: fresh input
// edges, the backend's events for this frame, then the world's step. What
// follows the step is the backend's: the window builds the picture and
// presents it when it changed, the headless runner runs only the GUI pass.
#pragma once

#include <functional>

namespace engine {

class Input;
class World;

// Runs one frame of `world` lasting `delta` seconds; `feedEvents` hands the
// frame's events to the input. Answers false, without stepping, when the
// events asked to quit.
bool stepFrame(World& world, float delta, const std::function<void(Input&)>& feedEvents);

}  // namespace engine
