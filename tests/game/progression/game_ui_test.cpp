// The game scene's menu bar: placed in the safe area through the GUI camera,
// re-placed on a resize, parked tile counter, and hidden after a win.
#include "game/progression/game_ui.h"

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/scene_object.h"
#include "progression_fixture.h"

namespace {

class GameUITest : public ProgressionTest {
 protected:
  void SetUp() override {
    tw.world().screen().setSafeArea({100, 50, 1200, 900});
    tw.build([&](engine::World& w) {
      auto* cameraObject = w.createObject("GUICamera");
      cameraObject->setLocalPosition({0, 0, -10});
      guiCamera = cameraObject->addComponent<engine::Camera>();
      bar = w.createObject("Bar");
      bar->setLocalPosition({3, 3, 2});
      bar->addComponent<engine::BoxCollider>()->size = {1.5f, 8, 1};
      w.createObject("OptionsButton")->addComponent<engine::BoxCollider>()->size = {1, 1, 1};
      tileStat = w.createObject("TileStat");
      tileStat->addComponent<engine::BoxCollider>();
      timer = w.createObject("Timer");
      ui = w.createObject("GameUI")->addComponent<GameUI>();
    });
    tw.advance(0.3f);
  }

  // Where the bar belongs: its lower left corner on the safe area's.
  engine::Vec3 expectedBarPosition() {
    const engine::Rect safe = tw.world().screen().safeArea();
    engine::Vec3 corner = guiCamera->screenToWorldPoint({safe.x, safe.y, 0});
    return {corner.x + 0.75f, corner.y + 4, 2};
  }

  engine::Camera* guiCamera = nullptr;
  engine::SceneObject* bar = nullptr;
  engine::SceneObject* tileStat = nullptr;
  engine::SceneObject* timer = nullptr;
  GameUI* ui = nullptr;
};

void expectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(GameUITest, BarSitsInTheSafeAreaAndFollowsAResize) {
  expectNear(bar->position(), expectedBarPosition());
  EXPECT_GT(tileStat->position().x, -100);  // left where the scene put it, not parked off screen
  EXPECT_FALSE(tileStat->getComponent<engine::BoxCollider>()->enabled());

  tw.world().screen().setSize(1000, 1000);
  tw.world().screen().setSafeArea({0, 120, 1000, 880});
  tw.advance(0.3f);
  expectNear(bar->position(), expectedBarPosition());
}

TEST_F(GameUITest, HideAfterWinSlidesTheBarAwayAndSwitchesTheCountersOff) {
  const engine::Vec3 visible = bar->position();
  ui->HideAfterWin();
  EXPECT_FALSE(timer->activeSelf());
  EXPECT_FALSE(tileStat->activeSelf());
  tw.advance(1.2f);
  expectNear(bar->position(), ui->barHiddenPosition);
  EXPECT_LT(bar->position().x, visible.x - 50);
}

}  // namespace
