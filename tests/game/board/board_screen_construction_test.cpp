// Building a board: the construction task's pace, the measuring tile, tile
// positions with their gaps and per-layer shift, bounds and centring, drawing
// orders and depths of flat tiles, rounding of three-dimensional tiles, the
// highlight markers, and layouts that cannot be built.
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include "board_screen_fixture.h"
#include "game/tiles/tile_comparer.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/options_board_controller.h"
#include "game/ui/screens/options_dialog_controller.h"

using board_fixture::layoutXml;
using board_screen_fixture::BoardScreenScene;
using board_screen_fixture::TestTileShape;

namespace {

// A pyramid: a 2 x 2 square on the bottom, two tiles astride its columns above.
const std::string kPyramid =
    layoutXml({{"101000", "000000", "101000", "000000"}, {"010000", "000000", "010000", "000000"}});

struct BoardScreenConstruction : BoardScreenScene {};

TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<float, float> cases[] = {{2.5f, 2}, {3.5f, 4}, {-6.5f, -6}, {-9.5f, -10}, {1.1f, 1}, {-0.6f, -1}};
  for (auto [in, out] : cases) EXPECT_EQ(roundHalfToEven(in), out) << in;
}

TEST_F(BoardScreenConstruction, BuildsOneLayerPerStepAfterParkingTheMeasuringTile) {
  buildScene(layoutXml({{"10", "00"}, {"10", "00"}, {"10", "00"}, {"10", "00"}}));
  tw.frames(1);  // first frame: the level starts
  ASSERT_TRUE(board->mTempTile);
  const engine::Vec3 parked = board->mTempTile->object().position();
  EXPECT_EQ(parked, engine::Vec3(-9000, -9000, -9000));
  EXPECT_FLOAT_EQ(board->mTileWidth, 2);
  EXPECT_FLOAT_EQ(board->mTileHeight, 3);
  EXPECT_TRUE(board->isTaskRunning("onEnterFrameWhileCreatingBoard"));
  EXPECT_EQ(board->mBoardCreationStep, BoardScreenController::BOARD_CREATION_STEP_CLEANING_UP);
  EXPECT_TRUE(board->mIsGeneratingBoard);

  tw.advance(0.1f);  // cleaning up and the bottom layer in one step
  EXPECT_EQ(board->mBoardCreationStep, BoardScreenController::BOARD_CREATION_STEP_MAKING_LAYERS);
  EXPECT_EQ(board->mAllTileControllersArray.size(), 1u);
  tw.advance(0.1f);
  EXPECT_EQ(board->mAllTileControllersArray.size(), 2u);
  tw.advance(0.1f);
  EXPECT_EQ(board->mAllTileControllersArray.size(), 3u);
  tw.advance(0.1f);  // the last layer, and almost done in the same step
  EXPECT_EQ(board->mAllTileControllersArray.size(), 4u);
  EXPECT_FALSE(board->isTaskRunning("onEnterFrameWhileCreatingBoard"));
  EXPECT_TRUE(board->mDealer->mIsInitialShuffle || !board->mIsGeneratingBoard);
  EXPECT_EQ(board->mGrid.mSlots.at(3, 1, 1), board->mAllTileControllersArray[3]);
}

TEST_F(BoardScreenConstruction, BoundsCoverASingleBottomTileUnderShiftedLayers) {
  // One bottom tile; the layer above holds a tile to its right, shifted up and left by one offset.
  buildScene(layoutXml({{"10000", "00000"}, {"00100", "00000"}}), {.width = 2, .height = 3});
  ASSERT_TRUE(runUntilDealt());
  const float w = 2, h = 3, offW = w / 10, offH = h / 10;
  const float left = w * 200, top = h * 100;
  EXPECT_FLOAT_EQ(board->mTileLeftMostX, left);
  EXPECT_FLOAT_EQ(board->mTileBottomMostY, top);  // the lowest y is the bottom tile's
  EXPECT_FLOAT_EQ(board->mTileTopMostY, top + offH);
  EXPECT_NEAR(board->mTileRightMostX, left - offW + 2 * (w * 0.5f + 0.1f), 1e-3f);

  // Centred on the container: the two tiles' local positions mirror each other.
  const engine::Vec3 a = tileAt(0, 0, 0)->object().localPosition();
  const engine::Vec3 b = tileAt(1, 0, 2)->object().localPosition();
  EXPECT_NEAR(a.x + b.x, 0, 1e-3f);
  EXPECT_NEAR(a.y + b.y, 0, 1e-3f);
}

TEST_F(BoardScreenConstruction, FlatTilesGetDrawingOrdersRisingBy15AndDepthsPerLayer) {
  std::map<std::pair<int, std::pair<int, int>>, int> firstBuild;
  for (int build = 0; build < 2; ++build) {
    if (build == 1) clearScene();
    buildScene(kPyramid);
    ASSERT_TRUE(runUntilDealt());
    std::vector<int> orders;
    for (int layer = 0; layer < 2; ++layer) {
      std::vector<TileController*> tiles = tilesOfLayer(layer);
      const float topZ = -5.0f * layer;
      const float lowestZ = topZ - 0.1f * static_cast<float>(tiles.size() - 1);
      for (TileController* t : tiles) {
        const float z = t->object().localPosition().z;
        EXPECT_LE(z, topZ + 1e-4f);
        EXPECT_GE(z, lowestZ - 1e-4f);
        const auto key = std::make_pair(layer, std::make_pair(t->getAnchorRow(), t->getAnchorColumn()));
        if (build == 0) firstBuild[key] = t->getSpriteSortingIndex();
        else EXPECT_EQ(firstBuild[key], t->getSpriteSortingIndex());
        orders.push_back(t->getSpriteSortingIndex());
      }
      // Within a layer the ordering puts nearer tiles later, and deeper in z.
      std::stable_sort(tiles.begin(), tiles.end(), TileComparer());
      for (std::size_t i = 1; i < tiles.size(); ++i)
        EXPECT_LT(tiles[i]->object().localPosition().z, tiles[i - 1]->object().localPosition().z);
    }
    std::sort(orders.begin(), orders.end());
    for (std::size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(orders[i], static_cast<int>(i) * 15);
    // Every bottom tile draws before the upper layer's.
    EXPECT_GE(tileAt(1, 0, 1)->getSpriteSortingIndex(), 60);
  }
}

TEST_F(BoardScreenConstruction, ThreeDimensionalTilesKeepTheLayerDepthAndWholePositions) {
  // Depth 1: layer z = -5 - 1.5 (L + 1): -6.5 -> -6, -8, -9.5 -> -10.
  buildScene(layoutXml({{"1010", "0000"}, {"1000", "0000"}, {"0010", "0000"}}),
             {.width = 2.3f, .height = 3.3f, .depth = 1, .is3D = true});
  ASSERT_TRUE(runUntilDealt());
  const float expectedZ[] = {-6, -8, -10};
  for (TileController* t : board->mAllTileControllersArray) {
    // Centring subtracts the bounds' middle, which may be a half: positions before it were whole.
    const engine::Vec3 p = t->object().localPosition();
    EXPECT_FLOAT_EQ(p.z, expectedZ[t->getLayerIndex()]);
  }
  EXPECT_FLOAT_EQ(board->mTileLeftMostX, std::nearbyint(2.3f * 200));
  EXPECT_EQ(board->mTileRightMostX, std::nearbyint(board->mTileRightMostX));
  EXPECT_EQ(board->mTileTopMostY, std::nearbyint(board->mTileTopMostY));
  // No per-layer shift for three-dimensional tiles: the upper tiles line up with the lower ones.
  EXPECT_FLOAT_EQ(tileAt(1, 0, 0)->object().localPosition().x, tileAt(0, 0, 0)->object().localPosition().x);
}

TEST_F(BoardScreenConstruction, FlatTilePositionsKeepTheirGapsUnrounded) {
  buildScene(layoutXml({{"1010", "0000", "1010", "0000"}}), {.width = 2, .height = 3});
  ASSERT_TRUE(runUntilDealt());
  EXPECT_NEAR(board->mTileRightMostX - board->mTileLeftMostX, 2 * (2 * 0.5f + 0.1f), 1e-3f);  // 2.2
  EXPECT_NEAR(board->mTileTopMostY - board->mTileBottomMostY, 2 * (3 * 0.5f + 0.1f), 1e-3f);  // 3.2
}

TEST_F(BoardScreenConstruction, MarkersAreCopiesOfTheTemplatesHighlighterUnderTheContainer) {
  buildScene(kPyramid, {.withHighlighter = true, .rotation = {0, 0, 10}});
  ASSERT_TRUE(runUntilDealt());
  for (auto& marker : board->mTileHighights) {
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->parent(), container);
    EXPECT_NE(marker->getComponent<TileHighlighter>(), nullptr);
    EXPECT_EQ(marker->localEulerAngles(), engine::Vec3(0, 0, 10));
    EXPECT_FALSE(marker->activeSelf());
  }
  EXPECT_NE(board->mTileHighights[0].get(), board->mTileHighights[1].get());
  board->hideTileHighlights(1);
  EXPECT_EQ(board->mHighightedTileControllers[1], nullptr);
}

TEST_F(BoardScreenConstruction, ALayoutThatCannotBeBuiltLeavesTheBoardGenerating) {
  struct Case {
    const char* name;
    std::string xml;
    bool debugMode;
  };
  const Case cases[] = {
      {"unreadable", "<board><width>4</width></board>", false},
      {"more layers than layer objects", layoutXml(std::vector<std::vector<std::string>>(16, {"10", "00"})), false},
      {"overlap in debug mode", layoutXml({{"1100", "0000"}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (board) clearScene();
    LevelManager::DEBUG_MODE = c.debugMode;
    MessageDialogController* message = nullptr;
    buildScene(c.xml, {}, true, [&](engine::World& w) {
      message = w.createObject("MessagePopupDialog")->addComponent<MessageDialogController>();
    });
    tw.advance(2.5f);
    EXPECT_TRUE(board->mIsGeneratingBoard);
    EXPECT_NE(board->mBoardCreationStep, BoardScreenController::BOARD_CREATION_STEP_DONE);
    EXPECT_FALSE(board->isTaskRunning("onEnterFrameWhileCreatingBoard"));
    EXPECT_FALSE(board->isTaskRunning("onEnterFrameWhileArrangingTiles"));
    EXPECT_TRUE(message->IsVisible());  // the player is told why
    message->object().destroy();
    ModalStack::Clear();
  }
}

TEST_F(BoardScreenConstruction, AnOptionsDialogTheSceneDidNotNameIsFoundAndTheBackKeyOpensIt) {
  OptionsDialogController* options = nullptr;
  OptionsBoardController* volumes = nullptr;
  buildScene(kPyramid, {}, true, [&](engine::World& w) {
    engine::SceneObject* o = w.createObject("OptionsDialog");
    options = o->addComponent<OptionsDialogController>();
    volumes = o->addComponent<OptionsBoardController>();
  });
  EXPECT_EQ(board->optionsDialog.get(), options);
  EXPECT_TRUE(volumes->isDuringGame());
  ASSERT_TRUE(runUntilDealt());
  EXPECT_FALSE(options->IsVisible());  // put away on the board's first frame
  tw.run().pressKey(engine::Key::Escape);
  tw.frames(2);
  EXPECT_TRUE(options->IsVisible());
  options->Show(false, false);
  ModalStack::Clear();
}

}  // namespace
