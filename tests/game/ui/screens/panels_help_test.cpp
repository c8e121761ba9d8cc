// The help board: in a game it is made by the game screen's help button,
// keeps taps off the board and the interface camera off while up, and its
// close button gives both back and removes it; on the title its way back is
// the title screen's main menu. The info board vanishes at once and drops in
// again, and the canvas volume slider starts at the player's volume.
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render/canvas.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"
#include "game/audio/sound_setup.h"
#include "game/consent/gdpr_dialog_controller.h"
#include "game/tiles/tile_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/canvas_panels.h"
#include "game/ui/screens/help_board_controller.h"
#include "game/ui/screens/help_screen_controller.h"
#include "game/ui/screens/info_board_controller.h"
#include "game/ui/screens/title_screen_controller.h"
#include "game/ui/ui_builders.h"
#include "panels_fixture.h"

namespace {

class PanelsHelpTest : public PanelsTest {
 protected:
  GenericButton* sideBarButton(const char* name) {
    for (auto* o : tw.world().findAllNamed(name, true))
      if (o->parent() && o->parent()->name() == "Bar") return o->getComponent<GenericButton>();
    return nullptr;
  }
};

TEST_F(PanelsHelpTest, HelpOpensFromTheGameScreenAndClosesBackToTheBoard) {
  loadGame();
  GenericButton* helpButton = sideBarButton("HelpButton");
  ASSERT_NE(helpButton, nullptr);
  tapOn(helpButton->object());  // the side bar's button reaches the game screen
  tw.advance(0.3f);

  engine::SceneObject* help = tw.find("HelpBoard");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(BoardScreenController::isHelpDialogVisible);
  EXPECT_FALSE(guiCamera()->object().activeSelf());
  EXPECT_EQ(help->findDeep("AcknowledgementsButton"), nullptr);  // a game shows no acknowledgements

  // The back key closes it and opens no options dialog behind it.
  tw.run().pressKey(engine::Key::Escape);
  tw.frames(2);
  EXPECT_EQ(tw.find("HelpBoard"), nullptr);
  EXPECT_FALSE(BoardScreenController::isHelpDialogVisible);
  EXPECT_TRUE(guiCamera()->object().activeSelf());
  EXPECT_FALSE(options->IsVisible());

  // Its close button does the same, tapped through the main camera, which
  // draws while the interface camera is off.
  tapOn(helpButton->object());
  tw.advance(0.3f);
  help = tw.find("HelpBoard");
  ASSERT_NE(help, nullptr);
  tapOn(*help->find("CloseHelpDialogButton"));
  tw.advance(0.3f);
  EXPECT_EQ(tw.find("HelpBoard"), nullptr);
  EXPECT_FALSE(BoardScreenController::isHelpDialogVisible);
  EXPECT_TRUE(guiCamera()->object().activeSelf());
}

TEST_F(PanelsHelpTest, HelpIgnoresItsButtonsWhileAConfirmationIsUp) {
  loadGame();
  screen->HandleButtonClick(*sideBarButton("HelpButton"));
  tw.frames(2);
  auto* help = tw.find("HelpBoard")->getComponent<HelpBoardController>();
  engine::SceneObject* confirmation = nullptr;
  tw.build([&](engine::World& w) { confirmation = w.createObject("Confirmation"); });
  ModalStack::Enter(*confirmation);
  tw.run().tapWorld(help->object().find("CloseHelpDialogButton")->position());
  tw.advance(0.5f);
  EXPECT_NE(tw.find("HelpBoard"), nullptr);
  EXPECT_TRUE(BoardScreenController::isHelpDialogVisible);
}

TEST_F(PanelsHelpTest, OnTheTitleTheHelpBoardReturnsToTheMainMenu) {
  TitleScreenController* title = nullptr;
  HelpBoardController* help = nullptr;
  tw.build([&](engine::World& w) {
    ui_builders::makeMainCamera(w);
    sounds::createSoundManagers(w);
    title = w.createObject("ScreenController")->addComponent<TitleScreenController>();
    help = panels::buildTitleHelpBoard(w, {0, -15, 0});
  });
  tw.frames(2);
  EXPECT_EQ(help->screenController.get(), title);
  title->ShowHelpBoard();
  tw.advance(1.1f);
  EXPECT_TRUE(help->IsVisible());
  EXPECT_TRUE(help->object().find("AcknowledgementsButton")->activeSelf());

  help->HandleButtonClick(*help->object().find("CloseHelpDialogButton")->getComponent<GenericButton>());
  tw.advance(0.6f);  // the fade's switch of boards
  EXPECT_FALSE(help->IsVisible());
  EXPECT_NE(tw.find("HelpBoard"), nullptr);  // kept for the next visit, not destroyed
}

TEST_F(PanelsHelpTest, InfoBoardVanishesAtOnceAndDropsInAgain) {
  InfoBoardController* info = nullptr;
  tw.build([&](engine::World& w) {
    ui_builders::makeMainCamera(w);
    info = panels::buildInfoBoard(w, {0, -15, 0});
  });
  tw.frames(1);
  info->Show();
  tw.advance(0.6f);
  EXPECT_NEAR(info->object().position().y, 0, 1e-3);
  info->Hide();
  EXPECT_FALSE(info->object().activeSelf());
  info->Show();
  tw.advance(0.6f);
  EXPECT_TRUE(info->object().activeSelf());
  EXPECT_NEAR(info->object().position().y, 0, 1e-3);
}

TEST_F(PanelsHelpTest, CanvasVolumeSliderStartsAtItsPlayersVolume) {
  struct Case {
    const char* holder;
    float expected;
  };
  for (const Case c : {Case{"music", 0.3f}, Case{"sound", 0.7f}, Case{"", 0.0f}}) {
    SCOPED_TRACE(c.holder);
    engine::CanvasSlider* slider = nullptr;
    tw.build([&](engine::World& w) {
      if (!SoundFxManager::GetInstance()) sounds::createSoundManagers(w);
      engine::SceneObject* o = w.createObject("Slider");
      slider = o->addComponent<engine::CanvasSlider>();
      o->addComponent<CanvasVolumeSlider>()->audioSourceHolderName = c.holder;
    });
    SoundFxManager::GetInstance()->globalVolume = 0.7f;
    MusicManager::GetInstance()->globalVolume = 0.3f;
    tw.frames(1);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
  }
}

}  // namespace

namespace {

TEST_F(PanelsHelpTest, HelpScreenLaysItsPartsAgainstTheScreenEdgesAndItsBackKeyLeads) {
  if (!engine::sceneExists("TitleScene")) engine::SceneRegistration("TitleScene", [](engine::World&) {});
  HelpScreenController* helpScreen = nullptr;
  tw.build([&](engine::World& w) {
    ui_builders::makeMainCamera(w);
    auto* title = w.createObject("TitlePlane");
    title->addComponent<engine::BoxCollider2D>()->size = {14, 1};
    auto* bar = w.createObject("ScrollingPlaneBottomBar");
    bar->addComponent<engine::BoxCollider2D>()->size = {14, 0.8f};
    auto* pages = w.createObject("HelpScrollingPlane");
    pages->addComponent<engine::BoxCollider2D>()->size = {14, 6};
    auto* item = w.createObject("Item1", pages);
    item->setTag("Item");
    w.createObject("TV", item);
    w.createObject("NonTV", item);
    w.createObject("ThanksButton");
    auto* thanks = w.createObject("ThanksDialog");
    thanks->setPosition({2, 30, 0});
    helpScreen = w.createObject("ScreenController")->addComponent<HelpScreenController>();
    helpScreen->thanksDialog = thanks;
  });
  tw.frames(2);
  EXPECT_NEAR(tw.find("TitlePlane")->position().y, 5 - 0.25f, 1e-3);
  EXPECT_NEAR(tw.find("ScrollingPlaneBottomBar")->position().y, -5 + 0.4f, 1e-3);
  EXPECT_NEAR(tw.find("HelpScrollingPlane")->position().y, 5 - (0.5f + 3), 1e-3);
  EXPECT_FALSE(helpScreen->object().world().findAllNamed("TV", true).front()->activeSelf());
  EXPECT_EQ(tw.find("ThanksButton"), nullptr);  // switched off
  EXPECT_FALSE(helpScreen->thanksDialog->activeSelf());
  EXPECT_NEAR(helpScreen->thanksDialog->position().y, 0, 1e-3);

  tw.run().pressKey(engine::Key::JoystickButton1);
  tw.frames(2);
  EXPECT_EQ(tw.world().currentSceneName(), "TitleScene");
}

}  // namespace

namespace {

// In-game Help -> Ad choices: the consent is drawn over the help board and
// the tiles and alone takes taps; Escape closes it and nothing else, and then
// "Back to game" works by mouse and by keys.
TEST_F(PanelsHelpTest, AdChoicesFromTheInGameHelpIsOnTopAndClosingItGivesHelpItsButtonsBack) {
  GDPRDialogController::playerHasMadeChoice = true;
  engine::prefs().setString(GDPRDialogController::PREF_KEY, "pa");
  loadGame();
  tapOn(sideBarButton("HelpButton")->object());
  tw.advance(0.3f);
  engine::SceneObject* help = tw.find("HelpBoard");
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(ModalStack::Top(), help);

  tapOn(*help->findDeep("GDPRButton"));
  tw.advance(2.0f);
  auto* consent = tw.world().findFirst<GDPRDialogController>();
  ASSERT_NE(consent, nullptr);
  ASSERT_EQ(ModalStack::Top(), &consent->object());
  auto raised = tw.world().raisedObjects();
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.back(), &consent->object()) << "drawn last, over the help board and the tiles";

  // A tile beneath it stays as it was.
  TileController* tile = tw.world().findFirst<TileController>();
  ASSERT_NE(tile, nullptr);
  tw.run().tapWorld(tile->object().position(), engine::Camera::main());
  tw.advance(0.3f);
  EXPECT_FALSE(tile->isTileSelected());

  // "Back to game" lies beneath the consent: a tap there does nothing.
  tapOn(*help->findDeep("CloseHelpDialogButton"));
  tw.advance(0.5f);
  EXPECT_NE(tw.find("HelpBoard"), nullptr);
  EXPECT_EQ(ModalStack::Top(), &consent->object());

  // Escape closes the consent only; the choice stays.
  tw.run().pressKey(engine::Key::Escape);
  tw.advance(1.5f);
  EXPECT_EQ(ModalStack::Top(), tw.find("HelpBoard"));
  EXPECT_EQ(engine::prefs().getString(GDPRDialogController::PREF_KEY, ""), "pa");

  // And now "Back to game" answers the mouse.
  tapOn(*tw.find("HelpBoard")->findDeep("CloseHelpDialogButton"));
  tw.advance(0.5f);
  EXPECT_EQ(tw.find("HelpBoard"), nullptr);
  EXPECT_EQ(ModalStack::Top(), nullptr);

  // By keys: Help again, Escape closes it and opens no options behind it.
  tapOn(sideBarButton("HelpButton")->object());
  tw.advance(0.3f);
  ASSERT_NE(tw.find("HelpBoard"), nullptr);
  tw.run().pressKey(engine::Key::Escape);
  tw.advance(0.5f);
  EXPECT_EQ(tw.find("HelpBoard"), nullptr);
  EXPECT_FALSE(options->IsVisible());
}

}  // namespace
