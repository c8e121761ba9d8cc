// Hands the game's class-wide reset to the test world, for the programs that
// test the game (the engine's tests link the engine alone and have none).
// Compiled into each of those programs, so the registration is always kept.
#include "scenes/class_wide_state.h"
#include "support/test_world.h"

namespace {

const bool gInstalled = [] {
  testing_support::TestWorld::setClassWideReset(&resetClassWideState);
  return true;
}();

}  // namespace
