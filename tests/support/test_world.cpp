/*
 * Gives each test its own world with a fixed frame rate, screen size and random seed, and puts the
 * test's HTTP client and URL opener in place of the global ones until it ends.
 */
#include "support/test_world.h"

#include "engine/random.h"

namespace testing_support {

namespace {
void (*gClassWideReset)() = nullptr;
}  // namespace

void TestWorld::setClassWideReset(void (*reset)()) { gClassWideReset = reset; }

TestWorld::TestWorld(int frameRate, int screenWidth, int screenHeight)
    : previousHttp_(&engine::http()),
      previousOpener_(&engine::urlOpener()),
      world_(std::make_unique<engine::World>()),
      runner_(*world_) {
  if (gClassWideReset) gClassWideReset();
  engine::setHttpClient(&offlineHttp_);
  engine::setUrlOpener(&recordingOpener_);
  world_->clock().setTargetFrameRate(frameRate);
  world_->screen().setSize(screenWidth, screenHeight);
  engine::rng().seed(12345);
}

TestWorld::~TestWorld() {
  // The world goes first, while the clients it may still use are in place.
  world_.reset();
  engine::setHttpClient(previousHttp_);
  engine::setUrlOpener(previousOpener_);
}

void TestWorld::build(const std::function<void(engine::World&)>& builder) {
  engine::World::BuildScope scope(*world_);
  builder(*world_);
}

}  // namespace testing_support
