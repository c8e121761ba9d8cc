// LoadingScreenController: the screen of "LoadingScene", through which every
// change of scene after start-up goes. A screen stores the next scene's name
// in the shared nextSceneName (never cleared, so a "ContinueButton" can load
// it again) and loads "LoadingScene"; a few frames later this screen starts
// the asynchronous load of that scene and shows its progress. It also sets up
// advertisements once per run, and stands still while an interstitial is
// open. Owned by the scene flow.
#pragma once

#include <memory>
#include <string>

#include "engine/render/animation.h"
#include "engine/render/canvas.h"
#include "engine/world.h"
#include "game/ui/screen_controller.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class LoadingScreenController : public ScreenController {
 public:
  // ---- shared for the whole run ----
  static inline std::string nextSceneName;
  // Advertisements have not been set up by the loading scene in this run.
  static inline bool isFirstTime = true;

  // ---- set in the scene ----
  int counter = 10;
  std::string firstSceneName = "TitleScene";
  engine::Weak<engine::CanvasSlider> progressBar;
  engine::Weak<engine::AnimationController> progressBarAnimator;

  // ---- state ----
  std::shared_ptr<engine::AsyncSceneLoad> async;
  // The scene actually being loaded (nextSceneName, or firstSceneName when
  // that names no scene).
  std::string loadingSceneName;

  // The frame on which `counter` reaches this value starts the load.
  static constexpr int START_LOAD_AT_COUNT = 1;
  // ... and on which it reaches this one, the once-per-run ad set-up.
  static constexpr int SET_UP_ADS_AT_COUNT = 6;

  void onFirstFrame() override;
  void update() override;

  // Names the next scene and loads the loading scene; while a build has no
  // loading scene, the named scene is loaded straight away so that the
  // buttons still lead somewhere.
  static void LoadThroughLoadingScene(engine::World& world, const std::string& sceneName) {
    nextSceneName = sceneName;
    if (engine::sceneExists("LoadingScene")) world.loadScene("LoadingScene");
    else world.loadScene(sceneName);
  }
};
