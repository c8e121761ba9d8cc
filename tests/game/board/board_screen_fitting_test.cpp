// Fitting the board to the screen: the scale search and its cap, the side
// bar, the margins with a bottom inset, three-dimensional tiles, the tap
// bounds, the zoom's rest position, and refitting when the screen changes.
#include <cmath>
#include <gtest/gtest.h>

#include "board_screen_fixture.h"

using board_fixture::layoutXml;
using board_screen_fixture::BoardScreenScene;

namespace {

// A 14 x 10 world view, no insets, a side bar 2 units wide, tiles 2 x 3.
StageFitInput plainScreen() {
  StageFitInput in;
  in.A = {-7, 5};
  in.B = {7, 5};
  in.C = {7, 5};
  in.E = {7, -5};
  in.screenTopY = in.safeTopY = 5;
  in.safeBottomY = in.screenBottomY = -5;
  in.barWidth = 2;
  in.tileWidth = 2;
  in.tileHeight = 3;
  return in;
}

bool isAScaleStep(float scale) {
  const double k = (3.0 - scale) / 1e-4;
  return std::fabs(k - std::round(k)) < 0.05;
}

TEST(StageFit, TheLargestStepThatFitsBothWaysBesideTheBar) {
  StageFitInput in = plainScreen();
  in.tileRightMostX = 20;  // wide: the width decides
  StageFit fit = computeStageFit(in);
  EXPECT_FLOAT_EQ(fit.layerWidth, 23);
  EXPECT_FLOAT_EQ(fit.targetWidth, 13.3f);
  EXPECT_FLOAT_EQ(fit.availableWidth, 13.3f - 2.5f);
  EXPECT_LE(fit.layerWidth * fit.scale, fit.availableWidth);
  EXPECT_GT(fit.layerWidth * (fit.scale + 1e-4f), fit.availableWidth);
  EXPECT_TRUE(isAScaleStep(fit.scale));
  EXPECT_FLOAT_EQ(fit.xPos, 1);  // the middle of the screen, moved right by half the bar
  EXPECT_FLOAT_EQ(fit.yPos, 0);
  EXPECT_FLOAT_EQ(fit.topMouseTileClickPositionToCheck, 5);
  EXPECT_FLOAT_EQ(fit.leftMouseTilePositionToCheck, -5);

  in = plainScreen();
  in.tileTopMostY = 12;  // tall: the height decides, with 1.5 tiles of margin
  fit = computeStageFit(in);
  EXPECT_FLOAT_EQ(fit.layerHeight, 12 + 4.5f);
  EXPECT_LE(fit.layerHeight * fit.scale, fit.targetHeight);
  EXPECT_GT(fit.layerHeight * (fit.scale + 1e-4f), fit.targetHeight);
  EXPECT_TRUE(isAScaleStep(fit.scale));
}

TEST(StageFit, ASmallBoardStopsAtThreeAndATinyScreenAtTheSmallestStep) {
  StageFitInput in = plainScreen();
  in.tileWidth = in.tileHeight = 0.5f;
  EXPECT_FLOAT_EQ(computeStageFit(in).scale, 3.0f);

  in = plainScreen();
  in.barWidth = 20;  // nothing is left beside the bar
  const StageFit fit = computeStageFit(in);
  EXPECT_GT(fit.scale, 0);
  EXPECT_NEAR(fit.scale, 1e-4f, 1e-6f);
}

TEST(StageFit, ABottomInsetWidensTheMarginAndMovesTheBoard) {
  StageFitInput in = plainScreen();
  in.tileTopMostY = 12;
  in.hasBottomInset = true;
  in.safeBottomY = -4.4f;  // 0.6 units at the bottom
  in.safeTopY = 4.8f;      // 0.2 units at the top
  in.C.y = in.A.y = in.B.y = 4.8f;
  in.E.y = -4.4f;
  const StageFit fit = computeStageFit(in);
  EXPECT_FLOAT_EQ(fit.layerHeight, 12 + 3 * 2.5f);
  EXPECT_FLOAT_EQ(fit.targetHeight, 0.95f * 9.2f);
  EXPECT_NEAR(fit.yPos, (0.6f - 0.2f) / 2, 1e-5f);
  EXPECT_FLOAT_EQ(fit.topMouseTileClickPositionToCheck, 4.8f);
}

TEST(StageFit, ThreeDimensionalTilesMeasureTheirOwnMargins) {
  StageFitInput in = plainScreen();
  in.is3D = true;
  in.tileRightMostX = 10;
  in.tileTopMostY = 6;
  in.tileBottomMostY = -6;
  const StageFit fit = computeStageFit(in);
  EXPECT_FLOAT_EQ(fit.layerWidth, 12);
  EXPECT_FLOAT_EQ(fit.layerHeight, std::fabs((-6 - 1.15f * 3) - (6 + 3)));
}

struct BoardScreenFitting : BoardScreenScene {};

const std::string kRow = layoutXml({{"10101010", "00000000"}});

TEST_F(BoardScreenFitting, TheContainerIsScaledAndPlacedAndTheZoomRestsThere) {
  buildScene(kRow);
  ASSERT_TRUE(runUntilDealt());
  StageFitInput in = plainScreen();  // the fixture's screen, camera and bar
  in.tileLeftMostX = board->mTileLeftMostX;
  in.tileRightMostX = board->mTileRightMostX;
  in.tileTopMostY = board->mTileTopMostY;
  in.tileBottomMostY = board->mTileBottomMostY;
  const StageFit expected = computeStageFit(in);
  EXPECT_NEAR(container->localScale().x, expected.scale, 1e-4f);
  EXPECT_NEAR(container->position().x, 1, 1e-4f);
  EXPECT_NEAR(container->position().y, 0, 1e-4f);
  PinchZoom* zoom = container->getComponent<PinchZoom>();
  EXPECT_NEAR(zoom->originalPos.x, 1, 1e-4f);
  EXPECT_FLOAT_EQ(zoom->canvasWidth, expected.availableWidth);
  EXPECT_FLOAT_EQ(zoom->canvasHeight, expected.targetHeight);
  EXPECT_FLOAT_EQ(board->leftMouseTilePositionToCheck, -5);
  EXPECT_FLOAT_EQ(board->topMouseTileClickPositionToCheck, 5);
  // Every tile lies right of the bar and inside the view.
  for (TileController* t : board->mAllTileControllersArray) {
    const engine::Vec3 p = t->object().position();
    EXPECT_GT(p.x - t->getWidth() / 2, -5);
    EXPECT_LT(p.x + t->getWidth() / 2, 7);
    EXPECT_LT(std::fabs(p.y) + t->getHeight() / 2, 5);
  }
}

TEST_F(BoardScreenFitting, AScreenChangeRefitsAtOnceButWaitsForTheBoard) {
  buildScene(kRow);
  tw.frames(5);  // building
  ASSERT_TRUE(board->mIsGeneratingBoard);
  tw.world().screen().setSize(1400, 1400);
  tw.frames(1);
  EXPECT_NE(board->lastScreenHeight, 1400);  // not fitted while generating
  ASSERT_TRUE(runUntilDealt());
  tw.frames(1);
  EXPECT_EQ(board->lastScreenHeight, 1400);  // fitted once the board was ready
  const float squareScale = container->localScale().x;

  tw.world().screen().setSize(2800, 1000);
  tw.frames(1);
  EXPECT_EQ(board->lastScreenWidth, 2800);
  EXPECT_NE(container->localScale().x, squareScale);
}

}  // namespace
