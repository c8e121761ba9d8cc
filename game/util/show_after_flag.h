// ShowAfterFlag: keeps its object hidden until a stored flag is on (the
// level select's rate button waits for "rate_flag"). A flag is stored as the
// integer 1 under its name followed by "_flag"; FlagKey is the one spelling of
// that key. Used by the level select and by PlatformSpecific.
#pragma once

#include <string>

#include "engine/behaviour.h"

class ShowAfterFlag : public engine::Behaviour {
 public:
  // Set in the scene.
  std::string flagName;

  static std::string FlagKey(const std::string& flagName) { return flagName + "_flag"; }
  static bool FlagInOn(const std::string& flagName);
  static void TurnOnFlag(const std::string& flagName);

  void onCreate() override;
};
