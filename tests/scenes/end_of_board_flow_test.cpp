// "GameScene" with the game screen's part, headless, from the last pair to
// the end-of-level dialog: the board opens the dialog with this win's time
// and the beaten best, shows its buttons, the game screen completes the win
// a second later, and after the player's taps the keys still reach the
// board's buttons through the dialog's navigator.
#include <gtest/gtest.h>

#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "game/board/board_choice.h"
#include "game/board/board_screen_controller.h"
#include "game/progression/end_level_dialog_controller.h"
#include "game/progression/game_screen_controller.h"
#include "game/progression/level_manager.h"
#include "game/ui/button_controller.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/util/util.h"
#include "scenes/parts/game_screen_builder.h"
#include "support/test_world.h"

namespace {

// Two tiles side by side: one pair, both free.
constexpr const char* kOnePairLayout = "<board><width>4</width><height>2</height></board><layer>1010+0000</layer>";
constexpr int kGuiLayer = 5;

TEST(EndOfBoardFlow, AWonBoardEndsInTheEndOfLevelDialogAndItsButtonsReachTheBoardByKeys) {
  if (!engine::sceneExists("LoadingScene")) engine::SceneRegistration("LoadingScene", [](engine::World&) {});
  GameEventManager::ResetForTesting();
  ModalStack::Clear();
  Util::SetTouchDetected(false);
  LoadingScreenController::nextSceneName.clear();

  testing_support::TestWorld tw{25};
  LevelManager::levelNo = 3;
  LevelManager::SaveIfBestTimeMiliseconds(3, 65000);
  chooseGameSceneBoard(tw.world(), kOnePairLayout, 3);
  ASSERT_TRUE(tw.load("GameScene"));
  auto* board = tw.world().findFirst<BoardScreenController>();
  ASSERT_NE(board, nullptr);
  EndLevelDialogController* dialog = tw.world().findFirst<EndLevelDialogController>(true);
  ASSERT_NE(dialog, nullptr);
  const int winsBefore = GameScreenController::numberOfWins;

  ASSERT_TRUE(tw.run().runUntil(
      [&] { return board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, 3000));
  EXPECT_EQ(GameEventManager::state, GameEventManager::GameStatePlaying);
  EXPECT_FALSE(dialog->IsVisible());

  Util::SetTouchDetected(true);  // the player has been tapping
  board->onCheatMoveButtonClicked();
  ASSERT_TRUE(tw.run().runUntil([&] { return dialog->IsVisible(); }, 100));
  EXPECT_EQ(GameEventManager::state, GameEventManager::GameStateGameOverWin);
  EXPECT_EQ(dialog->timeTMP->text, "00:00");
  EXPECT_EQ(dialog->previousBestTimeTMP->text, "Your previous best time was 01:05");
  EXPECT_TRUE(dialog->previousBestTimeTMP->object().activeInHierarchy());
  EXPECT_TRUE(dialog->newHighScoreMessage->activeInHierarchy());
  EXPECT_FALSE(dialog->mContinueButton->activeInHierarchy());

  tw.advance(0.8f);
  ASSERT_TRUE(dialog->mContinueButton->activeInHierarchy());
  EXPECT_EQ(dialog->getComponent<ButtonController>()->activeButton.get(),
            dialog->mContinueButton->getComponent<GenericButton>());

  tw.advance(0.4f);
  EXPECT_EQ(GameScreenController::numberOfWins, winsBefore + 1);
  EXPECT_TRUE(LevelManager::IsBeaten(3));

  // The first arrow hands the focus from the pointer to the keys and moves it.
  tw.run().pressKey(engine::Key::Right);
  tw.frames(3);
  EXPECT_FALSE(Util::IsTouchDetected());
  EXPECT_TRUE(dialog->restartButton->find("Highlighter")->activeSelf());
  tw.run().pressKey(engine::Key::Return);
  tw.frames(3);
  EXPECT_EQ(LoadingScreenController::nextSceneName, "GameScene");
  EXPECT_EQ(tw.world().currentSceneName(), "LoadingScene");
  GameEventManager::ResetForTesting();
}

}  // namespace
