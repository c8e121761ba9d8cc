#include "support/test_world.h"

namespace testing_support {

TestWorld::TestWorld(int frameRate, int screenWidth, int screenHeight)
    : world_(std::make_unique<engine::World>()), runner_(*world_) {
  world_->clock().setTargetFrameRate(frameRate);
  world_->screen().setSize(screenWidth, screenHeight);
}

TestWorld::~TestWorld() = default;

void TestWorld::build(const std::function<void(engine::World&)>& builder) {
  engine::World::BuildScope scope(*world_);
  builder(*world_);
}

}  // namespace testing_support
