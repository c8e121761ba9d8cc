#include "support/test_world.h"

#include "engine/random.h"

namespace testing_support {

TestWorld::TestWorld(int frameRate, int screenWidth, int screenHeight)
    : world_(std::make_unique<engine::World>()), runner_(*world_) {
  world_->clock().setTargetFrameRate(frameRate);
  world_->screen().setSize(screenWidth, screenHeight);
  engine::rng().seed(12345);
}

TestWorld::~TestWorld() = default;

void TestWorld::build(const std::function<void(engine::World&)>& builder) {
  engine::World::BuildScope scope(*world_);
  builder(*world_);
}

}  // namespace testing_support
