// Every control whole on screen at narrow, usual and wide windows: the title,
// level select, tile select and a game, loaded headless at each size; every
// active button's collider, seen through the camera that draws it, lies
// inside the window. Screenshots go to $WINDOW_SHOTS when it is set.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/draw_world.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "game/board/board_choice.h"
#include "game/progression/level_manager.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/generic_button.h"
#include "game/ui/modal_stack.h"
#include "game/ui/pass_through_plane.h"
#include "game/ui/screens/first_screen_controller.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/ui/section_controller.h"
#include "game/util/util.h"
#include "support/test_paths.h"
#include "support/test_world.h"

namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{800, 1000}, {1280, 1024}, {1400, 1000}, {1920, 1080}, {2560, 1080}};

engine::Camera* cameraFor(engine::World& w, const engine::SceneObject& o) {
  engine::Camera* best = nullptr;
  for (auto* c : w.findAll<engine::Camera>())
    if ((c->cullingMask & engine::layerBit(o.layer())) && (!best || c->depth > best->depth)) best = c;
  return best;
}

// Cards on the pages of a swiping or scrolling panel wait off screen by
// design until the panel brings them in; a card partly in view must be whole.
bool onAPagedPanel(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<PassThroughPlane>()) return true;
  return false;
}

// A board or dialog parked out of view until it is shown.
bool onAParkedPanel(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    for (auto* section : p->getComponents<SectionController>())
      if (!section->IsVisible()) return true;
  return false;
}

void expectEveryButtonOnScreen(testing_support::TestWorld& tw, const std::string& what) {
  engine::World& w = tw.world();
  const float width = float(w.screen().width()), height = float(w.screen().height());
  int checked = 0;
  for (GenericButton* b : w.findAll<GenericButton>()) {
    const engine::SceneObject& o = b->object();
    auto* collider = o.getComponent<engine::Collider>();
    if (!collider || !collider->enabled() || onAParkedPanel(o)) continue;
    engine::Camera* camera = cameraFor(w, o);
    if (!camera) continue;
    const engine::Bounds box = collider->bounds();
    const engine::Vec3 lo = camera->worldToScreenPoint(box.min());
    const engine::Vec3 hi = camera->worldToScreenPoint(box.max());
    const bool inView = std::max(lo.x, hi.x) > 0 && std::min(lo.x, hi.x) < width && std::max(lo.y, hi.y) > 0 &&
                        std::min(lo.y, hi.y) < height;
    if (onAPagedPanel(o) && !inView) continue;
    ++checked;
    EXPECT_GE(std::min(lo.x, hi.x), -0.5f) << what << ": " << (o.parent() ? o.parent()->name() + "/" : "") << o.name();
    EXPECT_GE(std::min(lo.y, hi.y), -0.5f) << what << ": " << (o.parent() ? o.parent()->name() + "/" : "") << o.name();
    EXPECT_LE(std::max(lo.x, hi.x), width + 0.5f)
        << what << ": " << (o.parent() ? o.parent()->name() + "/" : "") << o.name();
    EXPECT_LE(std::max(lo.y, hi.y), height + 0.5f)
        << what << ": " << (o.parent() ? o.parent()->name() + "/" : "") << o.name();
  }
  EXPECT_GT(checked, 2) << what;
  if (const char* dir = std::getenv("WINDOW_SHOTS")) engine::saveScreenshot(w, std::string(dir) + "/" + what + ".png");
}

void resetShared() {
  ModalStack::Clear();
  GameEventManager::ResetForTesting();
  LoadingScreenController::nextSceneName.clear();
  FirstScreenController::playerHasMadeConsentChoice = [] { return true; };
  Util::SetTouchDetected(false);
}

TEST(WindowSizes, EveryButtonOfTheMenusAndTheGameLiesWholeInsideTheWindow) {
  for (Size s : kSizes) {
    for (const char* scene : {"TitleScene", "LevelSelectScene", "TileSelectScene", "GameScene"}) {
      const std::string what = std::string(scene) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
      SCOPED_TRACE(what);
      resetShared();
      testing_support::TestWorld tw(50, s.width, s.height);
      if (std::string(scene) == "GameScene") {
        std::string error;
        ASSERT_TRUE(chooseGameSceneLevel(tw.world(), 1, error)) << error;
      }
      ASSERT_TRUE(tw.load(scene));
      tw.advance(4.0f);  // past the slides and the deal
      expectEveryButtonOnScreen(tw, what);
      if (std::string(scene) == "TitleScene") {
        // And the options board, opened by a tap.
        tw.run().tapWorld(tw.world().findAllNamed("OptionsButton", true).front()->position());
        tw.advance(1.5f);
        expectEveryButtonOnScreen(tw, what + "_options");
      }
    }
  }
  resetShared();
}

// The clock's column on the side bar stacks the time, the best time, the
// deal's number and the level's stars above the first button: at every size
// each stands clear of the next, a clean row of bar between them.
TEST(WindowSizes, TheClocksColumnLeavesEachLineClearOfTheNextAndOfTheFirstButton) {
  for (Size s : kSizes) {
    const std::string what = "GameScene_header_" + std::to_string(s.width) + "x" + std::to_string(s.height);
    SCOPED_TRACE(what);
    resetShared();
    testing_support::TestWorld tw(50, s.width, s.height);
    std::string error;
    ASSERT_TRUE(chooseGameSceneLevel(tw.world(), 1, error)) << error;
    LevelManager::SaveIfBestTimeMiliseconds(1, 65000);
    ASSERT_TRUE(tw.load("GameScene"));
    tw.advance(4.0f);
    const auto file = testing_support::freshTempDir("header") / (what + ".png");
    ASSERT_TRUE(engine::saveScreenshot(tw.world(), file.string()));
    const engine::Image shot = engine::loadImage(file.string());
    ASSERT_EQ(shot.width, s.width);

    engine::SceneObject* bar = tw.find("Bar");
    ASSERT_NE(bar, nullptr);
    engine::Camera* camera = cameraFor(tw.world(), *bar);
    ASSERT_NE(camera, nullptr);
    auto row = [&](const engine::SceneObject& o) {
      return s.height - 1 - static_cast<int>(camera->worldToScreenPoint(o.position()).y);
    };
    const engine::Vec3 c = bar->position();
    const int left = static_cast<int>(camera->worldToScreenPoint({c.x - 0.8f, c.y, c.z}).x);
    const int right = static_cast<int>(camera->worldToScreenPoint({c.x + 0.8f, c.y, c.z}).x);
    auto pixel = [&](int x, int y) { return &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4]; };
    const std::uint8_t* bg = pixel(std::max(left, 1), s.height / 2);
    auto clean = [&](int y) {
      for (int x = std::max(left, 0); x <= std::min(right, s.width - 1); ++x) {
        const std::uint8_t* p = pixel(x, y);
        if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 12) return false;
      }
      return true;
    };

    const char* column[] = {"Timer/Text", "Timer/BestTimeText", "Timer/DealText", "Timer/DifficultyText",
                            "Bar/ZoomInButton"};
    for (size_t i = 0; i + 1 < std::size(column); ++i) {
      engine::SceneObject* above = tw.find(column[i]);
      engine::SceneObject* below = tw.find(column[i + 1]);
      ASSERT_TRUE(above && below) << column[i];
      bool gap = false;
      for (int y = row(*above) + 1; y < row(*below) && !gap; ++y) gap = clean(y);
      EXPECT_TRUE(gap) << column[i] << " touches " << column[i + 1];
    }
  }
  resetShared();
}

// A fullscreen toggle the system refuses (no window manager) leaves the
// window as it was while the game had laid itself out for the desktop: when
// the drawable's size changes, whatever way, the menu refits to it.
TEST(WindowSizes, AfterTheDrawableChangesSizeTheMenuRefitsToIt) {
  resetShared();
  testing_support::TestWorld tw(50, 1920, 1080);
  ASSERT_TRUE(tw.load("TitleScene"));
  tw.advance(2.0f);
  tw.world().screen().setSize(800, 1000);
  tw.advance(0.5f);
  expectEveryButtonOnScreen(tw, "TitleScene_1920x1080_to_800x1000");
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->orthographicSize, 5 * 1.4f / 0.8f, 1e-3f);
  resetShared();
}

}  // namespace
