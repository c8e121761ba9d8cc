// Per-frame cost of the engine core for a scene the size of a busy board:
// 2,000 objects, 1,000 behaviours with a per-frame hook, 200 running tweens,
// 100 frame tasks, 100 pending delayed calls.
#include <benchmark/benchmark.h>

#include "engine/behaviour.h"
#include "engine/platform/headless.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace {

// A Spinner puts three kinds of per-frame work on its object: a turn in each update, an endless
// scale task and a delayed call that renews itself. The benchmark builds a world of these, starts
// tasks, calls and tweens on the first 200, then times single headless frames. Names tie it
// together, since startTask and callLater are given strings that the operations table maps to
// methods.
struct Spinner : engine::Behaviour {
  float angle = 0;
  void update() override {
    angle += engine::time().deltaTime() * 90;
    object().setLocalEulerAngles({0, 0, angle});
  }
  // Each call queues the next half a second ahead, so one direct call keeps one delayed call
  // pending for the whole run.
  void tick() { callLater("tick", 0.5f); }
  engine::Task pulse() {
    for (;;) {
      object().setLocalScale({1.01f, 1.01f, 1});
      co_await engine::wait(0.05f);
      object().setLocalScale({1, 1, 1});
      co_await engine::nextFrame();
    }
  }
  const engine::OperationTable& operations() const override {
    static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                    .op("tick", &Spinner::tick)
                                                    .task("pulse", &Spinner::pulse);
    return table;
  }
};

void BM_EngineFrame(benchmark::State& state) {
  engine::World world;
  world.clock().setTargetFrameRate(60);
  {
    engine::World::BuildScope scope(world);
    for (int i = 0; i < 1000; ++i) {
      auto* parent = world.createObject("Tile" + std::to_string(i));
      world.createObject("Face", parent);
      parent->addComponent<Spinner>();
    }
  }
  auto spinners = world.findAll<Spinner>();
  for (int i = 0; i < 100; ++i) {
    spinners[i]->startTask("pulse");
    spinners[i + 100]->tick();
  }
  for (int i = 0; i < 200; ++i) {
    engine::SceneObject* face = spinners[i]->object().child(0);
    // The tween lasts 2 seconds, 120 frames at 60 per second; looping keeps it running beyond
    // that.
    engine::tween::moveLocalTo(*face, {0.5f, 0.5f, 0},
                               engine::TweenOptions{.duration = 2, .loop = engine::Loop::PingPong});
  }
  engine::HeadlessRunner runner(world);
  for (auto _ : state) runner.frame();
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
