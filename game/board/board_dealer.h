// The solvable deal and the reshuffle, as engine-free code. The deal works
// backwards from a cleared board: it takes random pairs of tiles that are
// free at that moment and gives both the same face, so taking the pairs again
// in dealing order clears the board.
//
// BoardScreenController owns one BoardDealer beside its BoardGrid. Its
// beginShufflingBoard() does the screen's part (dialogs, hint effect, frame
// rate) and calls beginDeal(); its frame task "onEnterFrameWhileArrangingTiles"
// calls step() and acts on the answer:
//   Wait      -> co_await wait(0.1 s), then step() again
//   Complete  -> completeDeal(), then the screen's caching task
//   Restart   -> beginShufflingBoard() again (a fresh copy of the task)
//   GiveUp    -> the screen's give-up (no-more-moves dialog), task ends
// The layout checker drives the same calls with the waits skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/board/board_grid.h"

// Two tile references, owning neither.
struct TilesPair {
  BoardTile* tile1 = nullptr;
  BoardTile* tile2 = nullptr;
};

// A uniform integer from a up to but excluding b. The game passes its engine
// generator; the checker and tests pass a seeded one.
using BoardRandomRange = std::function<int(int a, int b)>;

enum class FaceSource {
  NamesList,  // first deal: SetImageOffset with the art set's padding, then setFaceValue
  Exchange,   // reshuffle: setFaceValue only
};

// Gives a tile its face; the picture is sprites[frameNumber] of the art set.
using BoardFaceSetter =
    std::function<void(BoardTile& tile, const std::string& name, int frameNumber, FaceSource source)>;

enum class DealStep { Wait, Complete, Restart, GiveUp };

class BoardDealer {
 public:
  static constexpr int TILES_OF_A_FULL_SET = 144;
  static constexpr int PAIRS_PER_STEP = 3;
  static constexpr int MAX_FAILED_ATTEMPTS = 31;

  // Without a generator the deal draws from the engine's process-wide one.
  BoardDealer(BoardGrid& grid, std::vector<std::string> tileNames, BoardRandomRange random, BoardFaceSetter setFace);

  // The tiles the current deal covers, in a fixed order.
  BoardTileList mToBeShuffledTileControllesArray;
  // The pairs of the current deal in dealing order.
  std::vector<TilesPair> mPairsArray;
  bool mIsInitialShuffle = false;
  int mCurrentCreatorTileIndex = 0;
  // Failed attempts since the counter was last set to 0 (a reshuffle request does that).
  int mNumberOfFailedReshuffleAttempts = 0;

  void addUnmatchedTilesToShuffleArray();
  void addShuffleArrayToUnmatchedTilesArray();
  void clearPairsArray();

  // The rule part of beginShufflingBoard(): empties the pairs, picks the
  // first face and puts every tile of the shuffle list back in play.
  void beginDeal();
  // One step of the dealing task: up to PAIRS_PER_STEP successful attempts.
  DealStep step();
  // Completing the deal: every dealt tile unflagged and back in the
  // unmatched list, in shuffle-list order, left invisible for the caching pass.
  void completeDeal();

 private:
  bool makeAttempt();
  void giveFaces(BoardTile& tile1, BoardTile& tile2);
  void giveFacesFromNamesList(BoardTile& tile1, BoardTile& tile2);
  void exchangeFaces(BoardTile& tile1, BoardTile& tile2);
  void takeOutOfUnmatched(BoardTile* tile);

  BoardGrid& mGrid;
  std::vector<std::string> mTileNames;
  BoardRandomRange mRandom;
  BoardFaceSetter mSetFace;
};

// Runs one whole deal with the waits skipped, as the checker and tests do:
// beginDeal, steps, restarts, until it completes or gives up. True when it completed.
bool runDealToEnd(BoardDealer& dealer);

// Replays the pairs in dealing order on the grid as a player would take them
// (each tile must be free and unmatched, both of one face; each taken pair is
// flagged matched and leaves the slot grid). Empty when the board was cleared,
// otherwise what went wrong. Leaves the tiles matched and the grid emptied.
std::string replayPairs(BoardGrid& grid, const std::vector<TilesPair>& pairs, const BoardTileList& allTiles);
