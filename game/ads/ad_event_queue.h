// Work that the ad client's events ask for but that must run on the main
// thread: telling the scene's reward listeners, dropping a failed
// interstitial, asking for the next video. A handler may run on any thread,
// so it only sets flags and posts here; the queue is emptied at the end of
// every frame by a frame system of the current world, which Initialize()
// makes sure exists. Owned by the advertising layer.
#pragma once

#include <functional>

#include "engine/world.h"

namespace ad_events {

// Any thread.
void post(std::function<void()> work);
// Main thread: runs what was posted, in order (work posted meanwhile waits
// for the next call).
void runPending();
// Main thread: makes the world run the queue each frame.
void attachToWorld(engine::World& world);
// Forgets what was posted (tests).
void clear();

}  // namespace ad_events
