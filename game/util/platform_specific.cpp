// PlatformSpecific: the device rule and the flag rule on the first frame.
#include "game/util/platform_specific.h"

#include "engine/scene_object.h"
#include "game/util/show_after_flag.h"
#include "game/util/util.h"

namespace {
bool carriesShowAfterFlag(const engine::SceneObject& o) { return o.getComponent<ShowAfterFlag>() != nullptr; }
}  // namespace

void PlatformSpecific::onFirstFrame() {
  engine::SceneObject& o = object();
  if (kindle) {
    if (!android) o.setActive(false);
  } else if (Util::IsKindle()) {
    o.setActive(false);
  }
  if (carriesShowAfterFlag(o) && !ShowAfterFlag::FlagInOn(flagName)) o.setActive(false);
}
