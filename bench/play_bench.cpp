// Benchmarks of the play loop: a whole headless autoplay of the 144-tile
// turtle in the game scene, from the scene load through the deal, the cheat
// auto-play (a pair every second of game time, shuffling when stuck) to the
// win; and the board's own picking of the tile under a tap on the full board.
#include <benchmark/benchmark.h>
#include <string>

#include "engine/platform/headless.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/board/board_autoplay.h"
#include "game/board/board_choice.h"
#include "game/board/board_screen_controller.h"
#include "game/tiles/tile_controller.h"

namespace {

constexpr int kTurtleLevel = 22;

void BM_AutoplayTurtleToTheEnd(benchmark::State& state) {
  long frames = 0;
  int won = 0, runs = 0;
  for (auto _ : state) {
    engine::ScopedPrefs prefs;
    engine::World world;
    engine::rng().seed(static_cast<unsigned>(runs + 1));
    std::string error;
    if (!chooseGameSceneLevel(world, kTurtleLevel, error) || !world.loadSceneNow("GameScene")) {
      state.SkipWithError("the game scene could not be loaded");
      return;
    }
    BoardAutoplay* autoplay = nullptr;
    {
      engine::World::BuildScope scope(world);
      autoplay = world.createObject("Autoplay")->addComponent<BoardAutoplay>();
    }
    engine::HeadlessRunner run(world);
    run.runUntil([&] { return autoplay->finished(); }, 200000);
    const AutoplayReport report = autoplay->report();
    frames += report.frames;
    won += report.outcome == "won";
    ++runs;
  }
  state.counters["frames/run"] = benchmark::Counter(static_cast<double>(frames) / runs);
  state.counters["won"] = benchmark::Counter(static_cast<double>(won) / runs);
}
BENCHMARK(BM_AutoplayTurtleToTheEnd)->Unit(benchmark::kMillisecond);

void BM_PickTileOnTheFullTurtle(benchmark::State& state) {
  engine::ScopedPrefs prefs;
  engine::World world;
  engine::rng().seed(1);
  std::string error;
  if (!chooseGameSceneLevel(world, kTurtleLevel, error) || !world.loadSceneNow("GameScene")) {
    state.SkipWithError("the game scene could not be loaded");
    return;
  }
  auto* board = world.findFirst<BoardScreenController>();
  engine::HeadlessRunner run(world);
  run.runUntil([&] { return board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, 5000);
  const engine::Vec3 at = board->mAllTileControllersArray.at(70)->object().position();
  for (auto _ : state) benchmark::DoNotOptimize(board->pickTileAt(at.x + 0.01f, at.y - 0.01f));
}
BENCHMARK(BM_PickTileOnTheFullTurtle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
