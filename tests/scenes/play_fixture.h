// The real "GameScene" on a small layout, for the play loop's end-to-end
// tests: load it, wait for the deal, give chosen tiles chosen faces, tap at
// tile positions, press the side bar's and dialogs' buttons, read the clock,
// the sounds, the dialogs and the progress store.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "engine/camera.h"
#include "engine/world.h"
#include "game/audio/sound_fx_manager.h"
#include "game/board/board_choice.h"
#include "game/board/board_screen_controller.h"
#include "game/progression/level_manager.h"
#include "game/tiles/tile_controller.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/generic_button.h"
#include "game/ui/generic_dialog_controller.h"
#include "support/test_world.h"

namespace play_fixture {

// One layout per board shape the tests need (cells are half tiles).
// A row of six: the ends are free, the four between blocked on both sides.
inline const char* ROW_OF_SIX = R"(<layout><board><width>12</width><height>2</height></board>
<layer>101010101010
+000000000000</layer></layout>)";
// Two tiles side by side: the last pair at once.
inline const char* ONE_PAIR = R"(<layout><board><width>4</width><height>2</height></board>
<layer>1010
+0000</layer></layout>)";
// Three apart on the bottom, one lying on the first.
inline const char* STACK_AND_TWO = R"(<layout><board><width>10</width><height>2</height></board>
<layer>1000100010
+0000000000</layer>
<layer>1000000000
+0000000000</layer></layout>)";

struct GameSceneTest : ::testing::Test {
  testing_support::TestWorld tw;
  BoardScreenController* board = nullptr;
  int savedFrameRate = LevelManager::FRAME_RATE;
  int savedLevelNo = LevelManager::levelNo;

  static constexpr int LEVEL = 3;

  GameSceneTest() {
    // Play at the test world's 100 frames per second, so 0.25 s is 25 frames exactly.
    LevelManager::FRAME_RATE = 100;
  }
  ~GameSceneTest() override {
    LevelManager::FRAME_RATE = savedFrameRate;
    LevelManager::levelNo = savedLevelNo;
  }

  void loadBoard(const std::string& xml) {
    chooseGameSceneBoard(tw.world(), xml, LEVEL);
    loadChosenBoard();
  }
  // A shipped level, as the level select would choose it.
  void loadLevel(int level) {
    std::string error;
    ASSERT_TRUE(chooseGameSceneLevel(tw.world(), level, error)) << error;
    loadChosenBoard();
  }
  // Loads the game scene on the board chosen and waits for the deal.
  void loadChosenBoard() {
    ASSERT_TRUE(tw.load("GameScene"));
    board = tw.world().findFirst<BoardScreenController>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(tw.run().runUntil(
        [this] { return board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, 20000));
    tw.frames(2);
  }

  TileController* tileAt(int layer, int column) const {
    for (TileController* t : board->mAllTileControllersArray)
      if (t->getLayerIndex() == layer && t->getAnchorColumn() == column) return t;
    ADD_FAILURE() << "no tile at layer " << layer << " column " << column;
    return nullptr;
  }
  // Faces decide matching; tests pick them so the case they show is certain.
  static void setFace(TileController* tile, const std::string& face) { tile->mFaceValue = face; }

  void tap(TileController* tile) {
    tw.run().tapWorld(tile->object().position());
    tw.frames(3);
  }
  void press(const char* buttonName) {
    engine::SceneObject* o = nullptr;
    for (engine::SceneObject* candidate : tw.world().findAllNamed(buttonName, true))
      if (candidate->getComponent<GenericButton>()) o = candidate;
    ASSERT_NE(o, nullptr) << buttonName;
    board->HandleButtonClick(*o->getComponent<GenericButton>());
    tw.frames(1);
  }
  bool playing(const engine::ClipPtr& clip) const {
    SoundFxManager* fx = SoundFxManager::GetInstance();
    return fx && fx->IsPlaying(clip);
  }
  bool visible(const char* dialogName) {
    engine::SceneObject* o = tw.world().findAllNamed(dialogName, true).at(0);
    auto* dialog = o->getComponent<GenericDialogController>();
    return dialog && dialog->IsVisible();
  }
  void hide(const char* dialogName) {
    tw.world().findAllNamed(dialogName, true).at(0)->getComponent<GenericDialogController>()->Show(false, false);
    tw.frames(1);
  }
  // Match two free tiles by tapping them, and let the half-way callbacks run.
  void match(TileController* a, TileController* b) {
    tap(a);
    tap(b);
    tw.advance(0.3f);
  }
  bool waitUntilPlaying(int maxFrames = 5000) {
    return tw.run().runUntil([this] { return !board->mIsGeneratingBoard; }, maxFrames);
  }
};

}  // namespace play_fixture
