// The options dialog and board: the back key during a game (with the board
// alone and with the game screen also answering it), the volume bars by drag
// and by keys, the board's first frame by scene, and the buttons' ways out.
#include <cmath>

#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render/text_label.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"
#include "game/audio/sound_setup.h"
#include "game/ui/button_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screen_controller.h"
#include "game/ui/screens/options_board_controller.h"
#include "game/ui/slider_bar.h"
#include "game/ui/ui_builders.h"
#include "panels_fixture.h"

namespace {

// The board and the game screen both toggle the dialog on the back key; one
// press is still one toggle.
TEST_F(PanelsTest, BackKeyDuringAGameOpensAndClosesTheOptionsDialogOncePerPress) {
  loadGame();
  EXPECT_FALSE(options->IsVisible());
  EXPECT_FALSE(options->object().activeSelf());

  pressKey(engine::Key::Escape);
  EXPECT_TRUE(options->IsVisible());
  EXPECT_TRUE(GenericDialogController::IsDialogVisible());
  EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), options);
  tw.advance(0.5f);
  EXPECT_NEAR(options->object().position().y, 0, 1e-3);  // slid into the middle

  // Escape presses the dialog's Resume button, which zooms before it acts.
  pressKey(engine::Key::Escape);
  tw.advance(0.3f);
  EXPECT_FALSE(options->IsVisible());
  EXPECT_FALSE(GenericDialogController::IsDialogVisible());
  tw.advance(0.5f);
  EXPECT_FALSE(options->object().activeSelf());
}

TEST_F(PanelsTest, VolumeBarsStoreTheVolumeWhenDraggedAndWhenSteppedByKeys) {
  loadGame();
  pressKey(engine::Key::Escape);
  tw.advance(0.5f);
  auto* soundBar = tw.find("OptionsDialog/SoundVolume");
  auto* musicBar = tw.find("OptionsDialog/MusicVolume");
  ASSERT_NE(soundBar, nullptr);
  ASSERT_NE(musicBar, nullptr);
  SliderBar* sound = soundBar->getComponent<SliderBar>();
  SoundFxManager* fx = SoundFxManager::GetInstance();
  ASSERT_NE(fx, nullptr);

  // Drag the thumb from where it is to a quarter of the bar.
  engine::Camera* camera = guiCamera();
  const float width = soundBar->getComponent<engine::BoxCollider2D>()->size.x;
  const engine::Vec3 left = soundBar->position();
  tw.run().press(tw.run().toScreen(soundBar->find("Thumb")->position(), camera));
  tw.frames(1);
  tw.run().drag(tw.run().toScreen({left.x + width / 4, left.y, left.z}, camera));
  tw.frames(1);
  tw.run().release(tw.run().toScreen({left.x + width / 4, left.y, left.z}, camera));
  tw.frames(2);
  EXPECT_NEAR(sound->value, 25, 1.5f);
  EXPECT_NEAR(tw.prefs().getFloat("soundVolume", -1), sound->value / 100, 1e-4);
  EXPECT_NEAR(fx->globalVolume, sound->value / 100, 1e-4);
  EXPECT_NEAR(soundBar->find("Thumb")->position().x, left.x + width * sound->value / 100, 1e-3);

  // Keys: down from the resume button to the bars, then right steps the music up.
  Util::SetTouchDetected(false);
  auto* musicFocus = musicBar->getComponent<GenericButton>();
  options->buttonController->SetActiveButton(musicFocus);
  musicBar->getComponent<SliderBar>()->SetValue(50);
  pressKey(engine::Key::Right);
  EXPECT_FLOAT_EQ(musicBar->getComponent<SliderBar>()->value, 60);
  EXPECT_NEAR(tw.prefs().getFloat("musicVolume", -1), 0.6f, 1e-5);
  EXPECT_EQ(options->buttonController->activeButton.get(), musicFocus);  // the focus stays on the bar
  EXPECT_TRUE(musicBar->find("Thumb/Highlighter")->activeSelf());
  pressKey(engine::Key::Left);
  pressKey(engine::Key::Left);
  EXPECT_NEAR(tw.prefs().getFloat("musicVolume", -1), 0.4f, 1e-5);
}

TEST_F(PanelsTest, TheOpenDialogKeepsTapsFromTheSideBarAndKeysReachItsSwitches) {
  loadGame();
  GenericButton* hint = nullptr;
  for (auto* o : tw.world().findAllNamed("HintButton", true)) hint = o->getComponent<GenericButton>();
  ASSERT_NE(hint, nullptr);
  pressKey(engine::Key::Escape);
  tw.advance(0.5f);
  tw.run().press(tw.run().toScreen(hint->object().position(), guiCamera()));
  tw.frames(1);
  EXPECT_FALSE(hint->isMouseDown);
  tw.run().release(tw.run().toScreen(hint->object().position(), guiCamera()));
  tw.frames(1);

  // Left on a silent bar moves on to its mute switch; right comes back.
  auto* musicBar = tw.find("OptionsDialog/MusicVolume");
  musicBar->getComponent<SliderBar>()->SetValue(0);
  options->buttonController->SetActiveButton(musicBar->getComponent<GenericButton>());
  pressKey(engine::Key::Left);
  EXPECT_EQ(options->buttonController->activeButton.get(),
            tw.find("OptionsDialog/MusicToggle")->getComponent<GenericButton>());
  pressKey(engine::Key::Right);
  EXPECT_EQ(options->buttonController->activeButton.get(), musicBar->getComponent<GenericButton>());
  EXPECT_FLOAT_EQ(musicBar->getComponent<SliderBar>()->value, 0);
}

TEST_F(PanelsTest, OptionsDialogButtonsLeaveDirectlyOrThroughTheLoadingScene) {
  loadGame();
  options->Show(true, false);
  auto* restart = tw.find("OptionsDialog/RestartButton")->getComponent<GenericButton>();

  // Restart reloads the scene that is loaded now, not through the loading scene.
  LoadingScreenController::nextSceneName = "Untouched";
  engine::Weak<BoardScreenController> oldBoard(board);
  options->HandleButtonClick(*restart);
  tw.frames(1);
  EXPECT_EQ(tw.world().currentSceneName(), "GameScene");
  EXPECT_EQ(LoadingScreenController::nextSceneName, "Untouched");
  EXPECT_EQ(oldBoard.get(), nullptr);  // a fresh board
}

TEST_F(PanelsTest, OptionsDialogQuitGoesToTheTitleThroughTheLoadingScene) {
  loadGame();
  options->Show(true, false);
  options->HandleButtonClick(*tw.find("OptionsDialog/QuitButton")->getComponent<GenericButton>());
  tw.frames(1);
  EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
  EXPECT_EQ(tw.world().currentSceneName(), "LoadingScene");
}

// The title's options board on its own: the first frame by scene and volumes.
class TitleOptionsBoardTest : public PanelsTest {
 protected:
  OptionsBoardController* build(bool withBoardScreen) {
    OptionsBoardController* optionsBoard = nullptr;
    tw.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w);
      sounds::createSoundManagers(w);
      w.createObject("ScreenController")->addComponent<ScreenController>();
      if (withBoardScreen) w.createObject("BoardScreen")->addComponent<BoardScreenController>();
      optionsBoard = panels::buildTitleOptionsBoard(w, {0, -15, 0});
    });
    tw.frames(2);
    return optionsBoard;
  }
};

TEST_F(TitleOptionsBoardTest, NothingStoredSetsTheEffectsToHalfStoredAndShowsTheMusicBarFull) {
  OptionsBoardController* optionsBoard = build(false);
  EXPECT_FALSE(optionsBoard->isDuringGame());
  EXPECT_FLOAT_EQ(tw.prefs().getFloat("soundVolume", -1), 0.5f);
  EXPECT_FLOAT_EQ(SoundFxManager::GetInstance()->globalVolume, 0.5f);
  EXPECT_FLOAT_EQ(optionsBoard->sliderNamed("SoundVolume")->value, 50);
  EXPECT_FLOAT_EQ(optionsBoard->sliderNamed("MusicVolume")->value, 100);
  EXPECT_EQ(tw.find("OptionsBoard/MusicVolume/Percent")->getComponent<engine::TextLabel>()->text, "100%");
}

TEST_F(TitleOptionsBoardTest, StoredVolumesRoundHalvesToEvenOnTheBars) {
  tw.prefs().setFloat("soundVolume", 0.125f);  // 12.5 % -> 12
  tw.prefs().setFloat("musicVolume", 0.135f);  // 13.5 % -> 14
  OptionsBoardController* optionsBoard = build(false);
  EXPECT_FLOAT_EQ(optionsBoard->sliderNamed("SoundVolume")->value, 12);
  EXPECT_FLOAT_EQ(optionsBoard->sliderNamed("MusicVolume")->value, 14);
}

class OptionsBoardByScene : public TitleOptionsBoardTest, public ::testing::WithParamInterface<bool> {};

// On the title: reset and privacy; during a game: restart and quit.
TEST_P(OptionsBoardByScene, TheScenesBoardScreenDecidesWhichButtonsStay) {
  const bool duringGame = GetParam();
  OptionsBoardController* optionsBoard = build(duringGame);
  EXPECT_EQ(optionsBoard->isDuringGame(), duringGame);
  EXPECT_EQ(optionsBoard->object().find("ResetGame")->activeSelf(), !duringGame);
  EXPECT_EQ(optionsBoard->object().findDeep("GDPRButton")->activeSelf(), !duringGame);
  EXPECT_EQ(optionsBoard->object().findDeep("RestartButton")->activeSelf(), duringGame);
  EXPECT_EQ(optionsBoard->object().findDeep("QuitButton")->activeSelf(), duringGame);
}

INSTANTIATE_TEST_SUITE_P(TitleAndGame, OptionsBoardByScene, ::testing::Bool());

TEST_F(TitleOptionsBoardTest, BoardRestartGoesThroughTheLoadingScene) {
  OptionsBoardController* optionsBoard = build(true);
  optionsBoard->HandleButtonClick(*optionsBoard->object().findDeep("RestartButton")->getComponent<GenericButton>());
  tw.frames(1);
  EXPECT_EQ(LoadingScreenController::nextSceneName, "GameScene");
  EXPECT_EQ(tw.world().currentSceneName(), "LoadingScene");
}

}  // namespace
