// Benchmarks of the board rules: one whole deal of the 144-tile turtle with
// the waits skipped (the deal's own CPU work), isThereAnyMoreMove on a full
// turtle, and the layout checker over every shipped level at 200 deals each.
#include <benchmark/benchmark.h>
#include <filesystem>

#include "game/board/layout_checker.h"
#include "game/board/level_list.h"
#include "game/util/file_text.h"

namespace {

const std::filesystem::path kLayouts = std::filesystem::path(MAHJONG_ASSETS_DIR) / "layouts";

// The static is filled on the first call and shared by the benchmarks, so the file is read and
// parsed once. A file that cannot be read reaches readLayout as empty text.
const LayoutDocument& turtle() {
  static const LayoutDocument layout = readLayout(readWholeFile(kLayouts / "level22.xml").value_or(""));
  return layout;
}

// The cast is unchecked: hand this callback only to dealers whose boards hold PlainBoardTile
// tiles.
void faceSetter(BoardTile& tile, const std::string& name, int frame, FaceSource) {
  static_cast<PlainBoardTile&>(tile).setFaceValue(name, frame);
}

void BM_DealTurtle(benchmark::State& state) {
  const LayoutDocument& layout = turtle();
  if (!layout.ok() || layout.tileCount() != 144) {
    state.SkipWithError("level22.xml is not the 144-tile turtle");
    return;
  }
  std::uint32_t seed = 1;
  long long failed = 0;
  for (auto _ : state) {
    // Each iteration needs a fresh, undealt board; building it is kept off the clock. Seeds run 1,
    // 2, 3 and so on, so the time is an average over different deals.
    state.PauseTiming();
    PlainBoard board = buildPlainBoard(layout);
    BoardDealer dealer(board.grid, checkerTileNames(), seededBoardRandom(seed++), faceSetter);
    dealer.mIsInitialShuffle = true;
    dealer.addUnmatchedTilesToShuffleArray();
    dealer.addShuffleArrayToUnmatchedTilesArray();
    state.ResumeTiming();
    benchmark::DoNotOptimize(runDealToEnd(dealer));
    failed += dealer.mNumberOfFailedReshuffleAttempts;
  }
  // An average: 30 failed attempts over 120 deals show as 0.25.
  state.counters["failedAttemptsPerDeal"] =
      benchmark::Counter(static_cast<double>(failed) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DealTurtle)->Unit(benchmark::kMicrosecond);

// Deals one board with a fixed seed before the loop, so only the query is timed, on the same full
// board in each run.
void BM_AnyMoreMoveFullTurtle(benchmark::State& state) {
  PlainBoard board = buildPlainBoard(turtle());
  BoardDealer dealer(board.grid, checkerTileNames(), seededBoardRandom(1), faceSetter);
  dealer.mIsInitialShuffle = true;
  dealer.addUnmatchedTilesToShuffleArray();
  dealer.addShuffleArrayToUnmatchedTilesArray();
  if (!runDealToEnd(dealer)) {
    state.SkipWithError("the turtle did not deal");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(board.grid.isThereAnyMoreMove());
}
BENCHMARK(BM_AnyMoreMoveFullTurtle)->Unit(benchmark::kMicrosecond);

// Lists and layouts are loaded before the loop, leaving only the checking on the clock. One
// iteration covers the whole level list, so its time grows as levels are added.
void BM_CheckShippedLevels(benchmark::State& state) {
  LevelList list = readLevelList(readWholeFile(kLayouts / "levels.txt").value_or(""));
  std::vector<LayoutDocument> layouts;
  for (const LevelListEntry& entry : list.levels)
    layouts.push_back(readLayout(readWholeFile(kLayouts / entry.layoutFile).value_or("")));
  for (auto _ : state) {
    int giveUps = 0;
    for (const LayoutDocument& layout : layouts) giveUps += checkLayout(layout, 200, 1).giveUps;
    benchmark::DoNotOptimize(giveUps);
  }
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
