// Shared set-up for the result-screen and game-screen tests: a test world
// with a main camera and the sound managers, the class-wide state of the
// bus, the dialogs, the navigator and the progress store reset, a handler
// that records what it is handed, and a stand-in loading scene while the
// real one is not part of the build.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/audio/sound_fx_manager.h"
#include "game/audio/sound_setup.h"
#include "game/progression/level_manager.h"
#include "game/ui/button_handler.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/generic_button.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/ui/screens/ui_events.h"
#include "game/ui/ui_builders.h"
#include "game/util/util.h"
#include "support/test_world.h"

class ClickRecorder : public IButtonHandler {
 public:
  std::vector<std::string> clicks;
  void HandleButtonClick(GenericButton& b) override { clicks.push_back(b.name()); }
};

class ProgressionTest : public ::testing::Test {
 protected:
  ProgressionTest() {
    if (!engine::sceneExists("LoadingScene")) engine::SceneRegistration("LoadingScene", [](engine::World&) {});
    LevelManager::levelNo = 5;
    tw.build([this](engine::World& w) {
      ui_builders::makeMainCamera(w);
      fx = sounds::createSoundManagers(w).effects->getComponent<SoundFxManager>();
    });
    tw.frames(1);
  }

  // A button object the tests hand to handlers directly.
  GenericButton* makeButton(const std::string& name) {
    GenericButton* b = nullptr;
    tw.build([&](engine::World& w) { b = ui_builders::makeButton<GenericButton>(w, {.name = name}); });
    return b;
  }

  bool clickSoundPlaying() const { return fx && fx->IsPlaying(fx->buttonClickSound); }

  testing_support::TestWorld tw;
  SoundFxManager* fx = nullptr;
};
