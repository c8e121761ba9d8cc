// A minimal scene to start in until the game's own scenes exist: one camera.
#include "engine/camera.h"
#include "engine/world.h"

namespace {
engine::SceneRegistration placeholder("PlaceholderScene", [](engine::World& w) {
  auto* cam = w.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 0, -10});
  cam->addComponent<engine::Camera>();
});
}  // namespace
