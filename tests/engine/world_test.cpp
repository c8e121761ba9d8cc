// The World's lifecycle order, named operations, delayed calls, frame tasks,
// destruction and scene loads, on the headless clock.
#include "engine/world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "support/test_world.h"

using engine::Task;
using engine::Value;
using testing_support::TestWorld;

namespace {

// Shared by the recorders of this file and kept between tests, so each test that reads it has to
// start from a cleared log.
std::vector<std::string> gLog;

// Writes each lifecycle hook to gLog as "id:event", so that a test can check order and count in
// one comparison.
class Recorder : public engine::Behaviour {
 public:
  std::string id = "r";
  int value = 0;
  // The value is part of the entry because it shows whether the builder's settings were in place
  // before this hook ran.
  void onCreate() override { gLog.push_back(id + ":create(" + std::to_string(value) + ")"); }
  void onEnable() override { gLog.push_back(id + ":enable"); }
  void onFirstFrame() override { gLog.push_back(id + ":first"); }
  void update() override {
    if (logUpdates) gLog.push_back(id + ":update");
  }
  void lateUpdate() override {
    if (logUpdates) gLog.push_back(id + ":late");
  }
  void onDisable() override { gLog.push_back(id + ":disable"); }
  void onDestroy() override { gLog.push_back(id + ":destroy"); }
  // Turned off by tests that count entries, since two lines per frame would drown the rest.
  bool logUpdates = true;

  void ping() { gLog.push_back(id + ":ping"); }
  void echo(const Value& v) { gLog.push_back(id + ":echo " + v.asString("?")); }
  // Logs a tick and then waits 0.1 s, without an end of its own. It runs on past a stopTask on
  // itself until it reaches the co_await.
  Task ticker() {
    for (int i = 0;; ++i) {
      gLog.push_back(id + ":tick" + std::to_string(i));
      if (i == stopAt) stopTask("ticker");  // ends at the wait below
      if (i == restartAt) {
        // Cleared before the restart: the fresh copy reads the same field and would otherwise
        // restart itself again at the same tick, without end.
        restartAt = -1;
        // Stopping comes first because both calls go by name; the other way round, the stop would
        // concern the copy just started.
        stopTask("ticker");
        startTask("ticker");
      }
      co_await engine::wait(0.1f);
    }
  }
  // -1 switches either one off, since the tick count starts at 0.
  int stopAt = -1, restartAt = -1;

  const engine::OperationTable& operations() const override {
    static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                    .op("ping", &Recorder::ping)
                                                    .op("echo", &Recorder::echo)
                                                    .task("ticker", &Recorder::ticker);
    return table;
  }
};

class Derived : public Recorder {
 public:
  void pong() { gLog.push_back(id + ":pong"); }
  const engine::OperationTable& operations() const override {
    // Extends the table of Recorder and not that of Behaviour, which is what keeps "ping" and
    // "echo" callable by name on a Derived.
    static const engine::OperationTable table =
        engine::OperationTable::extending(Recorder::operations()).op("pong", &Derived::pong);
    return table;
  }
};

struct WorldTest : ::testing::Test {
  // The log outlives each test, so entries of the previous one have to go first.
  void SetUp() override { gLog.clear(); }
  TestWorld tw;
};

}  // namespace

TEST_F(WorldTest, HooksRunInOrderAfterTheBuilderSetValues) {
  tw.build([](engine::World& w) {
    auto* r = w.createObject("A")->addComponent<Recorder>();
    r->value = 7;  // set by the "scene" before onCreate
  });
  // Building runs only create and enable; the first-frame hook waits for a frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:create(7)", "r:enable"}));
  tw.frames(1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:create(7)", "r:enable", "r:first", "r:update", "r:late"}));
  tw.frames(1);
  // The second frame adds an update and a late update but no second first-frame hook: 5 + 2 = 7.
  EXPECT_EQ(gLog.size(), 7u);
}

TEST_F(WorldTest, FirstFrameWaitsUntilEnabledAndActive) {
  Recorder* r = nullptr;
  engine::SceneObject* o = nullptr;
  tw.build([&](engine::World& w) {
    o = w.createObject("A");
    r = o->addComponent<Recorder>();
    r->logUpdates = false;
    // Disabled while the scene is being built: create still runs, because the object is active,
    // but enable and first frame are held back.
    r->setEnabled(false);
  });
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:create(0)"}));
  tw.frames(2);
  EXPECT_EQ(gLog.size(), 1u);
  r->setEnabled(true);
  // The frame is needed for "first" alone.
  tw.frames(1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:create(0)", "r:enable", "r:first"}));

  // An object created inactive is not even created until it is activated.
  gLog.clear();
  engine::SceneObject* hidden = nullptr;
  tw.build([&](engine::World& w) {
    hidden = w.createObject("Hidden");
    auto* h = hidden->addComponent<Recorder>();
    h->id = "h";
    h->logUpdates = false;
    // Deactivated inside the builder, before any hook has had a chance to run.
    hidden->setActive(false);
  });
  tw.frames(1);
  EXPECT_TRUE(gLog.empty());
  hidden->setActive(true);
  // Activation runs both hooks at once, inside setActive, with no frame in between.
  EXPECT_EQ(gLog, (std::vector<std::string>{"h:create(0)", "h:enable"}));
  hidden->setActive(false);
  EXPECT_EQ(gLog.back(), "h:disable");
}

TEST_F(WorldTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
  Recorder* r = nullptr;
  engine::SceneObject* parent = nullptr;
  tw.build([&](engine::World& w) {
    parent = w.createObject("P");
    auto* child = w.createObject("C", parent);
    r = child->addComponent<Recorder>();
    r->logUpdates = false;
  });
  // Weak handles, because the raw pointers would dangle once the objects are gone and could not be
  // tested.
  engine::Weak<engine::SceneObject> parentHandle(parent);
  engine::Weak<Recorder> rh(r);
  tw.frames(1);
  parent->destroy();
  EXPECT_TRUE(parentHandle);  // still there during the frame
  // Lookups by name skip an object as soon as it is marked for destruction, even though its memory
  // is still there.
  EXPECT_EQ(tw.world().find("P"), nullptr);
  tw.frames(1);
  EXPECT_FALSE(parentHandle);
  // The recorder sits on the child, so destroying the parent takes the whole subtree with it.
  EXPECT_FALSE(rh);
  EXPECT_EQ(gLog.back(), "r:destroy");
  // Disable comes before destroy, so a behaviour can undo in onDisable what it set up in onEnable.
  EXPECT_EQ(gLog[gLog.size() - 2], "r:disable");
}

TEST_F(WorldTest, NamedOperationsWithAndWithoutReceivers) {
  Derived* d = nullptr;
  tw.build([&](engine::World& w) {
    d = w.createObject("D")->addComponent<Derived>();
    d->id = "d";
    d->logUpdates = false;
    w.createObject("Empty");
  });
  // Drops the create and enable entries so that the comparison below holds only the named calls.
  gLog.clear();
  EXPECT_TRUE(d->invoke("pong"));
  EXPECT_TRUE(d->invoke("ping"));  // inherited
  // A name missing from the table is reported by the return value and runs nothing.
  EXPECT_FALSE(d->invoke("missing"));
  tw.world().broadcast("echo", Value("hi"));
  tw.world().find("Empty")->send("ping");  // nobody there: nothing happens
  EXPECT_EQ(gLog, (std::vector<std::string>{"d:pong", "d:ping", "d:echo hi"}));
}

TEST_F(WorldTest, DelayedCallsRunInGameTimeAndFreezeAtTimeScaleZero) {
  Recorder* r = nullptr;
  tw.build([&](engine::World& w) {
    r = w.createObject("A")->addComponent<Recorder>();
    r->logUpdates = false;
  });
  tw.frames(1);
  gLog.clear();
  // 0.25 s is 25 frames of game time: nothing after 24, the call on the next one.
  r->callLater("ping", 0.25f);
  EXPECT_TRUE(r->isCallPending("ping"));
  tw.frames(24);
  EXPECT_TRUE(gLog.empty());
  tw.frames(1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:ping"}));

  r->callLater("ping", 0.1f);
  tw.clock().setTimeScale(0);
  // Half a second of frames is five times the delay, so a call counted in real time would have
  // run.
  tw.frames(50);
  EXPECT_EQ(gLog.size(), 1u);
  tw.clock().setTimeScale(1);
  // The full 0.1 s is still due, because none of it was used up during the freeze.
  tw.frames(10);
  EXPECT_EQ(gLog.size(), 2u);

  r->callLater("ping", 0.1f);
  r->cancelCall("ping");
  EXPECT_FALSE(r->isCallPending("ping"));
  // Twice the delay, enough to show that the cancelled call is not merely late.
  tw.frames(20);
  EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(WorldTest, TasksWaitStopThemselvesAndRestartFresh) {
  Recorder* r = nullptr;
  tw.build([&](engine::World& w) {
    r = w.createObject("A")->addComponent<Recorder>();
    r->logUpdates = false;
  });
  tw.frames(1);
  gLog.clear();
  r->stopAt = 2;
  ASSERT_TRUE(r->startTask("ticker"));
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:tick0"}));  // ran at once up to its wait
  // The wait of 0.1 s is ten frames: silent for nine, the next tick on the tenth.
  tw.frames(9);
  EXPECT_EQ(gLog.size(), 1u);
  tw.frames(1);
  EXPECT_EQ(gLog.back(), "r:tick1");
  tw.frames(10);
  EXPECT_EQ(gLog.back(), "r:tick2");
  // The task stopped itself in the step that logged tick 2, so it already counts as ended although
  // its loop has no exit.
  EXPECT_FALSE(r->isTaskRunning("ticker"));
  tw.frames(30);
  EXPECT_EQ(gLog.size(), 3u);

  // A task that restarts itself: the old copy ends, a fresh one counts from 0.
  gLog.clear();
  r->stopAt = -1;
  r->restartAt = 1;
  r->startTask("ticker");
  // On the tenth frame the old copy logs tick 1 and restarts the task. The fresh copy runs at once
  // up to its first wait, so its tick 0 lands in the same frame.
  tw.frames(10);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:tick0", "r:tick1", "r:tick0"}));
  tw.frames(10);
  // Only one entry is expected per wait from here on; the old copy ended at its co_await and does
  // not tick alongside.
  EXPECT_EQ(gLog.back(), "r:tick1");
  EXPECT_TRUE(r->isTaskRunning("ticker"));

  // Game-time waits freeze at time scale 0; destroying the owner ends the task.
  tw.clock().setTimeScale(0);
  // Taken after the pause has begun, to serve both for the freeze and for the destruction below.
  size_t before = gLog.size();
  tw.frames(30);
  EXPECT_EQ(gLog.size(), before);
  r->object().destroy();
  tw.clock().setTimeScale(1);
  tw.frames(30);
  EXPECT_EQ(gLog.size(), before + 2);  // its disable and destroy hooks, no more ticks
}

TEST_F(WorldTest, RealtimeWaitsAndPredicatesIgnoreTheTimeScale) {
  Recorder* r = nullptr;
  tw.build([&](engine::World& w) {
    r = w.createObject("A")->addComponent<Recorder>();
    r->logUpdates = false;
  });
  bool flag = false;
  int stage = 0;
  // Takes its state as parameters and not as captures. A coroutine keeps its parameters in its own
  // frame, while captures belong to the lambda object; the two variables referred to must still
  // outlive the task.
  auto body = [](int& reached, bool& go) -> Task {
    co_await engine::waitRealtime(0.05f);
    reached = 1;
    co_await engine::until([&] { return go; });
    reached = 2;
    co_await engine::nextFrame();
    reached = 3;
  };
  tw.clock().setTimeScale(0);
  // Starts a ready-made task under a free name, with no entry in the operation table.
  r->startTask("body", body(stage, flag));
  // Five frames make up the 0.05 s of real time, although game time stands still.
  tw.frames(5);
  EXPECT_EQ(stage, 1);
  // The predicate is still false, so further frames leave the task at stage 1.
  tw.frames(5);
  EXPECT_EQ(stage, 1);
  flag = true;
  // The predicate is checked on the next frame, and nextFrame then holds the task back by exactly
  // one more.
  tw.frames(1);
  EXPECT_EQ(stage, 2);
  tw.frames(1);
  EXPECT_EQ(stage, 3);
}

namespace {
struct Singleton : engine::Behaviour {
  static inline Singleton* instance = nullptr;
  void onCreate() override {
    // A later copy gives itself up and returns before it can claim the instance or be kept across
    // loads.
    if (instance && instance != this) {
      object().destroy();
      return;
    }
    instance = this;
    world().keepAcrossLoads(&object());
  }
  void onDestroy() override {
    // The check matters when a surplus copy is destroyed: it must not clear the pointer to the
    // survivor.
    if (instance == this) instance = nullptr;
  }
};
// Registered during static initialisation, before main, so both names are known when a test loads
// them. Both scenes contain a Keeper, while "Plain" and "OnlyInB" show which one is loaded.
engine::SceneRegistration sceneA("WorldTestSceneA", [](engine::World& w) {
  w.createObject("Keeper")->addComponent<Singleton>();
  w.createObject("Plain");
});
engine::SceneRegistration sceneB("WorldTestSceneB", [](engine::World& w) {
  w.createObject("Keeper")->addComponent<Singleton>();
  w.createObject("OnlyInB");
});
}  // namespace

TEST_F(WorldTest, SceneLoadsKeepSurvivorsAndASecondSingletonDestroysItsCopy) {
  ASSERT_TRUE(tw.load("WorldTestSceneA"));
  Singleton* first = Singleton::instance;
  ASSERT_NE(first, nullptr);
  // True means accepted: the scene changes on the next frame, so the current name is still the old
  // one below.
  EXPECT_TRUE(tw.world().loadScene("WorldTestSceneB"));
  // A refused name must not cancel the load already waiting.
  EXPECT_FALSE(tw.world().loadScene("NoSuchScene"));  // reported, ignored
  EXPECT_EQ(tw.world().currentSceneName(), "WorldTestSceneA");
  tw.frames(1);
  EXPECT_EQ(tw.world().currentSceneName(), "WorldTestSceneB");
  EXPECT_EQ(tw.find("Plain"), nullptr);
  EXPECT_NE(tw.find("OnlyInB"), nullptr);
  // The second Keeper destroys itself in its onCreate, and destruction is deferred, so another
  // frame is needed before counting.
  tw.frames(1);
  EXPECT_EQ(Singleton::instance, first);
  EXPECT_EQ(tw.world().findAllNamed("Keeper").size(), 1u);

  auto load = tw.world().loadSceneAsync("WorldTestSceneA");
  ASSERT_TRUE(load);
  // Holds the finished load back: progress rests at 0.9 and isDone stays false however many frames
  // pass.
  load->allowSceneActivation = false;
  tw.frames(10);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  load->allowSceneActivation = true;
  // Permission alone changes nothing yet; the switch happens in the following frame.
  tw.frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_NE(tw.find("Plain"), nullptr);
}

TEST(WorldTemplates, InstantiateRunsTheBuilderBeforeHooksAndFindsByPath) {
  // This test has no fixture to clear the shared log for it.
  gLog.clear();
  TestWorld tw;
  engine::Template tpl{"Tile", [](engine::SceneObject& root) {
                         auto* child = root.world().createObject("Face", &root);
                         auto* r = child->addComponent<Recorder>();
                         // Set inside the builder, so the 42 in the create entry shows that the
                         // hooks waited for it to finish.
                         r->value = 42;
                         r->logUpdates = false;
                       }};
  auto* o = tw.world().instantiate(tpl);
  // The hooks have run by the time instantiate returns, without a frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:create(42)", "r:enable"}));
  // From the world the path starts at the root, named after the template; from an object it starts
  // below that object.
  EXPECT_EQ(tw.world().find("Tile/Face"), o->find("Face"));
  EXPECT_EQ(o->find("Nope"), nullptr);
}

TEST(WorldCameras, FollowCamerasComingAndGoing) {
  engine::World w;
  engine::Camera* a = w.createObject("A")->addComponent<engine::Camera>();
  EXPECT_EQ(w.cameras(), (std::vector<engine::Camera*>{a}));
  engine::SceneObject* holder = w.createObject("B");
  engine::Camera* b = holder->addComponent<engine::Camera>();
  EXPECT_EQ(w.cameras(), (std::vector<engine::Camera*>{a, b}));
  holder->setActive(false);  // inactive cameras stay listed; callers skip them
  EXPECT_EQ(w.cameras().size(), 2u);
  // The camera leaves the list at once, although its object is only removed by a later step.
  w.destroy(&a->object());
  EXPECT_EQ(w.cameras(), (std::vector<engine::Camera*>{b}));
  // Carries out the deferred destruction, so the next removal is tested on a world that has
  // settled.
  w.step(0.01f);
  // Removes the component alone, from a holder that is still inactive; the list must follow that
  // as well.
  w.destroy(b);
  EXPECT_TRUE(w.cameras().empty());
}
