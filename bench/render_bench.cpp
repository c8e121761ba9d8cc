// Frame cost of drawing a busy board: 1,000 tile-sized sprites with tint and
// alpha, 10 text labels and 2 running particle effects at 1400 x 1000.
//   BM_EngineDrawCpu      building and sorting the draw lists (no device work)
//   BM_StillFrameCheck    a window frame on which nothing moved: the picture is
//                         built and found unchanged, nothing is drawn (the cost
//                         of every idle tick)
//   BM_HeadlessSoftware   the whole frame onto the headless software surface
//   BM_WindowDefault      the whole frame in a window, default renderer (GL on
//                         llvmpipe under Xvfb), vsync off
//   BM_WindowSoftware     the same drawn in software and copied to the window
// Each reports median_ms and p99_ms over its frames. The window cases need a
// display:  xvfb-run -s "-screen 0 1600x1200x24" build/default/bench/render_bench
#include <SDL.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/render/draw_world.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr int kWidth = 1400, kHeight = 1000, kFrames = 1200;

// A device that does nothing: what remains is the engine's own work.
class NullDevice : public RenderDevice {
 public:
  int width() const override { return kWidth; }
  int height() const override { return kHeight; }
  void clear(Color, const Rect*) override {}
  void draw(const DrawList& list, const Rect&) override { benchmark::DoNotOptimize(list.size()); }
  Image readPixels() override { return {}; }
  void present() override {}
  std::string describe() const override { return "null"; }
};

TextureRef tileTexture() {
  // A rounded, shaded tile picture the size the board uses.
  Image img(64, 80);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = img.at(x, y);
      bool edge = x < 3 || y < 3 || x >= img.width - 3 || y >= img.height - 3;
      p[0] = edge ? 120 : 235;
      p[1] = edge ? 110 : 228;
      p[2] = edge ? 90 : 210;
      p[3] = 255;
    }
  auto t = textureFromImage(std::move(img), "bench-tile");
  if (SDL_getenv("BENCH_NEAREST")) t->setFilter(TextureFilter::Nearest);
  return t;
}

std::unique_ptr<World> buildBoard() {
  auto world = std::make_unique<World>();
  world->screen().setSize(kWidth, kHeight);
  world->clock().setTargetFrameRate(60);
  World::BuildScope scope(*world);
  SceneObject* camObj = world->createObject("Main Camera");
  camObj->setTag("MainCamera");
  camObj->setLocalPosition({0, 0, -10});
  auto* cam = camObj->addComponent<Camera>();
  cam->orthographicSize = 5;
  auto tex = tileTexture();
  SceneObject* container = world->createObject("TilesContainer");
  // 1,000 tiles in five layers of 10 x 20, each layer up and left by an offset.
  for (int i = 0; i < 1000; ++i) {
    int layer = i / 200, row = (i % 200) / 20, col = i % 20;
    SceneObject* t = container->world().createObject("Tile", container);
    t->setLocalPosition({-6.2f + col * 0.64f - layer * 0.06f, -3.6f + row * 0.8f + layer * 0.06f, -layer * 0.5f});
    auto* r = t->addComponent<SpriteRenderer>();
    r->sprite = Sprite::whole(tex, 100);
    r->color = {1.0f, 0.95f - 0.05f * (i % 3), 0.9f, 0.9f};
    r->sortingOrder = i * 15;
  }
  for (int i = 0; i < 10; ++i) {
    SceneObject* o = world->createObject("Label");
    o->setLocalPosition({-5.5f + i * 1.2f, 4.4f, 0});
    auto* l = o->addComponent<TextLabel>();
    l->text = "00:0" + std::to_string(i);
    l->fontSize = 24;
    l->characterSize = 0.15f;
    l->sortingOrder = 20000;
  }
  for (int i = 0; i < 2; ++i) {
    SceneObject* o = world->createObject("Sparkle");
    o->setLocalPosition({i ? 3.0f : -3.0f, 0, -3});
    auto* fx = o->addComponent<ParticleEffect>();
    fx->settings().rateOverTime = 60;
    fx->settings().startLifetime = {1.0f, 2.0f};
    fx->settings().startSpeed = {1.0f, 2.0f};
    fx->settings().startSize = {0.1f, 0.3f};
    fx->settings().colorAtDeath = {1, 1, 1, 0};
    fx->sortingOrder = 20001;
  }
  return world;
}

void report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1)];
  state.counters["frames"] = static_cast<double>(ms.size());
}

// Steps the world (advancing particles and the rest) outside the timing, then
// times what `draw` does.
template <class Draw>
void runFrames(benchmark::State& state, World& world, Draw&& draw) {
  std::vector<double> ms;
  ms.reserve(kFrames);
  // Warm up: text rasters, texture uploads, particles in their steady state.
  for (int i = 0; i < 120; ++i) {
    world.input().beginFrame();
    world.step(1.0f / 60);
    draw();
  }
  for (auto _ : state) {
    world.input().beginFrame();
    world.step(1.0f / 60);
    auto t0 = std::chrono::steady_clock::now();
    draw();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
  }
  report(state, ms);
}

void BM_EngineDrawCpu(benchmark::State& state) {
  auto world = buildBoard();
  NullDevice device;
  int quads = 0;
  runFrames(state, *world, [&] { quads = drawWorld(*world, device).quads; });
  state.counters["quads"] = quads;
}
BENCHMARK(BM_EngineDrawCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StillFrameCheck(benchmark::State& state) {
  auto world = buildBoard();
  // Nothing moves: the particle effects stay out of this one.
  for (ParticleEffect* fx : world->findAll<ParticleEffect>()) fx->object().setActive(false);
  NullDevice device;
  FramePresenter presenter;
  int drawn = 0;
  runFrames(state, *world, [&] { drawn += presenter.present(*world, device) ? 1 : 0; });
  state.counters["drawn"] = drawn;
}
BENCHMARK(BM_StillFrameCheck)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessSoftware(benchmark::State& state) {
  auto world = buildBoard();
  auto device = SdlRenderDevice::headless(kWidth, kHeight);
  runFrames(state, *world, [&] {
    drawWorld(*world, *device);
    device->present();
  });
}
BENCHMARK(BM_HeadlessSoftware)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void windowed(benchmark::State& state, bool software) {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver && std::string(driver) == "dummy") || (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))) {
    state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) {}
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    for (auto _ : state) {}
    return;
  }
  SDL_Window* window = SDL_CreateWindow("render bench", 0, 0, kWidth, kHeight, 0);
  std::string why;
  auto device =
      window ? SdlRenderDevice::forWindow(
                   window, software ? SdlRenderDevice::Kind::Software : SdlRenderDevice::Kind::Accelerated, false, &why)
             : nullptr;
  if (!device) {
    state.SkipWithError(window ? why.c_str() : SDL_GetError());
    for (auto _ : state) {}
    if (window) SDL_DestroyWindow(window);
    return;
  }
  state.SetLabel(device->describe());
  auto world = buildBoard();
  runFrames(state, *world, [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    drawWorld(*world, *device);
    device->present();
  });
  device.reset();
  SDL_DestroyWindow(window);
}

void BM_WindowDefault(benchmark::State& state) { windowed(state, false); }
void BM_WindowSoftware(benchmark::State& state) { windowed(state, true); }
BENCHMARK(BM_WindowDefault)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSoftware)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
