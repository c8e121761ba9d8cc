// Benchmarks of the board screen on the 144-tile turtle in a headless game
// scene with real tiles: one whole deal driven by the screen's dealer (the
// faces set on the tile behaviours, the waits of the dealing task left out),
// the visibility pass over the full board, and isThereAnyMoreMove on it.
#include <benchmark/benchmark.h>
#include <string>

#include "engine/platform/headless.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/board/board_choice.h"
#include "game/board/board_screen_controller.h"

namespace {

constexpr int kTurtleLevel = 22;

struct TurtleScene {
  engine::ScopedPrefs prefs;
  engine::World world;
  BoardScreenController* board = nullptr;

  TurtleScene() {
    world.clock().setTargetFrameRate(100);
    engine::rng().seed(1);
    std::string error;
    if (!chooseGameSceneLevel(world, kTurtleLevel, error) || !world.loadSceneNow("GameScene")) return;
    board = world.findFirst<BoardScreenController>();
    engine::HeadlessRunner run(world);
    const bool dealt = run.runUntil(
        [this] { return board && board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, 5000);
    if (!dealt || board->mAllTileControllersArray.size() != 144) board = nullptr;
  }
};

void BM_BoardScreenDealTurtle(benchmark::State& state) {
  TurtleScene scene;
  if (!scene.board) {
    state.SkipWithError("the turtle level did not build");
    return;
  }
  BoardScreenController& board = *scene.board;
  long long failed = 0;
  for (auto _ : state) {
    board.mDealer->mIsInitialShuffle = true;
    board.mDealer->mNumberOfFailedReshuffleAttempts = 0;
    board.addUnmatchedTilesToShuffleArray();
    board.addShuffleArrayToUnmatchedTilesArray();
    benchmark::DoNotOptimize(runDealToEnd(*board.mDealer));
    failed += board.mDealer->mNumberOfFailedReshuffleAttempts;
  }
  state.counters["failedAttemptsPerDeal"] =
      benchmark::Counter(static_cast<double>(failed) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BoardScreenDealTurtle)->Unit(benchmark::kMicrosecond);

void BM_VisibilityPassFullTurtle(benchmark::State& state) {
  TurtleScene scene;
  if (!scene.board) {
    state.SkipWithError("the turtle level did not build");
    return;
  }
  for (auto _ : state) scene.board->updateVisibility();
}
BENCHMARK(BM_VisibilityPassFullTurtle)->Unit(benchmark::kMicrosecond);

void BM_AnyMoreMoveFullTurtleScene(benchmark::State& state) {
  TurtleScene scene;
  if (!scene.board) {
    state.SkipWithError("the turtle level did not build");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(scene.board->isThereAnyMoreMove());
}
BENCHMARK(BM_AnyMoreMoveFullTurtleScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
