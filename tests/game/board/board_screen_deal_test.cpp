// The board screen's deal: its frame tasks and their timing, the faces the
// first deal gives, giving up into the no-more-moves dialog, the reshuffle,
// and finishing the generating state.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "board_screen_fixture.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/util/file_text.h"

using board_fixture::layoutXml;
using board_screen_fixture::BoardScreenScene;

namespace {

// `rows` x `perRow` tiles, one column of cells apart, so every tile is free
// whatever has been taken: attempts never fail.
std::string allFreeLayout(int rows, int perRow) {
  std::vector<std::string> cells(rows * 2, std::string(perRow * 3, '0'));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < perRow; ++c) cells[r * 2][c * 3] = '1';
  return layoutXml({cells});
}

std::string shippedLayout(const std::string& file) {
  return readWholeFile(std::filesystem::path(MAHJONG_ASSETS_DIR) / "layouts" / file).value_or("");
}

using FaceMultiset = std::map<std::pair<std::string, int>, int>;
FaceMultiset facesOf(const std::vector<TileController*>& tiles) {
  FaceMultiset faces;
  for (TileController* t : tiles) ++faces[{t->getFaceValue(), t->getFaceValueFrameNumber()}];
  return faces;
}

struct BoardScreenDeal : BoardScreenScene {};

TEST_F(BoardScreenDeal, DealsThreePairsPerStepThenCachesAndStartsPlay) {
  buildScene(allFreeLayout(2, 6));
  static int boardCreated;
  boardCreated = 0;
  GameEventManager::BoardCreated.clear();
  GameEventManager::BoardCreated += GameEvent(&boardCreated, "test", [] { ++boardCreated; });

  ASSERT_TRUE(tw.run().runUntil([&] { return !board->mDealer->mPairsArray.empty(); }, 200));
  // The first dealing step runs as soon as the construction hands over.
  EXPECT_EQ(board->mDealer->mPairsArray.size(), 3u);
  EXPECT_TRUE(board->isTaskRunning("onEnterFrameWhileArrangingTiles"));
  EXPECT_FALSE(board->isTaskRunning("onEnterFrameWhileCreatingBoard"));
  EXPECT_EQ(tw.clock().targetFrameRate(), LevelManager::QUICKJOB_FRAME_RATE);
  EXPECT_TRUE(board->mIsGeneratingBoard);
  tw.advance(0.1f);
  EXPECT_EQ(board->mDealer->mPairsArray.size(), 6u);
  EXPECT_TRUE(board->mGrid.mUnmatchedTileControllersArray.empty());  // dealt tiles wait outside the list

  ASSERT_TRUE(
      tw.run().runUntil([&] { return board->isTaskRunning("onEnterFrameWhileCachingAfterArrangingTiles"); }, 50));
  EXPECT_FALSE(board->isTaskRunning("onEnterFrameWhileArrangingTiles"));
  EXPECT_EQ(board->mGrid.mUnmatchedTileControllersArray.size(), 12u);
  const long cachingStart = tw.clock().frameCount();
  ASSERT_TRUE(runUntilDealt(100));
  // Two steps of eleven tiles, three idle steps, and the finishing step, 0.01 s each.
  EXPECT_EQ(tw.clock().frameCount() - cachingStart, 6);

  EXPECT_FALSE(board->mIsGeneratingBoard);
  EXPECT_FALSE(board->mDealer->mIsInitialShuffle);
  EXPECT_EQ(tw.clock().targetFrameRate(), LevelManager::FRAME_RATE);
  EXPECT_EQ(boardCreated, 1);
  EXPECT_TRUE(board->isCallPending("UpdateTime"));
  EXPECT_NEAR(board->mLastTimeMiliseconds, board->mStartTimeMiliseconds, 1.0f);
  EXPECT_EQ(board->mPreviousBestTimeString, "");  // no best time stored for the level yet
  for (TileController* t : board->mAllTileControllersArray) {
    EXPECT_FALSE(t->isMatched());
    EXPECT_TRUE(t->isVisible());
  }
  GameEventManager::BoardCreated.clear();
}

// Deals `xml` and checks what every first deal must give; answers the
// first pair's frame number.
int checkFirstDeal(BoardScreenScene& scene, const std::string& xml, int tiles) {
  scene.buildScene(xml);
  EXPECT_TRUE(scene.runUntilDealt());
  BoardScreenController* board = scene.board;
  std::vector<TilesPair>& pairs = board->mDealer->mPairsArray;
  EXPECT_EQ(static_cast<int>(pairs.size()), tiles / 2);
  if (pairs.empty()) return -1;
  for (const TilesPair& p : pairs) {
    auto* t1 = static_cast<TileController*>(p.tile1);
    EXPECT_EQ(t1->getFaceValue(), p.tile2->getFaceValue());
    EXPECT_EQ(t1->object().name(), t1->getFaceValue());  // the scene object bears the face name
  }
  const int firstFrame = pairs.front().tile1->getFaceValueFrameNumber();
  EXPECT_EQ(replayPairs(board->mGrid, pairs,
                        BoardTileList(board->mAllTileControllersArray.begin(), board->mAllTileControllersArray.end())),
            "");
  return firstFrame;
}

TEST_F(BoardScreenDeal, AFullSetStartsAtTheFirstFace) {
  EXPECT_EQ(checkFirstDeal(*this, shippedLayout("level22.xml"), 144), 0);
  // Each ordinary face four times, each season and plant picture once.
  FaceMultiset faces = facesOf(board->mAllTileControllersArray);
  EXPECT_EQ((faces[{"dot1", 0}]), 4);
  EXPECT_EQ((faces[{"dragonWhite", 33}]), 4);
  EXPECT_EQ((faces[{"season", 34}]), 1);
  EXPECT_EQ((faces[{"plant", 41}]), 1);
}

TEST_F(BoardScreenDeal, OtherBoardsStartAtAFaceOfTheFirstHalf) {
  const int first = checkFirstDeal(*this, allFreeLayout(10, 10), 100);
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 21);
}

// Two tiles stacked: never two free tiles at once, so every attempt fails.
TEST_F(BoardScreenDeal, AStackedPairGivesUpAfter31FailuresIntoTheNoMoreMovesDialog) {
  GenericDialogController* noMoreMoves = nullptr;
  engine::SceneObject* loader = nullptr;
  buildScene(layoutXml({{"10", "00"}, {"10", "00"}}), {}, true, [&](engine::World& w) {
    noMoreMoves = w.createObject("NoMoreMovesPopupDialog")->addComponent<GenericDialogController>();
    loader = w.createObject("LoaderMovieClip");
  });
  tw.advance(2.0f);
  EXPECT_FALSE(board->mIsGeneratingBoard);
  EXPECT_EQ(board->mDealer->mNumberOfFailedReshuffleAttempts, 31);
  EXPECT_TRUE(noMoreMoves->IsVisible());
  EXPECT_TRUE(GenericDialogController::IsDialogVisible());
  EXPECT_FALSE(loader->activeSelf());
  EXPECT_NE(board->mBoardCreationStep, BoardScreenController::BOARD_CREATION_STEP_DONE);
  EXPECT_FALSE(board->isTaskRunning("onEnterFrameWhileArrangingTiles"));
  EXPECT_FALSE(board->isTaskRunning("onEnterFrameWhileCachingAfterArrangingTiles"));
  // No attempt found a pair to take out: both tiles stay in play.
  EXPECT_EQ(board->mGrid.mUnmatchedTileControllersArray.size(), 2u);
  ModalStack::Clear();
}

TEST_F(BoardScreenDeal, AReshuffleOnlyPermutesFacesAndKeepsTheClock) {
  buildScene(shippedLayout("level22.xml"));
  ASSERT_TRUE(runUntilDealt());
  const FaceMultiset before = facesOf(board->unmatchedTiles());
  std::map<TileController*, std::string> faceBefore;
  for (TileController* t : board->unmatchedTiles()) faceBefore[t] = t->getFaceValue();
  const float clockStart = board->mStartTimeMiliseconds;
  tw.advance(1.0f);

  board->mDealer->mNumberOfFailedReshuffleAttempts = 0;
  board->addUnmatchedTilesToShuffleArray();
  board->addShuffleArrayToUnmatchedTilesArray();
  board->mIsGeneratingBoard = true;
  board->beginShufflingBoard();
  EXPECT_EQ(tw.clock().targetFrameRate(), LevelManager::QUICKJOB_FRAME_RATE);
  ASSERT_TRUE(tw.run().runUntil([&] { return !board->mIsGeneratingBoard; }, 5000));

  EXPECT_EQ(facesOf(board->unmatchedTiles()), before);
  int moved = 0;
  for (TileController* t : board->unmatchedTiles()) moved += faceBefore[t] != t->getFaceValue();
  EXPECT_GT(moved, 0);
  EXPECT_EQ(board->mStartTimeMiliseconds, clockStart);  // a reshuffle does not restart the clock
  EXPECT_EQ(replayPairs(board->mGrid, board->mDealer->mPairsArray,
                        BoardTileList(board->mAllTileControllersArray.begin(), board->mAllTileControllersArray.end())),
            "");
}

}  // namespace
