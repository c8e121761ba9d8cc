// Benchmarks of the board's history on the 144-tile turtle in the game
// scene, 30 pairs into a game: undo of one pair, redo of it, and writing the
// board in progress (serialising and the atomic replacement of the file in a
// data folder). Undo and redo each save the board too; the ":memory" runs
// keep it in a memory-only store, the ":folder" runs write the real file.
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

#include "engine/platform/headless.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/board/board_choice.h"
#include "game/board/board_screen_controller.h"
#include "game/board/saved_board.h"

namespace {

constexpr int kTurtleLevel = 22;
constexpr int kPairsTaken = 30;

std::filesystem::path benchFolder() {
  auto dir = std::filesystem::temp_directory_path() / ("mahjong-history-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// The turtle dealt (deal 1) and played 30 pairs in; null when the scene failed.
BoardScreenController* turtleInPlay(engine::World& world, engine::HeadlessRunner& run) {
  std::string error;
  BoardScreenController::requestedDealNumber = 1;
  if (!chooseGameSceneLevel(world, kTurtleLevel, error) || !world.loadSceneNow("GameScene")) return nullptr;
  auto* board = world.findFirst<BoardScreenController>();
  run.runUntil([&] { return board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, 20000);
  for (int k = 0; k < kPairsTaken && board->isThereAnyMoreMove(); ++k) {
    board->onCheatMoveButtonClicked();
    board->cancelCall("onCheatMoveButtonClicked");
    run.advance(0.3f);
  }
  return board;
}

template <class Body>
void onTurtle(benchmark::State& state, Body body) {
  const bool folder = state.range(0) != 0;
  const std::filesystem::path dir = folder ? benchFolder() : std::filesystem::path();
  engine::ScopedPrefs prefs(dir);
  engine::World world;
  engine::rng().seed(1);
  engine::HeadlessRunner run(world);
  BoardScreenController* board = turtleInPlay(world, run);
  if (!board || !board->CanUndo()) {
    state.SkipWithError("the turtle could not be dealt and played");
    return;
  }
  body(state, *board);
  state.SetLabel(folder ? "folder" : "memory");
  if (folder) std::filesystem::remove_all(dir);
}

void BM_UndoOnePairOnTheTurtle(benchmark::State& state) {
  onTurtle(state, [](benchmark::State& s, BoardScreenController& board) {
    for (auto _ : s) {
      board.Undo();
      s.PauseTiming();
      board.Redo();
      s.ResumeTiming();
    }
  });
}
BENCHMARK(BM_UndoOnePairOnTheTurtle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RedoOnePairOnTheTurtle(benchmark::State& state) {
  onTurtle(state, [](benchmark::State& s, BoardScreenController& board) {
    for (auto _ : s) {
      s.PauseTiming();
      board.Undo();
      s.ResumeTiming();
      board.Redo();
    }
  });
}
BENCHMARK(BM_RedoOnePairOnTheTurtle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SaveTheTurtleInProgress(benchmark::State& state) {
  onTurtle(state, [](benchmark::State& s, BoardScreenController& board) {
    std::size_t bytes = 0;
    for (auto _ : s) {
      const SavedBoard saved = board.boardInProgress();
      saved_board::write(saved);
      bytes = savedBoardToJson(saved).size();
    }
    s.counters["bytes"] = static_cast<double>(bytes);
  });
}
BENCHMARK(BM_SaveTheTurtleInProgress)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
