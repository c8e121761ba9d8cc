// Preference store and progress store costs: a full atomic save (write,
// fsync, rename) and a load at realistic and large key counts, and the
// 501-key scan that finds the last unlocked level.
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <filesystem>

#include "engine/prefs.h"
#include "game/progression/level_manager.h"

namespace {

// Both file benchmarks fill a store in a folder named after the process id, so that concurrent
// runs stay apart, and remove the folder when done. The level scan works on a scoped store
// instead. All three take their keys from one filler, which makes their contents comparable.
std::filesystem::path benchFolder() {
  auto dir = std::filesystem::temp_directory_path() / ("mahjong-bench-prefs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Value types rotate with the index: 200 keys give 67 ints, 67 floats and 66 strings. Key 0 is the
// level0isUnlocked that the load benchmark looks up.
void fill(engine::Preferences& p, int keys) {
  for (int i = 0; i < keys; ++i) {
    switch (i % 3) {
      case 0: p.setInt("level" + std::to_string(i) + "isUnlocked", i); break;
      case 1: p.setFloat("volume" + std::to_string(i), 0.5f); break;
      default: p.setString("flag" + std::to_string(i), "true"); break;
    }
  }
}

void BM_SaveAtomically(benchmark::State& state) {
  auto dir = benchFolder();
  engine::Preferences p(dir);
  fill(p, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.save());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAtomically)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
  auto dir = benchFolder();
  {
    engine::Preferences p(dir);
    fill(p, static_cast<int>(state.range(0)));
    p.save();
  }
  for (auto _ : state) {
    // A new store is built on each pass, so reading the saved file is part of the timing.
    engine::Preferences p(dir);
    benchmark::DoNotOptimize(p.hasKey("level0isUnlocked"));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Load)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_LastUnlockedLevelScan(benchmark::State& state) {
  engine::ScopedPrefs scoped;
  fill(scoped.store(), 200);
  for (auto _ : state) benchmark::DoNotOptimize(LevelManager::GetLastUnlockedLevelNumber());
}
BENCHMARK(BM_LastUnlockedLevelScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
