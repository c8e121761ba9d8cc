// Shared set-up for the panels' tests: a fresh test world with the class-wide
// interface state reset, the game scene loaded and dealt (with or without the
// game screen's part), and taps on scene objects through the camera that
// draws them.
#pragma once

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "game/board/board_choice.h"
#include "game/board/board_screen_controller.h"
#include "game/progression/game_screen_controller.h"
#include "game/progression/level_manager.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/ui/screens/options_dialog_controller.h"
#include "game/ui/screens/tutorial_dialogs_controller.h"
#include "game/ui/screens/ui_events.h"
#include "game/util/util.h"
#include "scenes/parts/panel_builders.h"
#include "support/test_world.h"

// Eight tiles on one layer, four pairs side by side: a game that does not end
// after one move.
inline constexpr const char* kFourPairLayout =
    "<board><width>16</width><height>2</height></board><layer>1010101010101010+0000000000000000</layer>";

class PanelsTest : public ::testing::Test {
 protected:
  ~PanelsTest() override { LevelManager::levelNo = savedLevelNo_; }

  // "GameScene" on the four-pair board, dealt and playing. The board and the
  // game screen both answer the back key there.
  void loadGame() {
    chooseGameSceneBoard(tw.world(), kFourPairLayout, 2);
    ASSERT_TRUE(tw.load("GameScene"));
    board = tw.world().findFirst<BoardScreenController>();
    screen = tw.world().findFirst<GameScreenController>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tw.run().runUntil(
        [&] { return board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, 3000));
    tw.frames(2);
    options = findAny<OptionsDialogController>("OptionsDialog");
    tutorial = findAny<TutorialDialogsController>("TutorialDialog");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(tutorial, nullptr);
  }

  template <class T>
  T* findAny(const char* name) {
    for (auto* o : tw.world().findAllNamed(name, true))
      if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
  }

  engine::Camera* guiCamera() { return findAny<engine::Camera>("GUICamera"); }
  // A tap on an object as the interface camera (or, when it is off, the main camera) sees it.
  void tapOn(engine::SceneObject& o) {
    engine::Camera* camera = guiCamera();
    if (camera && !camera->object().activeInHierarchy()) camera = engine::Camera::main();
    tw.run().tapWorld(o.position(), camera);
    tw.frames(3);
  }
  void pressKey(engine::Key key) {
    tw.run().pressKey(key);
    tw.frames(2);
  }

  testing_support::TestWorld tw{50};
  BoardScreenController* board = nullptr;
  GameScreenController* screen = nullptr;
  OptionsDialogController* options = nullptr;
  TutorialDialogsController* tutorial = nullptr;

 private:
  int savedLevelNo_ = LevelManager::levelNo;
};
