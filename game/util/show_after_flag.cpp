// The stored flags and the object they hold back.
#include "game/util/show_after_flag.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_object.h"

// A flag never stored reads as 0, so it is off. Objects test theirs only in onCreate: TurnOnFlag
// stores the 1 but reveals nothing already hidden.
bool ShowAfterFlag::FlagInOn(const std::string& flagName) { return engine::prefs().getInt(FlagKey(flagName), 0) == 1; }

void ShowAfterFlag::TurnOnFlag(const std::string& flagName) {
  auto& store = engine::prefs();
  store.setInt(FlagKey(flagName), 1);
  if (!store.save()) engine::log::warning("the flag " + flagName + " could not be saved");
}

void ShowAfterFlag::onCreate() {
  if (!FlagInOn(flagName)) object().setActive(false);
}
