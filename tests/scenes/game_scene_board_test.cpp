// "GameScene", the board part, headless: a shipped level is built, fitted
// beside the side bar and dealt while the loader shows, then play starts with
// the labels filled; a layout the rules refuse is never built.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/render/text_label.h"
#include "game/board/board_choice.h"
#include "game/board/board_screen_controller.h"
#include "game/board/layout_rating.h"
#include "game/progression/game_screen_controller.h"
#include "game/progression/level_manager.h"
#include "game/tiles/current_game_settings.h"
#include "game/tiles/layout_document.h"
#include "game/tiles/tile_controller.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "support/test_paths.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

std::string labelText(TestWorld& tw, const char* path) {
  engine::SceneObject* o = tw.find(path);
  auto* label = o ? o->getComponent<engine::TextLabel>() : nullptr;
  return label ? label->text : "<no label>";
}

struct GameSceneBoard : ::testing::Test {
  TestWorld tw{25};
  BoardScreenController* board = nullptr;
  const int savedLevelNo = LevelManager::levelNo;
  ~GameSceneBoard() override { LevelManager::levelNo = savedLevelNo; }

  void load() {
    ASSERT_TRUE(tw.load("GameScene"));
    board = tw.world().findFirst<BoardScreenController>();
    ASSERT_NE(board, nullptr);
  }
  bool dealt() const { return board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }
};

// Nothing half-built is seen: from the first frame until the deal is done
// the loading cover lies over the whole screen, and when it goes the tiles
// show their dealt faces.
TEST_F(GameSceneBoard, TheLoadingCoverHidesEveryFrameUntilTheRealBoardIsDealt) {
  std::string error;
  ASSERT_TRUE(chooseGameSceneLevel(tw.world(), 1, error)) << error;
  load();
  engine::SceneObject* cover = tw.find("LoaderMovieClip/Cover");
  ASSERT_NE(cover, nullptr);
  auto* sheet = cover->getComponent<engine::SpriteRenderer>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->color.a, 1.0f) << "opaque";
  int frames = 0;
  engine::Weak<engine::SceneObject> loader = tw.find("LoaderMovieClip");
  while (loader && frames < 3000) {
    ASSERT_TRUE(cover->activeInHierarchy()) << "frame " << frames;
    // Every tile made so far still waits under the cover.
    if (frames > 0) {
      EXPECT_TRUE(board->mIsGeneratingBoard || !dealt()) << "frame " << frames;
    }
    tw.frames(1);
    ++frames;
  }
  EXPECT_GT(frames, 5);
  EXPECT_EQ(tw.find("LoaderMovieClip"), nullptr);
}

TEST_F(GameSceneBoard, ALevelIsBuiltFittedAndDealtWhileTheLoaderShows) {
  std::string error;
  ASSERT_TRUE(chooseGameSceneLevel(tw.world(), 1, error)) << error;
  LevelManager::SaveIfBestTimeMiliseconds(1, 65000);
  load();
  tw.frames(3);
  ASSERT_NE(tw.find("LoaderMovieClip"), nullptr);
  EXPECT_TRUE(board->mIsGeneratingBoard);
  ASSERT_TRUE(tw.run().runUntil([&] { return dealt(); }, 3000));

  EXPECT_EQ(tw.find("LoaderMovieClip"), nullptr);
  EXPECT_EQ(tw.clock().targetFrameRate(), 25);
  const size_t tiles = board->mAllTileControllersArray.size();
  EXPECT_GT(tiles, 0u);
  EXPECT_EQ(labelText(tw, "TileStat/Text").rfind(std::to_string(tiles) + " tiles\n", 0), 0u);
  EXPECT_EQ(labelText(tw, "Timer/BestTimeText"), "BEST: 01:05");
  EXPECT_EQ(labelText(tw, "Timer/DifficultyText"), difficultyStars(shippedLevelRating(1)));
  EXPECT_EQ(labelText(tw, "Timer/Text"), "00:00");

  // The whole board lies in the view, right of the side bar.
  tw.advance(1.0f);  // the zoom reset settles
  engine::SceneObject* bar = tw.find("Bar");
  const float barRight = bar->position().x + 1.7f / 2;
  const float scale = board->mTilesContainer->lossyScale().x;
  const float halfWidth = board->mTileWidth * scale / 2, halfHeight = board->mTileHeight * scale / 2;
  for (TileController* t : board->mAllTileControllersArray) {
    const engine::Vec3 p = t->object().position();
    EXPECT_GT(p.x - halfWidth, barRight);
    EXPECT_LT(p.x + halfWidth, 7.0f);
    EXPECT_LT(std::fabs(p.y) + halfHeight, 5.0f);
  }
  EXPECT_EQ(labelText(tw, "Timer/Text"), "00:01");
}

// Layouts the rules refuse, as the level select, --layout and --check-layout
// all meet them; the reason is part of what the player is told.
struct RefusedLayout {
  const char* what;
  std::string xml;
  const char* reason;
};

std::string nestedLayers(int depth) {
  std::string xml = "<board><width>2</width><height>2</height></board>\n";
  for (int i = 0; i < depth; ++i) xml += "<layer>10+00\n";
  for (int i = 0; i < depth; ++i) xml += "</layer>";
  return xml;
}

const std::vector<RefusedLayout>& refusedLayouts() {
  static const std::vector<RefusedLayout> cases = {
      {"odd", "<board><width>6</width><height>2</height></board><layer>100101+000000</layer>", "tile count 3 is odd"},
      {"no tiles", "<board><width>4</width><height>2</height></board><layer>0000+0000</layer>", "no tiles"},
      {"zero size", "<board><width>0</width><height>0</height></board><layer></layer>", "no tiles"},
      {"overlap", "<board><width>4</width><height>2</height></board><layer>1100+0000</layer>", "cover a common cell"},
      {"nested layers", nestedLayers(40), "the layer element at line 3 lies inside the layer element at line 2"},
      {"too wide", "<board><width>5000</width><height>2</height></board><layer>10+00</layer>", "larger than 128"},
      {"too long",
       "<board><width>2</width><height>2</height></board><layer>10+00</layer><!--" +
           std::string(MAX_LAYOUT_BYTES, 'x') + "-->",
       "longer than"},
  };
  return cases;
}

// A board that cannot be played is refused before anything is built or
// dealt: the message names the reason, no tile exists and the clock stands.
TEST_F(GameSceneBoard, ALayoutTheRulesRefuseIsNeverBuiltNorDealt) {
  for (const RefusedLayout& c : refusedLayouts()) {
    SCOPED_TRACE(c.what);
    chooseGameSceneBoard(tw.world(), c.xml, 1);
    load();
    tw.advance(3.0f);
    EXPECT_TRUE(board->mIsGeneratingBoard);
    EXPECT_FALSE(dealt());
    EXPECT_TRUE(board->mAllTileControllersArray.empty());
    EXPECT_EQ(labelText(tw, "Timer/Text"), "00:00");
    MessageDialogController* popup = board->messagePopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisible());
    const std::string message = popup->textField ? popup->textField->text : "<no text field>";
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    ModalStack::Clear();
  }
}

TEST_F(GameSceneBoard, LayoutFilesThatCannotBePlayedAreRefusedWithTheReason) {
  const std::filesystem::path dir = testing_support::freshTempDir("layouts");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {(dir / "missing.xml").string(), "cannot open the file"},
      {write("no-height.xml", "<board><width>4</width></board><layer>1000+0000</layer>"), "height"},
  };
  for (const RefusedLayout& c : refusedLayouts())
    cases.push_back({write(std::string(c.what) + ".xml", c.xml), c.reason});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(chooseGameSceneLayoutFile(tw.world(), c.path, error));
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(CurrentGameSettings::GetInstance(), nullptr);  // nothing was chosen

  std::string levelError;
  EXPECT_FALSE(chooseGameSceneLevel(tw.world(), 999, levelError));
  EXPECT_NE(levelError.find("no level 999"), std::string::npos);
}

// Every layout file keeps records of its own: two files never share a slot,
// the same file finds its slot again, and none is a shipped level.
TEST_F(GameSceneBoard, EachLayoutFileGetsARecordSlotOfItsOwn) {
  const std::filesystem::path dir = testing_support::freshTempDir("layouts");
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  const std::string two = write("two.xml", "<board><width>4</width><height>2</height></board><layer>1010+0000</layer>");
  const std::string four =
      write("four.xml", "<board><width>4</width><height>4</height></board><layer>1010+0000+1010+0000</layer>");
  std::string error;
  ASSERT_TRUE(chooseGameSceneLayoutFile(tw.world(), two, error)) << error;
  const int twoLevel = LevelManager::levelNo;
  ASSERT_TRUE(chooseGameSceneLayoutFile(tw.world(), four, error)) << error;
  const int fourLevel = LevelManager::levelNo;
  EXPECT_NE(twoLevel, fourLevel);
  EXPECT_GE(twoLevel, LevelManager::LAYOUT_LEVEL_BASE);
  EXPECT_GE(fourLevel, LevelManager::LAYOUT_LEVEL_BASE);
  ASSERT_TRUE(chooseGameSceneLayoutFile(tw.world(), two, error)) << error;
  EXPECT_EQ(LevelManager::levelNo, twoLevel);

  // The board plays under that slot.
  load();
  ASSERT_TRUE(tw.run().runUntil([&] { return dealt(); }, 3000));
  EXPECT_EQ(board->mCurrentBoardLevel, twoLevel);
  EXPECT_EQ(board->mAllTileControllersArray.size(), 2u);
}

}  // namespace

namespace {

// Buttons without a handler of their own, and the pause board, find the game
// screen by the object name "ScreenController".
TEST_F(GameSceneBoard, TheGameScreenSitsWhereHandlerlessButtonsAndThePauseBoardLook) {
  load();
  engine::SceneObject* screenObject = tw.find("ScreenController");
  ASSERT_NE(screenObject, nullptr);
  auto* gameScreen = screenObject->getComponent<GameScreenController>();
  ASSERT_NE(gameScreen, nullptr);
  EXPECT_EQ(screenObject->getComponent<IButtonHandler>(), static_cast<IButtonHandler*>(gameScreen));

  auto* pause = tw.world().createObject("PauseBoard")->addComponent<PauseBoardController>();
  tw.frames(1);
  EXPECT_EQ(pause->gameScreenController.get(), static_cast<ScreenController*>(gameScreen));
}

}  // namespace

namespace {

// A zoomed board passes under the side bar: the bar is opaque and as tall
// as any window's view.
TEST_F(GameSceneBoard, TheSideBarIsOpaqueFromTheTopOfTheWindowToTheBottom) {
  std::string error;
  ASSERT_TRUE(chooseGameSceneLevel(tw.world(), 1, error)) << error;
  tw.world().screen().setSize(800, 1000);  // the tallest view of the design
  load();
  tw.frames(3);
  engine::SceneObject* fill = tw.find("Bar/BarFill");
  ASSERT_NE(fill, nullptr);
  auto* strip = fill->getComponent<engine::SpriteRenderer>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->color.a, 1.0f);
  engine::Camera* gui = nullptr;
  for (auto* c : tw.world().findAll<engine::Camera>())
    if (c->cullingMask & engine::layerBit(fill->layer())) gui = c;
  ASSERT_NE(gui, nullptr);
  const float top = gui->screenToWorldPoint({0, 1000, 0}).y, bottom = gui->screenToWorldPoint({0, 0, 0}).y;
  EXPECT_GE(fill->lossyScale().y * strip->sprite.size().y, top - bottom);
}

}  // namespace
