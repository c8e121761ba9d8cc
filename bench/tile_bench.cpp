// What a board of 144 tiles costs the tiles: making them from a template
// (as the board's construction does, faces and drawing orders included), one
// frame with every tile darkened and tweening, and building the draw lists
// of the whole board (the engine's CPU part of drawing, no pixels).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/platform/headless.h"
#include "engine/render/draw_world.h"
#include "engine/world.h"
#include "game/tiles/tile_controller.h"
#include "game/tiles/tile_sprites_set.h"
#include "game/tiles/tile_templates.h"

namespace {

// Times three costs of a board of 144 tiles, each measured once per tile style. makeBoard fills a
// World the same way for all three benchmarks, so their numbers describe the same board. The
// benchmark argument is an index into kStyles, and the chosen name becomes the label of the
// result. The first benchmark times the building itself, while the other two build the board and
// run warm-up frames before their timed loops start.
constexpr int kTiles = 144;
const char* const kStyles[] = {"ivory", "flat"};

// Stamps all tiles from one template, so the template is built once per board and not per tile.
// The returned pointers are plain references to components of objects made through the world, so
// they must not be used after that world is gone.
std::vector<TileController*> makeBoard(engine::World& world, const std::string& style) {
  engine::Template tpl = tile_art::tileTemplate(style);
  TileSpritesSet* art = tile_art::tileArtSet(world, "classic");
  std::vector<TileController*> tiles;
  tiles.reserve(kTiles);
  for (int i = 0; i < kTiles; ++i) {
    auto* tile = world.instantiate(tpl)->getComponent<TileController>();
    // Lays out 18 columns by 8 rows, using integer division for the row. Tile 20 is column 2, row
    // 1: x = 2 * 15.2 - 130 = -99.6, y = -19.2 + 70 = 50.8, z = -2.
    tile->setPosition(static_cast<float>(i % 18) * 15.2f - 130, static_cast<float>(i / 18) * -19.2f + 70, -0.1f * i);
    // Steps of 15 give each tile its own span of drawing orders: tile 3 starts at 45, tile 4 at
    // 60.
    tile->setSpriteSortingIndex(static_cast<float>(15 * i));
    tile->SetImageOffset(art->paddingPixels);
    tile->setFaceValue("dot1", i % 42, false, false, art->spriteAt(i % 42));
    tiles.push_back(tile);
  }
  return tiles;
}

void addCamera(engine::World& world) {
  auto* cam = world.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 0, -100});
  cam->addComponent<engine::Camera>()->orthographicSize = 100;
}

void BM_MakeBoardOfTiles(benchmark::State& state) {
  const std::string style = kStyles[state.range(0)];
  for (auto _ : state) {
    // The world lives inside the loop, so its construction and teardown are part of the measured
    // time.
    engine::World world;
    benchmark::DoNotOptimize(makeBoard(world, style).size());
  }
  state.SetLabel(style);
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_MakeBoardOfTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FrameWithEveryTileDarkening(benchmark::State& state) {
  const std::string style = kStyles[state.range(0)];
  engine::World world;
  addCamera(world);
  std::vector<TileController*> tiles = makeBoard(world, style);
  engine::HeadlessRunner run(world);
  run.frames(1);
  bool dark = false;
  for (auto _ : state) {
    // Switching the tiles is kept off the clock; only the frame that follows is timed. Flipping
    // the direction every round gives each timed frame a fresh change to work on.
    state.PauseTiming();
    dark = !dark;
    for (auto* t : tiles) dark ? t->darken() : t->undarken();
    state.ResumeTiming();
    run.frame();
  }
  state.SetLabel(style);
}
BENCHMARK(BM_FrameWithEveryTileDarkening)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawListsOfABoard(benchmark::State& state) {
  const std::string style = kStyles[state.range(0)];
  engine::World world;
  world.screen().setSize(1400, 1000);
  addCamera(world);
  makeBoard(world, style);
  engine::HeadlessRunner run(world);
  run.frames(2);
  auto device = engine::SdlRenderDevice::headless(1400, 1000);
  double seconds = 0;
  int quads = 0;
  for (auto _ : state) {
    engine::DrawWorldStats stats = engine::drawWorld(world, *device);
    seconds += stats.buildSeconds;
    quads = stats.quads;
  }
  state.counters["quads"] = quads;
  // The loop's own time covers the whole drawWorld call; this counter averages only the reported
  // build part. 0.5 s summed over 1000 iterations gives 500 microseconds.
  state.counters["build_us"] = benchmark::Counter(seconds * 1e6 / static_cast<double>(state.iterations()));
  state.SetLabel(style);
}
BENCHMARK(BM_DrawListsOfABoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
