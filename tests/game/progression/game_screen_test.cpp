// The game screen on the bus: the start-up barrier, the back key by state and
// dialog, the menu buttons, the win's follow-up, the unpause button and the
// television camera, on the headless clock.
#include <deque>
#include <string>

#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "game/board/board_screen_controller.h"
#include "game/progression/end_level_dialog_controller.h"
#include "game/progression/game_screen_controller.h"
#include "game/progression/game_ui.h"
#include "game/ui/screens/options_dialog_controller.h"
#include "progression_fixture.h"
#include "scenes/parts/end_level_dialog_builder.h"

namespace {

// Holds the start-up barrier shut for a few frames, as a slow object would.
class LateStarter : public engine::Behaviour {
 public:
  // Must be more than the two frames buildGameScreen runs, or the barrier would already be open
  // when the test first looks.
  int framesLeft = 3;
  // Joins the awaited objects on creation, ahead of the first update that counts down.
  void onCreate() override { GameEventManager::AddMonoObjectStartedToWaitFor(&object()); }
  void update() override {
    // The check for a positive count comes first, so the countdown rests at 0 and the start is
    // reported a single time.
    if (framesLeft > 0 && --framesLeft == 0) GameEventManager::TriggerMonoStartedEvent(&object());
  }
};

class GameScreenTest : public ProgressionTest {
 protected:
  // Plain pointers to what buildGameScreen puts into the fixture's world, for the tests to watch;
  // the struct deletes nothing.
  struct Scene {
    GameScreenController* screen = nullptr;
    GenericDialogController* options = nullptr;
    MessageDialogController* tutorial = nullptr;
    EndLevelDialogController* endLevel = nullptr;
    GGUIButton* unpause = nullptr;
    engine::SceneObject* keypad = nullptr;
    engine::SceneObject* optionsButton = nullptr;
  };

  // Builds the dialogs and buttons first and the screen controller last. The controller is handed
  // no pointers, so it has to find the others in the scene itself; a renamed object here could
  // leave a test watching something the controller does not touch. The two frames at the end let
  // start-up code run before the test goes on.
  Scene buildGameScreen(bool withLateStarter = false) {
    Scene s;
    tw.build([&](engine::World& w) {
      s.options = ui_builders::makeDialog<OptionsDialogController>(w, {.name = "OptionsDialog"}, false);
      s.tutorial = ui_builders::makeDialog<MessageDialogController>(w, {.name = "TutorialDialog"}, false);
      s.endLevel = buildEndLevelDialog(w);
      s.unpause = w.createObject("UnpauseButton")->addComponent<GGUIButton>();
      w.createObject("PausedText");
      s.keypad = w.createObject("KeypadButtons");
      s.optionsButton = w.createObject("OptionsButton");
      if (withLateStarter) w.createObject("SlowStarter")->addComponent<LateStarter>();
      s.screen = w.createObject("ScreenController")->addComponent<GameScreenController>();
    });
    tw.frames(2);
    return s;
  }

  // Counts raises of a bus event.
  int* countRaises(EventList<GameEvent>& event) {
    // The address goes to both the handler and the test. Growing a deque at its end leaves
    // references to its elements valid; a vector could move them and leave both pointing at freed
    // memory.
    int* n = &counters_.emplace_back(0);
    event += GameEvent(n, "count", [n] { ++*n; });
    return n;
  }
  // The frames after the key press let the input be handled before the caller checks anything.
  void pressBack() {
    tw.run().pressKey(engine::Key::Escape);
    tw.frames(2);
  }

 private:
  std::deque<int> counters_;
};

TEST_F(GameScreenTest, BarrierRaisesGameStartOnceWhenTheLastAwaitedObjectHasStarted) {
  // Subscribed before the scene is built, so a start raised too early, during the first frames,
  // would be counted as well.
  int* starts = countRaises(GameEventManager::GameStart);
  buildGameScreen(/*withLateStarter=*/true);
  EXPECT_EQ(*starts, 0);
  EXPECT_EQ(GameEventManager::state, GameEventManager::GameStateGenerating);

  // Two frames have gone by and the late starter needs three, so four more surely take it past its
  // report.
  tw.frames(4);
  EXPECT_EQ(*starts, 1);
  EXPECT_EQ(GameEventManager::state, GameEventManager::GameStatePlaying);

  // A start reported after the barrier opened does not start the game again.
  GameEventManager::TriggerMonoStartedEvent(nullptr);
  EXPECT_EQ(*starts, 1);
}

TEST_F(GameScreenTest, BackKeyOpensAndClosesOptionsOnlyWhilePlayingWithoutAResultDialog) {
  int* unpauses = countRaises(GameEventManager::GameUnpause);
  Scene s = buildGameScreen();
  ASSERT_EQ(GameEventManager::state, GameEventManager::GameStatePlaying);

  // The first press opens the options, the second closes them. The count of 1 after both shows
  // that the pair raises a single unpause.
  pressBack();
  EXPECT_TRUE(s.options->IsVisible());
  pressBack();
  EXPECT_FALSE(s.options->IsVisible());
  EXPECT_EQ(*unpauses, 1);

  // The end-of-level dialog on screen keeps the options away.
  s.endLevel->Show(true, false);
  pressBack();
  EXPECT_FALSE(s.options->IsVisible());
  // Hidden again so that the next check depends on the game state alone.
  s.endLevel->Show(false, false);

  // So does a won game.
  GameEventManager::state = GameEventManager::GameStateGameOverWin;
  pressBack();
  EXPECT_FALSE(s.options->IsVisible());
}

TEST_F(GameScreenTest, BackKeyWhileTheTutorialIsOpenOnlyClosesIt) {
  Scene s = buildGameScreen();
  // The name given is added to the preference key, so each tutorial has its own mark. The mark is
  // already stored while the dialog is still open, not first when it closes.
  s.screen->ShowOneTimeOnlyTutorial("tiles");
  EXPECT_EQ(engine::prefs().getInt("hasSeenTutorial_tiles", 0), 1);
  EXPECT_TRUE(s.tutorial->IsVisible());
  EXPECT_TRUE(s.screen->isPaused);

  pressBack();
  EXPECT_FALSE(s.tutorial->IsVisible());
  EXPECT_FALSE(s.options->IsVisible());

  // Once per install.
  s.screen->ShowOneTimeOnlyTutorial("tiles");
  EXPECT_FALSE(s.tutorial->IsVisible());
}

TEST_F(GameScreenTest, MenuButtons) {
  struct Case {
    const char* button;
    int levelNoAfter;
    const char* nextSceneName;
    bool loadsLoadingScene;
  } cases[] = {
      {"ContinueLevelButton", 6, "", false},
      {"ContinueButton", 5, "", false},
      {"BackButton", 5, "TitleScene", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case gets its own world because the back button changes the scene. The level number and
    // next scene name are static and outlive that world, so they are set afresh too.
    testing_support::TestWorld world;
    LevelManager::levelNo = 5;
    LoadingScreenController::nextSceneName.clear();
    GameScreenController* screen = nullptr;
    GenericButton* button = nullptr;
    world.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w);
      screen = w.createObject("ScreenController")->addComponent<GameScreenController>();
      button = ui_builders::makeButton<GenericButton>(w, {.name = c.button});
    });
    world.frames(2);
    // The click goes straight to the handler, with no pointer involved. From level 5,
    // "ContinueLevelButton" moves to 6 without loading a scene, "ContinueButton" leaves the number
    // alone, and "BackButton" keeps it but goes through the loading scene to the title.
    screen->HandleButtonClick(*button);
    world.frames(1);
    EXPECT_EQ(LevelManager::levelNo, c.levelNoAfter);
    EXPECT_EQ(LoadingScreenController::nextSceneName, c.nextSceneName);
    EXPECT_EQ(world.world().currentSceneName() == "LoadingScene", c.loadsLoadingScene);
    // The bus is static while the world lasts for one case, so it is reset before the next screen
    // controller starts.
    GameEventManager::ResetForTesting();
  }
}

TEST_F(GameScreenTest, HelpButtonShowsTheHelpBoardAndKeepsTapsOffTheBoardUntilItCloses) {
  // The flag is static and could still be set by an earlier test.
  BoardScreenController::isHelpDialogVisible = false;
  engine::SceneObject* guiCameraObject = nullptr;
  // The camera object is in the world before the screen controller is built, so it is there to be
  // found whenever the controller looks for it.
  tw.build([&](engine::World& w) {
    guiCameraObject = w.createObject("GUICamera");
    guiCameraObject->addComponent<engine::Camera>();
  });
  Scene s = buildGameScreen();
  GenericButton* help = makeButton("HelpButton");

  // No help board in the scene and none to make: the board keeps its taps.
  s.screen->HandleButtonClick(*help);
  EXPECT_FALSE(BoardScreenController::isHelpDialogVisible);
  EXPECT_TRUE(guiCameraObject->activeSelf());

  // A name and a function that fills the new object. The function places the board at (30, 30, 0)
  // and adds a visible button, so the checks after the click prove that the screen itself moves
  // the board to the origin and hides that button.
  s.screen->helpBoard = {"HelpBoard", [](engine::SceneObject& board) {
                           board.setLocalPosition({30, 30, 0});
                           board.world().createObject("AcknowledgementsButton", &board);
                         }};
  s.screen->HandleButtonClick(*help);
  engine::SceneObject* board = tw.find("HelpBoard");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->position(), (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(board->find("AcknowledgementsButton")->activeSelf());
  EXPECT_TRUE(BoardScreenController::isHelpDialogVisible);
  EXPECT_FALSE(guiCameraObject->activeSelf());

  // Closing has to undo both effects of opening: a flag left set would go on blocking taps, and a
  // camera left off would keep its objects from being drawn.
  s.screen->OnHelpScreenClosed();
  EXPECT_FALSE(BoardScreenController::isHelpDialogVisible);
  EXPECT_TRUE(guiCameraObject->activeSelf());
}

TEST_F(GameScreenTest, WinIsCompletedOneSecondLater) {
  Scene s = buildGameScreen();
  // The win count and the close event are static and may carry values from earlier tests, so the
  // checks compare with what was there before.
  const int winsBefore = GameScreenController::numberOfWins;
  const size_t closedHandlersBefore = EndLevelDialogController::DialogClosedEvent.size();

  // A win acts in two stages: the keypad goes at once, while the options button and the win count
  // wait for the follow-up. The checks at 0.9 s and 1.1 s lie on either side of the one-second
  // delay.
  GameEventManager::TriggerGameOverWin();
  EXPECT_FALSE(s.keypad->activeSelf());
  EXPECT_TRUE(s.optionsButton->activeSelf());
  tw.advance(0.9f);
  EXPECT_EQ(GameScreenController::numberOfWins, winsBefore);

  tw.advance(0.2f);
  EXPECT_EQ(GameScreenController::numberOfWins, winsBefore + 1);
  EXPECT_FALSE(s.optionsButton->activeSelf());
  EXPECT_TRUE(LevelManager::IsBeaten(5));
  EXPECT_EQ(EndLevelDialogController::DialogClosedEvent.size(), closedHandlersBefore + 1);
  // A repeated call must not subscribe a second handler, or one closing of the dialog would be
  // answered twice.
  s.screen->ShowGameWinScreen();
  EXPECT_EQ(EndLevelDialogController::DialogClosedEvent.size(), closedHandlersBefore + 1);

  // Back after the win does nothing.
  pressBack();
  EXPECT_FALSE(s.options->IsVisible());
}

TEST_F(GameScreenTest, UnpauseButtonCoversTheScreenAndItsClickKeepsTheGameAnswered) {
  Scene s = buildGameScreen();
  EXPECT_FALSE(s.unpause->enabled());
  const auto& screenSize = tw.world().screen();
  EXPECT_EQ(s.unpause->position.width, float(screenSize.width()));
  EXPECT_EQ(s.unpause->position.height, float(screenSize.height()));

  GameEventManager::TriggerGamePause();
  EXPECT_TRUE(s.screen->isPaused);
  // Switched on by hand, so that the check after the click can see the click switch it off.
  s.unpause->setEnabled(true);
  s.unpause->OnMouseDownDelegate.raise();
  EXPECT_FALSE(s.screen->isPaused);
  EXPECT_FALSE(s.unpause->enabled());
  EXPECT_FALSE(s.screen->perFrameUpdatesOn);

  // The screen still hears the bus: a win is completed as usual.
  const int winsBefore = GameScreenController::numberOfWins;
  GameEventManager::TriggerGameOverWin();
  // 1.2 s lie beyond the one-second delay of the win's follow-up.
  tw.advance(1.2f);
  EXPECT_EQ(GameScreenController::numberOfWins, winsBefore + 1);
}

TEST_F(GameScreenTest, TelevisionEnlargesTheCameraOnceWhateverTheResizes) {
  // Set before the scene is built, so the model is already in place when the screen controller
  // starts.
  tw.world().screen().setDeviceModel("AFTB");
  buildGameScreen();
  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const float enlarged = camera->orthographicSize;
  EXPECT_FLOAT_EQ(enlarged, 5.6f);
  // The two sizes differ in shape, about 1.78 to 1 and then 1.4 to 1. If a resize applied the
  // enlargement again, the size would move away from 5.6.
  tw.world().screen().setSize(1280, 720);
  tw.frames(2);
  tw.world().screen().setSize(1400, 1000);
  tw.frames(2);
  EXPECT_FLOAT_EQ(camera->orthographicSize, enlarged);
}

}  // namespace
