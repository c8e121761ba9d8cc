// The one helper every scene-level test uses: a fresh World with a headless
// runner, a fixed screen and frame rate, its own in-memory preference store,
// a fixed random seed, no network (an offline HTTP client and a recording
// URL opener unless a test installs its own), and shortcuts to build a scene, step it, inject input
// and read it back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/http.h"
#include "engine/platform/headless.h"
#include "engine/prefs.h"
#include "engine/url_opener.h"
#include "engine/world.h"

namespace testing_support {

class TestWorld {
 public:
  // 100 frames per second by default, so 0.01 s steps make timings exact.
  explicit TestWorld(int frameRate = 100, int screenWidth = 1400, int screenHeight = 1000);
  ~TestWorld();

  // The reset of every class-wide value of the game, run by each new test
  // world before anything else, so no test sees what another one left. The
  // game's test programs install it (tests/game_support).
  static void setClassWideReset(void (*reset)());

  engine::World& world() { return *world_; }
  engine::HeadlessRunner& run() { return runner_; }
  engine::Clock& clock() { return world_->clock(); }
  engine::Preferences& prefs() { return prefs_.store(); }
  // The links the game asked to open (unless the test installed another opener).
  engine::RecordingUrlOpener& openedUrls() { return recordingOpener_; }

  // Builds objects inside a build scope (hooks run when the builder returns).
  void build(const std::function<void(engine::World&)>& builder);
  bool load(const std::string& scene) { return world_->loadSceneNow(scene); }

  void frames(int n) { runner_.frames(n); }
  void advance(float seconds) { runner_.advance(seconds); }
  engine::SceneObject* find(const std::string& nameOrPath) { return world_->find(nameOrPath); }

 private:
  engine::ScopedPrefs prefs_;
  engine::OfflineHttpClient offlineHttp_;
  engine::HttpClient* previousHttp_;
  engine::RecordingUrlOpener recordingOpener_;
  engine::UrlOpener* previousOpener_;
  std::unique_ptr<engine::World> world_;
  engine::HeadlessRunner runner_;
};

}  // namespace testing_support
