// Tests of the solvable deal and the reshuffle, driven step by step with the
// waits skipped.
#include "game/board/board_dealer.h"

#include <map>

#include "board_fixture.h"
#include "game/board/layout_checker.h"

namespace {

using board_fixture::boardOf;
using board_fixture::plainFaceSetter;

// Plays back scripted draws, then carries on with a seeded generator; records every range asked for.
struct ScriptedRandom {
  // Entry n answers the (n+1)th draw. The values are handed out as they are, without a check
  // against the range asked for, so a script must fit the ranges the dealer uses.
  std::vector<int> script;
  std::vector<std::pair<int, int>> calls;
  BoardRandomRange fallback = seededBoardRandom(7);

  // The returned function captures this object by address, so the ScriptedRandom must stay in
  // place and outlive the dealer that draws from it. The tests declare it before the Dealt for
  // that reason.
  BoardRandomRange range() {
    return [this](int a, int b) {
      calls.emplace_back(a, b);
      // The call has just been recorded, so its own index is size() - 1. With a script of {7}, the
      // first draw gives 7 and the second already comes from the fallback.
      if (calls.size() <= script.size()) return script[calls.size() - 1];
      return fallback(a, b);
    };
  }
};

// `count` tiles in rows of up to 12, each free (a gap column between tiles).
std::vector<std::vector<std::string>> separateTiles(int count) {
  // The result is a single layer, 36 cells wide. A tile covers two by two cells, so "100" leaves
  // its third column empty, and the blank row after each row of anchors holds the lower halves.
  // For 100 tiles this gives eight rows of 12 and a last row of 4.
  std::vector<std::string> rows;
  while (count > 0) {
    const int n = std::min(count, 12);
    std::string row;
    for (int i = 0; i < 12; ++i) row += i < n ? "100" : "000";
    rows.push_back(row);
    rows.push_back(std::string(36, '0'));
    count -= n;
  }
  return {rows};
}

// Two layers with half-tile staggers on both layers.
const std::vector<std::vector<std::string>> kStaggeredPyramid = {
    {"10101010100", "00000000000", "01010101010", "00000000000", "10101010100", "00000000000"},
    {"00000000000", "00101010100", "00000000000", "00101010000", "00000000000", "00000000000"},
};

// Keeps the board beside its dealer, because the dealer works on this board's grid and tiles, and
// the tests inspect both after a deal.
struct Dealt {
  PlainBoard board;
  std::unique_ptr<BoardDealer> dealer;
};

// Brings a dealer to the point just before beginDeal(). The initial-shuffle flag makes the deal
// hand out faces from the names list instead of permuting those already on the tiles. The shuffle
// array is filled from the unmatched tiles first and then copied back, so both lists hold the same
// tiles when dealing begins.
Dealt prepareFirstDeal(const std::vector<std::vector<std::string>>& layers, BoardRandomRange random) {
  Dealt d{boardOf(layers), nullptr};
  d.dealer = std::make_unique<BoardDealer>(d.board.grid, checkerTileNames(), std::move(random), plainFaceSetter());
  d.dealer->mIsInitialShuffle = true;
  d.dealer->addUnmatchedTilesToShuffleArray();
  d.dealer->addShuffleArrayToUnmatchedTilesArray();
  return d;
}

// A multiset ignores which tile carries a face but keeps duplicates, so two results are equal
// exactly when one is a permutation of the other.
std::multiset<std::pair<std::string, int>> facesOf(const BoardTileList& tiles) {
  std::multiset<std::pair<std::string, int>> faces;
  for (const BoardTile* t : tiles) faces.emplace(t->getFaceValue(), t->getFaceValueFrameNumber());
  return faces;
}

// The numbers add up to one set: 34 ordinary faces four times make 136 tiles, and the eight season
// and plant pictures once each bring it to 144. That is 36 names over 42 frames. The two tiles of
// a couple share a name but take neighbouring frames, hence the + 1.
TEST(Deal, AFullSetStartsAtTheFirstFaceAndUsesEveryPictureOfTheCouples) {
  Dealt d = prepareFirstDeal(separateTiles(144), seededBoardRandom(3));
  ASSERT_TRUE(runDealToEnd(*d.dealer));
  const auto& pairs = d.dealer->mPairsArray;
  ASSERT_EQ(pairs.size(), 72u);
  EXPECT_EQ(pairs[0].tile1->getFaceValue(), "dot1");
  std::map<std::string, int> perName;
  std::map<int, int> perFrame;
  for (const TilesPair& p : pairs) {
    EXPECT_EQ(p.tile1->getFaceValue(), p.tile2->getFaceValue());
    const bool couple = p.tile1->getFaceValue() == "season" || p.tile1->getFaceValue() == "plant";
    EXPECT_EQ(p.tile2->getFaceValueFrameNumber(), p.tile1->getFaceValueFrameNumber() + (couple ? 1 : 0));
    for (const BoardTile* t : {p.tile1, p.tile2}) {
      ++perName[t->getFaceValue()];
      ++perFrame[t->getFaceValueFrameNumber()];
    }
  }
  EXPECT_EQ(perName.size(), 36u);
  for (const auto& [name, count] : perName) EXPECT_EQ(count, 4) << name;
  // Indexing the map yields 0 for a frame that was never dealt, so a missing picture fails here
  // instead of being skipped.
  for (int frame = 0; frame < 42; ++frame) EXPECT_EQ(perFrame[frame], frame < 34 ? 4 : 1) << frame;
}

// More tiles than a set: the names list comes round again, so every face is
// dealt again, a second set, and every deal still clears.
TEST(Deal, ABoardOfTwoSetsRepeatsEveryFace) {
  ScriptedRandom random;
  // Only the draw for the starting face is fixed, at the first one. The tile picks after it come
  // from the seeded fallback.
  random.script = {0};
  Dealt d = prepareFirstDeal(separateTiles(288), random.range());
  ASSERT_TRUE(runDealToEnd(*d.dealer));
  ASSERT_EQ(d.dealer->mPairsArray.size(), 144u);
  std::map<std::string, int> perName;
  std::map<int, int> perFrame;
  for (const TilesPair& p : d.dealer->mPairsArray) {
    EXPECT_EQ(p.tile1->getFaceValue(), p.tile2->getFaceValue());
    for (const BoardTile* t : {p.tile1, p.tile2}) {
      ++perName[t->getFaceValue()];
      ++perFrame[t->getFaceValueFrameNumber()];
    }
  }
  for (const auto& [name, count] : perName) {
    // Both tiles of a pair bear the same name, couples included, so each name must occur an even
    // number of times.
    EXPECT_EQ(count % 2, 0) << name;
    if (name != "season" && name != "plant") {
      EXPECT_GE(count, 6) << name;  // more than one set's 4
    }
  }
  // A single set holds each season and plant picture once, so two sets must show every frame at
  // least twice.
  for (int frame = 0; frame < 42; ++frame) EXPECT_GE(perFrame[frame], 2) << frame;
  EXPECT_EQ(replayPairs(d.board.grid, d.dealer->mPairsArray, d.board.allTiles()), "");
}

// The first draw picks the starting face, with 21 being half of the 42 frames. Index 0 is "dot1",
// so a scripted 7 starts at "dot8", and the next pair goes on to "dot9".
TEST(Deal, OtherBoardsStartAtARandomFaceOfTheFirstHalf) {
  ScriptedRandom random;
  random.script = {7};
  Dealt d = prepareFirstDeal(separateTiles(100), random.range());
  ASSERT_TRUE(runDealToEnd(*d.dealer));
  ASSERT_FALSE(random.calls.empty());
  EXPECT_EQ(random.calls[0], std::make_pair(0, 21));
  EXPECT_EQ(d.dealer->mPairsArray[0].tile1->getFaceValue(), "dot8");
  EXPECT_EQ(d.dealer->mPairsArray[1].tile1->getFaceValue(), "dot9");
}

// The pyramid has 15 tiles below and 7 above, so a full deal makes 11 pairs. Which free tiles are
// paired depends on the draws, so many seeds are tried. The pairs are then replayed in the order
// they were dealt, where an empty text means the board cleared.
TEST(Deal, EveryCompletedDealClearsTheBoardInPairOrder) {
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    Dealt d = prepareFirstDeal(kStaggeredPyramid, seededBoardRandom(seed));
    const int tiles = static_cast<int>(d.board.tiles.size());
    ASSERT_TRUE(runDealToEnd(*d.dealer)) << seed;
    EXPECT_EQ(d.dealer->mPairsArray.size(), static_cast<std::size_t>(tiles / 2));
    // After completing, every tile is back in play, unflagged and left invisible.
    EXPECT_EQ(d.board.grid.mUnmatchedTileControllersArray, d.dealer->mToBeShuffledTileControllesArray);
    for (const auto& t : d.board.tiles) {
      EXPECT_FALSE(t->isMatched());
      EXPECT_FALSE(t->isVisible());
    }
    EXPECT_EQ(replayPairs(d.board.grid, d.dealer->mPairsArray, d.board.allTiles()), "") << seed;
  }
}

TEST(Deal, AnAttemptNeedingManyTriesFailsUnlessTenTilesAreFree) {
  struct Case {
    int freeTiles;
    int triesNeeded;
    bool fails;
  };
  // The limits are tested from both sides: with 8 free tiles the 50th try still counts and the
  // 51st fails the attempt, while 10 free tiles are already enough to allow 60 tries.
  const std::vector<Case> cases = {{8, 60, true}, {12, 60, false}, {10, 60, false}, {8, 50, false}, {8, 51, true}};
  for (const Case& c : cases) {
    ScriptedRandom random;
    random.script.push_back(0);  // the first face
    // Each {0, 0} draws the same tile twice, which makes no pair and costs one try. The closing
    // {0, 1} names two different tiles, so the pair is found on exactly the try numbered
    // triesNeeded. For 60 tries that is 1 + 118 + 2 = 121 scripted draws.
    for (int t = 1; t < c.triesNeeded; ++t) random.script.insert(random.script.end(), {0, 0});
    random.script.insert(random.script.end(), {0, 1});
    Dealt d = prepareFirstDeal(separateTiles(c.freeTiles), random.range());
    d.dealer->beginDeal();
    // A step that succeeds deals three pairs, which is why six tiles have left the unmatched list
    // below.
    const DealStep step = d.dealer->step();
    EXPECT_EQ(step, c.fails ? DealStep::Restart : DealStep::Wait) << c.freeTiles << " free, " << c.triesNeeded;
    EXPECT_EQ(d.dealer->mNumberOfFailedReshuffleAttempts, c.fails ? 1 : 0);
    // Found in the end either way; a failed attempt puts every tile back.
    ASSERT_FALSE(d.dealer->mPairsArray.empty());
    EXPECT_EQ(d.dealer->mPairsArray[0].tile1, d.board.tiles[0].get());
    EXPECT_EQ(d.board.grid.mUnmatchedTileControllersArray.size(),
              static_cast<std::size_t>(c.fails ? c.freeTiles : c.freeTiles - 6));
  }
}

TEST(Deal, StackedLastPairFailsAndAnOddBoardGivesUpAfterThe31stFailure) {
  // Only the upper tile is free, so there are never two free tiles to pair and the first step
  // already fails.
  Dealt stacked = prepareFirstDeal({{"10", "00"}, {"10", "00"}}, seededBoardRandom(1));
  stacked.dealer->beginDeal();
  EXPECT_EQ(stacked.dealer->step(), DealStep::Restart);
  EXPECT_EQ(stacked.dealer->mNumberOfFailedReshuffleAttempts, 1);

  // Of three tiles in a row only the outer two are free. They form the one possible pair, and the
  // middle tile is then left without a partner in every attempt.
  Dealt odd = prepareFirstDeal({{"101010", "000000"}}, seededBoardRandom(1));
  int restarts = 0;
  odd.dealer->beginDeal();
  DealStep step = DealStep::Wait;
  while (step != DealStep::GiveUp) {
    step = odd.dealer->step();
    ASSERT_NE(step, DealStep::Complete);
    if (step == DealStep::Restart) {
      ++restarts;
      // A restart only reports the failure; the caller has to begin the next attempt. The 31st
      // failure answers GiveUp instead of Restart, so 30 restarts go with a counter of 31.
      odd.dealer->beginDeal();
    }
  }
  EXPECT_EQ(restarts, 30);
  EXPECT_EQ(odd.dealer->mNumberOfFailedReshuffleAttempts, 31);
  // The board stays as the last attempt left it: one pair flagged, one tile in play.
  EXPECT_EQ(odd.board.grid.mUnmatchedTileControllersArray.size(), 1u);
  EXPECT_EQ(odd.dealer->mPairsArray.size(), 1u);
}

TEST(Deal, AReshuffleOnlyPermutesTheFacesLeftOnTheBoard) {
  Dealt d = prepareFirstDeal(kStaggeredPyramid, seededBoardRandom(11));
  ASSERT_TRUE(runDealToEnd(*d.dealer));
  // Play the first three dealt pairs.
  std::vector<TilesPair> played(d.dealer->mPairsArray.begin(), d.dealer->mPairsArray.begin() + 3);
  for (const TilesPair& p : played) {
    for (BoardTile* t : {p.tile1, p.tile2}) {
      ASSERT_TRUE(d.board.grid.canTileBeMoved(*t));
      // Taking a tile out of play means three changes that belong together: the matched flag, the
      // grid cells and the unmatched list. The next tile's free check and the later reshuffle both
      // depend on them.
      t->setMatched(true);
      d.board.grid.removeFromSlot(*t);
      auto& unmatched = d.board.grid.mUnmatchedTileControllersArray;
      unmatched.erase(std::find(unmatched.begin(), unmatched.end(), t));
    }
  }
  // This must be a copy, since dealing empties and refills the grid's own list. With three of the
  // 11 pairs played, it holds 16 tiles.
  const BoardTileList remaining = d.board.grid.mUnmatchedTileControllersArray;
  const auto facesBefore = facesOf(remaining);

  // With the flag off, the dealer reuses the faces still on the board. The failure counter is set
  // back as well, so that the reshuffle has its full number of attempts.
  d.dealer->mIsInitialShuffle = false;
  d.dealer->mNumberOfFailedReshuffleAttempts = 0;
  d.dealer->addUnmatchedTilesToShuffleArray();
  d.dealer->addShuffleArrayToUnmatchedTilesArray();
  ASSERT_TRUE(runDealToEnd(*d.dealer));
  EXPECT_EQ(facesOf(d.board.grid.mUnmatchedTileControllersArray), facesBefore);
  EXPECT_EQ(d.dealer->mPairsArray.size(), remaining.size() / 2);
  EXPECT_EQ(replayPairs(d.board.grid, d.dealer->mPairsArray, remaining), "");
}

TEST(Deal, ACoupleCutShortByTheEndOfTheNamesListDoesNotReadPastIt) {
  // Three pairs walk the list to "season" at its last position, which has no second picture.
  PlainBoard board = boardOf(separateTiles(6));
  // "season" is at index 2 of three names. The second picture of the couple would be index 3, past
  // the end, so both tiles must keep frame 2.
  BoardDealer dealer(board.grid, {"a", "b", "season"}, seededBoardRandom(5), plainFaceSetter());
  dealer.mIsInitialShuffle = true;
  dealer.addUnmatchedTilesToShuffleArray();
  dealer.addShuffleArrayToUnmatchedTilesArray();
  ASSERT_TRUE(runDealToEnd(dealer));
  const TilesPair& last = dealer.mPairsArray.back();
  EXPECT_EQ(last.tile1->getFaceValue(), "season");
  EXPECT_EQ(last.tile1->getFaceValueFrameNumber(), 2);
  EXPECT_EQ(last.tile2->getFaceValueFrameNumber(), 2);
}

}  // namespace
