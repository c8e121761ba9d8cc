// Reset progress from the title's options board: the board only asks; "No"
// keeps every record and "Yes" clears the progress store. Taps on the board
// wait while the question is up.
#include "engine/prefs.h"
#include "game/audio/sound_setup.h"
#include "game/progression/level_manager.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screen_controller.h"
#include "game/ui/screens/options_board_controller.h"
#include "game/ui/ui_builders.h"
#include "panels_fixture.h"

namespace {

class PanelsResetTest : public PanelsTest {
 protected:
  PanelsResetTest() {
    tw.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w);
      sounds::createSoundManagers(w);
      w.createObject("ScreenController")->addComponent<ScreenController>();
      board = panels::buildTitleOptionsBoard(w, {0, -15, 0});
      events = w.createObject("UIEvents")->addComponent<UIEvents>();
      engine::SceneObject* panel = w.createObject("ResetGameConfirmDialog");
      auto* confirmation = panel->addComponent<ConfirmationPanel>();
      for (const char* name : {"NoButton", "YesButton"}) {
        engine::SceneObject* b = w.createObject(name, panel);
        b->addComponent<ConfirmationPanelButton>()->eventName = "ResetGameConfirmDialogEvent";
        confirmation->buttons.emplace_back(b);
      }
    });
    tw.frames(2);
    board->Show();
    tw.advance(1.1f);
    LevelManager::AddWinningGame(3);
    LevelManager::SaveIfBestTimeMiliseconds(3, 65000);
  }

  void tapResetButton() {
    tw.run().tapWorld(board->object().findDeep("ResetGameButton")->position());
    tw.advance(0.3f);  // the rubber button's zoom, then its click
  }
  void answer(const char* button) {
    tw.find(std::string("ResetGameConfirmDialog/") + button)->getComponent<ConfirmationPanelButton>()->Click();
    tw.frames(1);
  }
  bool asking() { return tw.find("ResetGameConfirmDialog") != nullptr; }

  OptionsBoardController* board = nullptr;
  UIEvents* events = nullptr;
};

TEST_F(PanelsResetTest, ResetAsksFirstAndNoKeepsTheProgress) {
  tapResetButton();
  EXPECT_TRUE(asking());
  EXPECT_EQ(ModalStack::Top(), tw.find("ResetGameConfirmDialog"));
  EXPECT_EQ(LevelManager::GetNumberOfWins(3), 1);

  // While it asks, a second tap on the board's button does not ask twice.
  tapResetButton();
  EXPECT_EQ(ModalStack::Top(), tw.find("ResetGameConfirmDialog"));

  answer("NoButton");
  EXPECT_EQ(LevelManager::GetNumberOfWins(3), 1);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(3), 65000);
  tw.advance(0.6f);
  EXPECT_NE(ModalStack::Top(), tw.find("ResetGameConfirmDialog"));
}

TEST_F(PanelsResetTest, YesClearsTheProgressStore) {
  tapResetButton();
  answer("YesButton");
  EXPECT_EQ(LevelManager::GetNumberOfWins(3), 0);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(3), 0);
  EXPECT_FALSE(LevelManager::IsBeaten(3));
  tw.advance(0.6f);
  EXPECT_FALSE(asking());
}

}  // namespace
