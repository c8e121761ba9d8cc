// PlatformSpecific: the device rule and the flag rule on the first frame.
#include "game/util/platform_specific.h"

#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "game/util/util.h"

// The flag-gated kind belongs to the level select; when it is not built in,
// no object can carry one.
#if __has_include("game/progression/show_after_flag.h")
#include "game/progression/show_after_flag.h"
#define MAHJONG_HAS_SHOW_AFTER_FLAG 1
#endif

namespace {
bool carriesShowAfterFlag(const engine::SceneObject& o) {
#ifdef MAHJONG_HAS_SHOW_AFTER_FLAG
  return o.getComponent<ShowAfterFlag>() != nullptr;
#else
  (void)o;
  return false;
#endif
}
}  // namespace

void PlatformSpecific::onFirstFrame() {
  engine::SceneObject& o = object();
  if (kindle) {
    if (!android) o.setActive(false);
  } else if (Util::IsKindle()) {
    o.setActive(false);
  }
  if (carriesShowAfterFlag(o) && engine::prefs().getInt(flagName + "_flag", 0) != 1) o.setActive(false);
}
