// The title screen's older level-select panel: hidden at start, its header
// goes while the list is scrolled up, and home goes back to the title menu.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "game/progression/level_select_board_controller.h"
#include "game/ui/generic_button.h"
#include "game/ui/scroll_plane.h"
#include "game/ui/ui_builders.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

struct TitleStandIn : ScreenController {
  int menuShown = 0;
  void ShowTitleBoard() override { ++menuShown; }
};

TEST(LevelSelectBoardController, HeaderFollowsTheListAndHomeReturnsToTheTitleMenu) {
  TestWorld tw;
  LevelSelectBoardController* board = nullptr;
  TitleStandIn* title = nullptr;
  ScrollingPlane* list = nullptr;
  tw.build([&](engine::World& w) {
    ui_builders::makeMainCamera(w, 5);
    title = w.createObject("ScreenController")->addComponent<TitleStandIn>();
    w.createObject("HeaderText");
    auto* plane = w.createObject("WorldScrollingPlane");
    plane->addComponent<engine::BoxCollider2D>()->size = {10, 4};
    list = plane->addComponent<ScrollingPlane>();
    auto* bottom = w.createObject("WorldScrollingPlaneBottomBar");
    bottom->addComponent<engine::BoxCollider2D>()->size = {14, 1};
    board = w.createObject("LevelSelectBoard")->addComponent<LevelSelectBoardController>();
  });
  tw.frames(2);
  EXPECT_FALSE(board->object().activeSelf());

  board->Show();
  tw.frames(1);
  // The camera is made with 5 and the bar is 1 high: a lower edge at -5 plus half the bar gives
  // -4.5.
  EXPECT_NEAR(tw.find("WorldScrollingPlaneBottomBar")->position().y, -4.5f, 1e-4);
  EXPECT_TRUE(board->headerText->activeSelf());
  list->object().translate({0, 0.6f, 0});
  tw.frames(1);
  EXPECT_FALSE(board->headerText->activeSelf());

  GenericButton* home = nullptr;
  tw.build([&](engine::World& w) { home = w.createObject("HomeButton")->addComponent<GenericButton>(); });
  board->HandleButtonClick(*home);
  EXPECT_EQ(title->menuShown, 1);
  tw.run().pressKey(engine::Key::Escape);
  tw.frames(2);
  EXPECT_EQ(title->menuShown, 2);
}

}  // namespace
