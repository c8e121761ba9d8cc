// What the level select costs: drawing one board's miniature (the largest
// shipped layout), loading the whole scene with the boards already read and
// drawn (a second visit), and one frame of it drawn on the software device.
#include <benchmark/benchmark.h>
#include <filesystem>

#include "engine/camera.h"
#include "engine/platform/headless.h"
#include "engine/render/draw_world.h"
#include "engine/world.h"
#include "game/board/level_list.h"
#include "game/tiles/board_thumbnail.h"
#include "game/tiles/layout_document.h"
#include "game/tiles/tile_templates.h"
#include "game/util/file_text.h"

namespace {

LayoutDocument largestShippedLayout() {
  const std::filesystem::path folder = tile_art::assetPath("layouts");
  LayoutDocument largest;
  for (const auto& entry : readLevelList(readWholeFile(folder / "levels.txt").value_or("")).levels) {
    LayoutDocument layout = readLayout(readWholeFile(folder / entry.layoutFile).value_or(""));
    if (layout.tileCount() > largest.tileCount()) largest = std::move(layout);
  }
  return largest;
}

void BM_DrawMiniature(benchmark::State& state) {
  const LayoutDocument layout = largestShippedLayout();
  for (auto _ : state) benchmark::DoNotOptimize(board_thumbnail::drawMiniature(layout).rgba.data());
  state.SetLabel(std::to_string(layout.tileCount()) + " tiles");
}
BENCHMARK(BM_DrawMiniature)->Unit(benchmark::kMillisecond);

void BM_LoadLevelSelectScene(benchmark::State& state) {
  engine::World world;
  world.screen().setSize(1400, 1000);
  world.loadSceneNow("LevelSelectScene");  // the first visit reads and draws the boards
  for (auto _ : state) benchmark::DoNotOptimize(world.loadSceneNow("LevelSelectScene"));
}
BENCHMARK(BM_LoadLevelSelectScene)->Unit(benchmark::kMillisecond);

void BM_DrawLevelSelectFrame(benchmark::State& state) {
  engine::World world;
  world.screen().setSize(1400, 1000);
  world.loadSceneNow("LevelSelectScene");
  engine::HeadlessRunner run(world);
  run.frames(30);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::renderCameraImage(world, *engine::Camera::main(), {0, 0, 0, 1}).width);
}
BENCHMARK(BM_DrawLevelSelectFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
