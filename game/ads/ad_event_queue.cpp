// The main-thread queue of the ad client's events.
#include "game/ads/ad_event_queue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace ad_events {
namespace {

// Carries work from whichever thread posts it to the thread that steps the world: post appends
// under a mutex, and a frame system drains the queue on each tick.
std::mutex& queueMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& queue() {
  static std::vector<std::function<void()>> q;
  return q;
}

class AdEventPump : public engine::FrameSystem {
 public:
  void tick(engine::World&) override { runPending(); }
};

}  // namespace

void post(std::function<void()> work) {
  std::lock_guard lock(queueMutex());
  queue().push_back(std::move(work));
}

void runPending() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(queueMutex());
    // Taking the whole batch and unlocking before running it lets work call post without
    // deadlocking on this non-recursive mutex.
    due.swap(queue());
  }
  for (auto& work : due) work();
}

// system() creates the pump only once per world, so repeated calls add nothing.
void attachToWorld(engine::World& world) { world.system<AdEventPump>(); }

void clear() {
  std::lock_guard lock(queueMutex());
  queue().clear();
}

}  // namespace ad_events
