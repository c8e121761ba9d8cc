// LoadingScreenController: for now only the shared name of the scene that the
// loading scene ("LoadingScene") loads next. Every screen sets it and then
// loads "LoadingScene"; it is not cleared after use. The loading screen's
// behaviour joins this class with the scene-flow code.
#pragma once

#include <string>

#include "engine/world.h"
#include "game/ui/screen_controller.h"

class LoadingScreenController : public ScreenController {
 public:
  static inline std::string nextSceneName;

  // Names the next scene and loads the loading scene; while a build has no
  // loading scene, the named scene is loaded straight away so that the
  // buttons still lead somewhere.
  static void LoadThroughLoadingScene(engine::World& world, const std::string& sceneName) {
    nextSceneName = sceneName;
    if (engine::sceneExists("LoadingScene")) world.loadScene("LoadingScene");
    else world.loadScene(sceneName);
  }
};
