// LoadingScreenController: for now only the shared name of the scene that the
// loading scene ("LoadingScene") loads next. Every screen sets it and then
// loads "LoadingScene"; it is not cleared after use. The loading screen's
// behaviour joins this class with the scene-flow code.
#pragma once

#include <string>

#include "game/ui/screen_controller.h"

class LoadingScreenController : public ScreenController {
 public:
  static inline std::string nextSceneName;
};
