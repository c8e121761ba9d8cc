// PlatformSpecific: switches its scene object off on devices where it does
// not belong (by the android and kindle choices set in the scene), and keeps
// a flag-gated object hidden until its stored flag is on.
// ApplicationChrome and DisableSystemUI: empty leftovers of the phone build
// (system bars); scenes may still carry them.
#pragma once

#include <string>

#include "engine/behaviour.h"

class PlatformSpecific : public engine::Behaviour {
 public:
  bool android = false;
  bool ios = false;  // not read: there is no such device here
  bool kindle = false;
  std::string flagName;

  void onFirstFrame() override;
};

class ApplicationChrome : public engine::Behaviour {};
class DisableSystemUI : public engine::Behaviour {};
