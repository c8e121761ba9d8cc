// The solvable deal and reshuffle; see board_dealer.h.
#include "game/board/board_dealer.h"

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "engine/random.h"

namespace {

// Deals faces in pairs of tiles that are free at the moment they are drawn, and can replay the
// result as a check. The grid's unmatched list holds the tiles still to be dealt and shrinks pair
// by pair, while the shuffle list keeps the whole set for a restart or the end. Callers fill the
// shuffle list, call beginDeal, then step until it answers something other than Wait, and finish
// with completeDeal or begin again. Without a generator from the caller, the numbers come from the
// engine's own.
BoardRandomRange engineRandom() {
  return [](int a, int b) { return engine::rng().range(a, b); };
}

}  // namespace

BoardDealer::BoardDealer(BoardGrid& grid, std::vector<std::string> tileNames, BoardRandomRange random,
                         BoardFaceSetter setFace)
    : mGrid(grid),
      mTileNames(std::move(tileNames)),
      mRandom(random ? std::move(random) : engineRandom()),
      mSetFace(std::move(setFace)) {}

// Has to run before beginDeal, which empties the unmatched list and refills it from this one.
void BoardDealer::addUnmatchedTilesToShuffleArray() {
  mToBeShuffledTileControllesArray.clear();
  for (BoardTile* tile : mGrid.mUnmatchedTileControllersArray) {
    if (!tile->isMatched()) mToBeShuffledTileControllesArray.push_back(tile);
  }
}

void BoardDealer::addShuffleArrayToUnmatchedTilesArray() {
  mGrid.mUnmatchedTileControllersArray = mToBeShuffledTileControllesArray;
}

void BoardDealer::clearPairsArray() {
  for (TilesPair& pair : mPairsArray) pair = TilesPair{};
  mPairsArray.clear();
}

void BoardDealer::beginDeal() {
  clearPairsArray();
  mCurrentCreatorTileIndex = 0;
  // A full set starts at the first face; another size starts at a random one in the first half of
  // the names, so 42 names give a start from 0 to 20.
  if (static_cast<int>(mGrid.mUnmatchedTileControllersArray.size()) != TILES_OF_A_FULL_SET) {
    const int half = static_cast<int>(mTileNames.size()) / 2;
    // An empty range has no number to draw; the first face is then the only choice.
    mCurrentCreatorTileIndex = half > 0 ? mRandom(0, half) : 0;
  }
  mGrid.mUnmatchedTileControllersArray.clear();
  for (BoardTile* tile : mToBeShuffledTileControllesArray) {
    // Takes back the matched flag that an earlier, failed deal left on the tiles it had paired.
    tile->setMatched(false);
    mGrid.mUnmatchedTileControllersArray.push_back(tile);
    tile->makeFaceVisible();
  }
}

// Complete comes on the call after the last pair: 8 tiles make 4 pairs, so the answers are Wait
// after three pairs, Wait after the fourth, then Complete.
DealStep BoardDealer::step() {
  if (mGrid.mUnmatchedTileControllersArray.empty()) return DealStep::Complete;
  int pairsMadeThisStep = 0;
  while (!mGrid.mUnmatchedTileControllersArray.empty()) {
    if (makeAttempt()) {
      if (++pairsMadeThisStep == PAIRS_PER_STEP) return DealStep::Wait;
      continue;
    }
    // beginDeal does not reset this counter, so failures add up over restarts and the 31st gives
    // up.
    ++mNumberOfFailedReshuffleAttempts;
    if (mNumberOfFailedReshuffleAttempts >= MAX_FAILED_ATTEMPTS) return DealStep::GiveUp;
    // beginDeal compares the length of this list with 144, so it must be whole again first; with
    // only the leftover tiles, a full set would start at a random face.
    addShuffleArrayToUnmatchedTilesArray();
    return DealStep::Restart;
  }
  return DealStep::Wait;
}

bool BoardDealer::makeAttempt() {
  bool found = false;
  int tries = 0;
  // List and count are taken once for the attempt, which holds because the loop ends with the
  // first pair taken out.
  const BoardTileList& movable = mGrid.getArrayOfMovableTiles();
  const int count = static_cast<int>(movable.size());
  while (tries <= 99 && count >= 2 && !found) {
    // Two stacked tiles cannot both be taken: the attempt is marked failed,
    // but this pass still draws once.
    if (count == 2 && mGrid.isOverlappingY(*movable[0], *movable[1])) tries = 2000;
    const int a = mRandom(0, count);
    const int b = mRandom(0, count);
    ++tries;
    // Drawing the same tile twice uses up a try; the range tests cover generators passed in by the
    // caller.
    if (a == b || a < 0 || b < 0 || a >= count || b >= count) continue;
    BoardTile* tile1 = movable[a];
    BoardTile* tile2 = movable[b];
    if (!mGrid.canTileBeMoved(*tile1) || !mGrid.canTileBeMoved(*tile2)) continue;
    found = true;
    // Both tiles leave the list before faces are given, because exchangeFaces searches it for
    // another tile with the wanted face and would otherwise find tile1 itself.
    takeOutOfUnmatched(tile1);
    takeOutOfUnmatched(tile2);
    tile1->makeInvisible();
    tile2->makeInvisible();
    tile1->setMatchedWhileGeneratingBoard();
    tile2->setMatchedWhileGeneratingBoard();
    mPairsArray.push_back(TilesPair{tile1, tile2});
    giveFaces(*tile1, *tile2);
  }
  // Not the same as found: with fewer than 10 free tiles the attempt also fails when it needed
  // more than 50 draws, while with 10 or more it passes even if no pair was drawn.
  return (found || count >= 3) && (tries <= 50 || count >= 10);
}

void BoardDealer::takeOutOfUnmatched(BoardTile* tile) {
  BoardTileList& unmatched = mGrid.mUnmatchedTileControllersArray;
  auto it = std::find(unmatched.begin(), unmatched.end(), tile);
  if (it != unmatched.end()) unmatched.erase(it);
}

void BoardDealer::giveFaces(BoardTile& tile1, BoardTile& tile2) {
  if (!mSetFace) {
    engine::log::error("the deal has no way to set faces; tiles keep their faces");
    return;
  }
  if (!mIsInitialShuffle) {
    exchangeFaces(tile1, tile2);
  } else if (mTileNames.empty()) {
    engine::log::error("the deal has no face names; tiles keep their faces");
  } else {
    giveFacesFromNamesList(tile1, tile2);
  }
}

void BoardDealer::giveFacesFromNamesList(BoardTile& tile1, BoardTile& tile2) {
  const int size = static_cast<int>(mTileNames.size());
  if (mCurrentCreatorTileIndex >= size || mCurrentCreatorTileIndex < 0) mCurrentCreatorTileIndex = 0;
  const int first = mCurrentCreatorTileIndex;
  const std::string name = mTileNames[first];
  mSetFace(tile1, name, first, FaceSource::NamesList);
  // These two names take two neighbouring pictures: from index 34 the first tile gets 34, the
  // second 35, and the next pair starts at 36. Other faces give both tiles the same index.
  if (name == "season" || name == "plant") ++mCurrentCreatorTileIndex;
  int second = mCurrentCreatorTileIndex;
  if (second >= size) {
    // A couple cut short by the end of the list: both tiles show its only picture.
    engine::log::warning("face \"" + name + "\" at the end of the names list has no second picture");
    second = first;
  }
  mSetFace(tile2, name, second, FaceSource::NamesList);
  ++mCurrentCreatorTileIndex;
}

// Only swaps faces, so the number of tiles with each face stays the same. If tile1 shows A, tile2
// B and an undealt tile A, then tile2 becomes A and that tile B. When no undealt tile has tile1's
// face, nothing changes.
void BoardDealer::exchangeFaces(BoardTile& tile1, BoardTile& tile2) {
  const std::string& wanted = tile1.getFaceValue();
  for (BoardTile* other : mGrid.mUnmatchedTileControllersArray) {
    if (other->getFaceValue() != wanted) continue;
    // Copies first: setting a face changes the strings the tiles hand out.
    const std::string tile2Name = tile2.getFaceValue();
    const int tile2Frame = tile2.getFaceValueFrameNumber();
    const std::string otherName = other->getFaceValue();
    const int otherFrame = other->getFaceValueFrameNumber();
    mSetFace(tile2, otherName, otherFrame, FaceSource::Exchange);
    mSetFace(*other, tile2Name, tile2Frame, FaceSource::Exchange);
    return;
  }
}

// Leaves mPairsArray as it is, so the pairs can still be replayed afterwards.
void BoardDealer::completeDeal() {
  mGrid.mUnmatchedTileControllersArray.clear();
  for (BoardTile* tile : mToBeShuffledTileControllesArray) {
    tile->setVisible(true);
    tile->setMatched(false);
    tile->makeInvisible();
    mGrid.mUnmatchedTileControllersArray.push_back(tile);
  }
}

// Expects the shuffle list to be filled already. The failure counter is not reset here, so a
// second run on the same dealer goes on from the earlier count.
bool runDealToEnd(BoardDealer& dealer) {
  dealer.beginDeal();
  while (true) {
    switch (dealer.step()) {
      case DealStep::Wait: break;
      case DealStep::Complete: dealer.completeDeal(); return true;
      case DealStep::Restart: dealer.beginDeal(); break;
      case DealStep::GiveUp: return false;
    }
  }
}

// Stops at the first broken rule; pairs taken before that stay matched and off the grid.
std::string replayPairs(BoardGrid& grid, const std::vector<TilesPair>& pairs, const BoardTileList& allTiles) {
  std::set<const BoardTile*> taken;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const TilesPair& pair = pairs[i];
    const std::string where = "pair " + std::to_string(i + 1);
    if (pair.tile1 == nullptr || pair.tile2 == nullptr || pair.tile1 == pair.tile2) return where + " is not two tiles";
    for (BoardTile* tile : {pair.tile1, pair.tile2}) {
      if (!taken.insert(tile).second || tile->isMatched()) return where + " takes a tile already taken";
      if (!grid.canTileBeMoved(*tile)) return where + " takes a tile that is not free";
    }
    if (pair.tile1->getFaceValue() != pair.tile2->getFaceValue()) {
      return where + " pairs \"" + pair.tile1->getFaceValue() + "\" with \"" + pair.tile2->getFaceValue() + "\"";
    }
    // Removal waits until both tiles have passed the checks, so taking the first cannot be what
    // frees the second.
    for (BoardTile* tile : {pair.tile1, pair.tile2}) {
      tile->setMatched(true);
      grid.removeFromSlot(*tile);
    }
  }
  if (taken.size() != allTiles.size()) {
    return std::to_string(allTiles.size() - taken.size()) + " tiles are left on the board";
  }
  return {};
}
