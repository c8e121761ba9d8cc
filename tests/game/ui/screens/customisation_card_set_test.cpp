// The older card-set screen: the random-deal switch read from the store, and
// a card set's press storing its name and going on to the named board scene.
#include "game/ui/screens/customisation_card_set.h"

#include <gtest/gtest.h>

#include "game/progression/level_manager.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/ui/ui_builders.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

TEST(CardSetSelectScreen, TheRandomDealSwitchIsOnUnlessStoredOff) {
  const bool saved = LevelManager::shouldDoRandomAlgorithm;
  for (auto [stored, expected] : {std::pair{-1, true}, {1, true}, {0, false}}) {
    TestWorld tw;
    if (stored >= 0) tw.prefs().setInt(CardSetSelectScreenController::RANDOM_DEAL_KEY, stored);
    tw.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w, 5);
      w.createObject("ScreenController")->addComponent<CardSetSelectScreenController>();
    });
    tw.frames(1);
    EXPECT_EQ(LevelManager::shouldDoRandomAlgorithm, expected) << stored;
  }
  LevelManager::shouldDoRandomAlgorithm = saved;
}

TEST(CardSetButton, APressStoresTheSetAndGoesToTheNamedBoardScene) {
  const std::string savedBoard = LevelManager::boardName, savedSet = LevelManager::cardSetName;
  TestWorld tw;
  CardSetButton* button = nullptr;
  tw.build([&](engine::World& w) {
    ui_builders::makeMainCamera(w, 5);
    button = ui_builders::makeButton<CardSetButton>(w, {.name = "JadeSet"});
  });
  tw.frames(1);
  EXPECT_TRUE(button->isLocked);
  LevelManager::boardName = "GameScene";
  button->HandleKeyDownFromNonTouch();
  EXPECT_EQ(button->clickCount, 1);
  // The press leaves the scene, button and all, once its zoom has ended.
  ASSERT_TRUE(tw.run().runUntil([] { return LevelManager::cardSetName == "JadeSet"; }, 100));
  EXPECT_EQ(LoadingScreenController::nextSceneName, "GameScene");
  LevelManager::boardName = savedBoard;
  LevelManager::cardSetName = savedSet;
}

}  // namespace
