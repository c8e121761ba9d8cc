// Tweens on the headless clock (100 frames per second): defaults, delays,
// time scale, loops, callbacks by name and by function, lifetime of objects
// and callback targets, stopping, punch scale and property ownership.
#include "engine/tween.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "support/test_world.h"

using engine::Color;
using engine::Ease;
using engine::Loop;
using engine::SceneObject;
using engine::TweenCallback;
using engine::TweenOptions;
using engine::Value;
using engine::Vec3;
namespace tween = engine::tween;
using testing_support::TestWorld;

namespace {

// Records the named operations a tween sends it.
class Receiver : public engine::Behaviour {
 public:
  // Named calls as text in order of arrival, so a test can compare the whole list in one check.
  std::vector<std::string> calls;
  std::vector<Value> updates;
  // A text parameter is logged as it is; otherwise the value is read as an integer, with -1 as the
  // last resort. "shown" becomes "onDone:shown" and 7 becomes "onDone:7".
  void onDone(const Value& v) { calls.push_back("onDone:" + v.asString(std::to_string(v.asInt(-1)))); }
  void onStep(const Value& v) { updates.push_back(v); }
  const engine::OperationTable& operations() const override {
    // Built on the first call and shared by the instances after that. The strings here are what
    // TweenCallback::named has to match.
    static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                    .op("onDone", &Receiver::onDone)
                                                    .op("onStep", &Receiver::onStep);
    return table;
  }
};

// A colour a tween can drive, as renderers offer it.
class Tint : public engine::Component, public engine::ColorTarget {
 public:
  Color color = Color::white();
  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
};

// The tile's pulsation: two colour legs that start each other on completion.
class Pulser : public engine::Behaviour {
 public:
  // The legs run between red (a) and blue (b); shown holds the latest colour a leg delivered.
  Color a{1, 0, 0, 1}, b{0, 0, 1, 1}, shown;
  // Counts legs started, not legs finished, so a leg still running is already included.
  int legs = 0;
  void toB() { leg(a, b, "toA"); }
  void toA() { leg(b, a, "toB"); }
  // Starts one leg with the default duration of one second. The next leg is named rather than
  // called, so the chain goes on only when this leg completes; stopping the tween therefore ends
  // the pulsation.
  void leg(Color from, Color to, const char* next) {
    ++legs;
    tween::valueTo(object(), from, to, {.onComplete = TweenCallback::named(next, *this)},
                   [this](Color c) { shown = c; });
  }
  const engine::OperationTable& operations() const override {
    // The names must equal the strings that toB and toA hand to leg, or the chain would end after
    // one leg.
    static const engine::OperationTable table =
        engine::OperationTable::extending(Behaviour::operations()).op("toA", &Pulser::toA).op("toB", &Pulser::toB);
    return table;
  }
};

// For positions in the middle of a tween, where easing leaves rounding error. End values are
// compared with EXPECT_EQ instead, since a finished tween must land exactly.
void expectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// tw has to be declared before panel: members are initialised in declaration order, and panel is
// created in tw's world.
struct TweenTest : ::testing::Test {
  TestWorld tw;
  SceneObject* panel = tw.world().createObject("Panel");
};

}  // namespace

TEST_F(TweenTest, DefaultsAreOneSecondOutExpoOnceWithNoDelay) {
  int completions = 0;
  TweenOptions options;
  options.onComplete = [&] { ++completions; };
  tween::moveTo(*panel, {100, 0, 0}, options);

  tw.frames(50);  // 0.5 s: OutExpo(0.5) = 0.96875, no delay eaten first
  // OutExpo at half time is 1 - 2^(-10 * 0.5) = 1 - 1/32, which over 100 units gives 96.875. A
  // delay or another default duration would give a different number.
  expectVec(panel->position(), {96.875f, 0, 0}, 1e-3f);
  // At 0.99 s the curve stands at about 99.9, near enough to look finished, so the exact
  // comparison below shows that the tween does not snap to its end a frame early.
  tw.frames(49);
  EXPECT_TRUE(tween::isTweening(*panel));
  EXPECT_NE(panel->position().x, 100.0f);
  tw.frames(1);  // 1 s
  EXPECT_EQ(panel->position(), Vec3(100, 0, 0));
  EXPECT_FALSE(tween::isTweening(*panel));
  // Another whole duration passes, so a default that looped would be seen as a second completion.
  tw.frames(100);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenItEnds) {
  tween::moveLocalTo(*panel, {20, 0, 0}, {.duration = 0.5f, .delay = 0.5f, .ease = Ease::Linear});
  // 0.3 s lies inside the 0.5 s delay: the tween counts as tweening already but has not touched
  // the position.
  tw.frames(30);
  EXPECT_TRUE(tween::isTweening(*panel));
  EXPECT_EQ(panel->localPosition(), Vec3());
  panel->setLocalPosition({10, 0, 0});  // moved by someone else during the delay
  tw.frames(20);                        // 0.5 s: the tween starts from 10
  expectVec(panel->localPosition(), {10, 0, 0});
  tw.frames(25);
  // Halfway through the 0.5 s run: 10 + (20 - 10) * 0.5 = 15. With a start value read when the
  // tween was created, it would be 0 + 20 * 0.5 = 10.
  expectVec(panel->localPosition(), {15, 0, 0});
  tw.frames(25);
  EXPECT_EQ(panel->localPosition(), Vec3(20, 0, 0));
}

TEST_F(TweenTest, OnlyTweensIgnoringTheTimeScaleRunWhilePaused) {
  SceneObject* board = tw.world().createObject("Board");
  tween::moveTo(*panel, {0, 10, 0}, {.duration = 0.5f, .ignoreTimeScale = true});
  tween::scaleTo(*board, {2, 2, 2}, {.duration = 0.5f});
  // Both tweens are registered before the pause, so the difference below comes from
  // ignoreTimeScale alone.
  tw.clock().setTimeScale(0);
  // One second of frames is twice either duration, so the board would have finished if scaled time
  // had moved on.
  tw.frames(100);
  EXPECT_EQ(panel->position(), Vec3(0, 10, 0));
  EXPECT_EQ(board->localScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(tween::isTweening(*board));

  tw.clock().setTimeScale(1);
  // Exactly the board's 0.5 s. It needs its full duration after the pause, and landing on 2 shows
  // that it resumed rather than being dropped.
  tw.frames(50);
  EXPECT_EQ(board->localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, LoopRestartsAndPingPongTurnsBackCompletingEachCycle) {
  // Expected values at 1.25 s and at 2.5 s, with the default cycle of one second.
  struct Case {
    Loop loop;
    float at1_25, at2_5;
  };
  // At 1.25 s the second cycle is a quarter done: Loop has restarted and stands at 2.5, PingPong
  // is on its way back from 10 and stands at 7.5. At 2.5 s both are halfway through the third
  // cycle, which PingPong runs forwards again, so both stand at 5.
  for (Case c : {Case{Loop::Loop, 2.5f, 5.0f}, Case{Loop::PingPong, 7.5f, 5.0f}}) {
    // A world of its own for each case, so that a tween that never ends by itself does not run on
    // into the next case.
    TestWorld w;
    SceneObject* o = w.world().createObject("O");
    int cycles = 0;
    tween::valueTo(*o, 0.0f, 10.0f, {.ease = Ease::Linear, .loop = c.loop, .onComplete = [&] { ++cycles; }},
                   [&](float v) {
                     o->setLocalPosition({v, 0, 0});
                   });
    w.frames(125);
    EXPECT_NEAR(o->localPosition().x, c.at1_25, 1e-3f);
    w.frames(125);
    EXPECT_NEAR(o->localPosition().x, c.at2_5, 1e-3f);
    // Cycles ended at 1 s and at 2 s; the third is still open, so the callback has run twice and
    // the tween is alive.
    EXPECT_EQ(cycles, 2);
    EXPECT_TRUE(tween::isTweening(*o));
  }
}

TEST_F(TweenTest, CompletionByNameReachesItsTargetAndAMissingNameDoesNothing) {
  auto* own = panel->addComponent<Receiver>();
  SceneObject* other = tw.world().createObject("Other");
  auto* elsewhere = other->addComponent<Receiver>();

  // On the tweened object by default, with a parameter.
  tween::moveTo(*panel, {1, 0, 0}, {.duration = 0.1f, .onComplete = TweenCallback::named("onDone", Value("shown"))});
  // On a behaviour of another object.
  tween::scaleTo(*panel, {2, 2, 2}, {.duration = 0.2f, .onComplete = TweenCallback::named("onDone", *elsewhere, 7)});
  // A name nobody has: the loading board's "onTweenCompleteCallBack".
  tween::rotateTo(*panel, {0, 0, 90},
                  {.duration = 0.1f, .onComplete = TweenCallback::named("onTweenCompleteCallBack")});
  // 0.3 s is past the longest of the three tweens, which takes 0.2 s.
  tw.frames(30);

  // One entry only: the scale tween also ran on this object, but its callback names the receiver
  // on the other object.
  EXPECT_EQ(own->calls, (std::vector<std::string>{"onDone:shown"}));
  EXPECT_EQ(elsewhere->calls, (std::vector<std::string>{"onDone:7"}));
  // The missing name affects only the callback; the rotation itself still lands on its end value.
  EXPECT_EQ(panel->localEulerAngles(), Vec3(0, 0, 90));
  EXPECT_FALSE(tween::isTweening(*panel));
}

TEST_F(TweenTest, NumberTweensDeliverEachValueByNameAndByFunction) {
  auto* r = panel->addComponent<Receiver>();
  // Ten whole steps over ten frames, so with linear easing the value rises by exactly one per
  // frame.
  tween::valueTo(*panel, 0, 10,
                 {.duration = 0.1f, .ease = Ease::Linear, .onUpdate = TweenCallback::named("onStep", *r)});
  std::vector<float> floats;
  tween::valueTo(*panel, 1.0f, 3.0f, {.duration = 0.05f}, [&](float v) { floats.push_back(v); });
  tw.frames(20);

  // The first update comes after one frame and carries 1, not the start value 0. Twenty frames
  // ran, so a count of ten also shows that no updates follow the end.
  ASSERT_EQ(r->updates.size(), 10u);
  for (size_t i = 0; i < r->updates.size(); ++i) {
    // A tween between integers has to deliver integers, not floats that happen to be whole.
    EXPECT_TRUE(r->updates[i].isInt());
    EXPECT_EQ(r->updates[i].asInt(), static_cast<int>(i) + 1);
  }
  // An assertion, because calling back() on an empty vector is undefined.
  ASSERT_FALSE(floats.empty());
  EXPECT_EQ(floats.back(), 3.0f);
}

TEST_F(TweenTest, ADestroyedObjectOrCallbackTargetStopsTheTween) {
  int completions = 0;
  auto done = [&] { ++completions; };
  // Two tweens of one object, a property tween and a number tween: destroying the object must end
  // both kinds.
  tween::moveTo(*panel, {10, 0, 0}, {.onComplete = done});
  tween::valueTo(*panel, 0.0f, 1.0f, {.onComplete = done});

  SceneObject* mover = tw.world().createObject("Mover");
  SceneObject* listener = tw.world().createObject("Listener");
  auto* r = listener->addComponent<Receiver>();
  tween::moveTo(*mover, {10, 0, 0}, {.ease = Ease::Linear, .onComplete = TweenCallback::named("onDone", *r)});

  // 0.2 s into tweens of one second, so none of them has completed yet.
  tw.frames(20);
  panel->destroy();
  // Removes only the callback's target component; the mover and the listener object both stay.
  tw.world().destroy(r);
  // Two more seconds, well past the end of the tweens had they gone on.
  tw.frames(200);

  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween::isTweening(*mover));
  EXPECT_LT(mover->position().x, 10.0f);  // stopped where it was
}

TEST_F(TweenTest, StopAllEndsEveryTweenOfThatObjectOnlyWithoutCompletion) {
  SceneObject* other = tw.world().createObject("Other");
  int completions = 0;
  auto done = [&] { ++completions; };
  tween::moveTo(*panel, {10, 0, 0}, {.onComplete = done});
  // Still inside its delay when stopAll runs, so a tween that has not begun must be cancelled too.
  tween::scaleTo(*panel, {3, 3, 3}, {.delay = 0.5f, .onComplete = done});
  tween::valueTo(*panel, Color::white(), Color::clear(), {.onComplete = done});
  // The control: it belongs to another object and has to survive the stop.
  auto kept = tween::scaleTo(*other, {2, 2, 2}, {.duration = 0.5f, .onComplete = done});
  tw.frames(10);
  Vec3 stoppedAt = panel->position();

  tween::stopAll(*panel);
  EXPECT_FALSE(tween::isTweening(*panel));
  EXPECT_TRUE(tween::isRunning(kept));
  // One second is enough for the delayed scale to have started and changed the scale, had it been
  // left waiting.
  tw.frames(100);
  EXPECT_EQ(panel->position(), stoppedAt);
  EXPECT_EQ(panel->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(other->localScale(), Vec3(2, 2, 2));
  // The single completion is that of the kept tween; the three stopped ones report nothing.
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PunchScaleOvershootsByTheAmountAndReturnsExactly) {
  // A start scale other than 1 shows that the punch is added to the current scale and returns to
  // it, not to the unit scale.
  panel->setLocalScale({2, 2, 2});
  bool completed = false;
  tween::punchScale(*panel, {0.3f, 0.3f, 0}, {.duration = 0.5f, .onComplete = [&] { completed = true; }});
  // Start values outside the range the scale can reach here, so the first sample replaces both.
  float peak = 0, lowest = 10;
  // Samples 49 of the 50 frames; the last frame is checked separately, because it must restore the
  // scale exactly.
  for (int i = 0; i < 49; ++i) {
    tw.frames(1);
    peak = std::max(peak, panel->localScale().x);
    lowest = std::min(lowest, panel->localScale().x);
    // The z amount is zero, so this axis must not move even during the swing.
    EXPECT_EQ(panel->localScale().z, 2.0f);
  }
  // The peak is the start scale plus the amount, 2 + 0.3. The tolerance is there because sampling
  // once per frame can miss the exact top.
  EXPECT_NEAR(peak, 2.3f, 0.01f);
  // The punch swings below the start scale as well, so it is an oscillation and not a single bump.
  EXPECT_LT(lowest, 2.0f);
  tw.frames(1);
  EXPECT_EQ(panel->localScale(), Vec3(2, 2, 2));
  EXPECT_TRUE(completed);
}

// A panel hidden with a long move and shown again before that move ends must
// stay where the show put it: the later move owns the position.
TEST_F(TweenTest, ANewTweenOfTheSamePropertyTakesItOver) {
  tween::moveTo(*panel, {0, -220, 0}, {.duration = 3.5f, .ease = Ease::OutElastic, .ignoreTimeScale = true});
  tw.frames(10);
  tween::moveTo(*panel, {0, 0, 0}, {.duration = 0.5f, .ease = Ease::InOutBack, .ignoreTimeScale = true});
  tween::valueTo(*panel, 0.0f, 1.0f, {.duration = 5});  // numbers never displace anything
  // Goes past 3.5 s, when the first move would have ended. Had it kept running, it would have
  // pulled the panel back to -220 long after the second move landed at 0.
  tw.advance(4);
  EXPECT_EQ(panel->position(), Vec3(0, 0, 0));
  EXPECT_TRUE(tween::isTweening(*panel));  // the number tween still runs

  // A pop-in: up in 0.2 s, then a delayed tween back down, which starts
  // when the first has landed and so begins exactly at its top.
  tween::scaleTo(*panel, {2.5f, 2.5f, 1}, {.duration = 0.2f, .ease = Ease::InOutBounce});
  // The same property as the tween above, but it must not displace that one while its own delay is
  // running.
  tween::scaleTo(*panel, {1, 1, 1}, {.duration = 0.3f, .delay = 0.2f, .ease = Ease::InOutBounce});
  // The 0.2 s at which the first scale ends and the delay of the second runs out.
  tw.frames(20);
  expectVec(panel->localScale(), {2.5f, 2.5f, 1});
  tw.frames(30);
  EXPECT_EQ(panel->localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, RotationTurnsTheShortWayAndEndsOnTheGivenAngle) {
  // From 350 to 10 is 340 degrees backwards or 20 degrees forwards, and the tween has to take the
  // 20.
  panel->setLocalEulerAngles({0, 0, 350});
  tween::rotateTo(*panel, {0, 0, 10}, {.duration = 0.5f, .ease = Ease::Linear});
  tw.frames(25);
  // Half of the 20 degrees gives 350 + 10 = 360. The angle is not wrapped to 0 on the way.
  expectVec(panel->localEulerAngles(), {0, 0, 360});
  tw.frames(25);
  // The forward turn would arrive at 370, but the final value is the angle that was asked for, 10.
  EXPECT_EQ(panel->localEulerAngles(), Vec3(0, 0, 10));
}

TEST_F(TweenTest, ColourTweensDriveTheObjectsColourTarget) {
  auto* tint = panel->addComponent<Tint>();
  tint->color = {1, 1, 1, 1};
  tween::colorTo(*panel, {0, 0, 0, 0}, {.duration = 0.5f, .ease = Ease::Linear});
  tw.frames(25);
  // Half of the 0.5 s has passed, so alpha is halfway from 1 to 0. The tween found the Tint
  // through its object, without being handed the component.
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
  tw.frames(25);
  EXPECT_EQ(tint->color, Color(0, 0, 0, 0));

  // Nothing to colour: the tween ends without running its callbacks.
  SceneObject* bare = tw.world().createObject("Bare");
  bool completed = false;
  auto id = tween::colorTo(*bare, Color::black(), {.onComplete = [&] { completed = true; }});
  // Two seconds, twice the default duration, so a completion that was merely late would show up.
  tw.frames(200);
  EXPECT_FALSE(tween::isRunning(id));
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CompletionCallbacksCanChainLegsForever) {
  auto* p = panel->addComponent<Pulser>();
  // Starts the first leg directly; the later ones are started by name from completion callbacks.
  p->toB();
  tw.advance(1);
  // The first leg has ended on b. The second was started in its completion and has not moved shown
  // away from there.
  EXPECT_EQ(p->shown, p->b);
  tw.advance(1);
  EXPECT_EQ(p->shown, p->a);  // a 2 s cycle, back at the start exactly
  // The third leg is counted although it has only just started: one from the call to toB and two
  // from completions.
  EXPECT_EQ(p->legs, 3);
  // Stops the third leg without completing it, so toB or toA is not called again and the count
  // stays at 3.
  tween::stopAll(*panel);
  tw.advance(3);
  EXPECT_EQ(p->legs, 3);
}

TEST_F(TweenTest, NonsenseTimesFinishOnTheFirstFrame) {
  // Zero, negative, not a number and infinite, used for both the duration and the delay. An
  // unchecked infinite delay would never run out, and comparisons with NaN are false whichever way
  // they are written.
  for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
    SceneObject* o = tw.world().createObject("O");
    tween::moveTo(*o, {5, 0, 0}, {.duration = bad, .delay = bad});
    tw.frames(1);
    // The tween must land on its target, not merely vanish; the bad value is printed to tell the
    // cases apart.
    EXPECT_EQ(o->position(), Vec3(5, 0, 0)) << bad;
    EXPECT_FALSE(tween::isTweening(*o)) << bad;
  }
}

namespace {
// Starts a tween and a delayed call of the same length in the same frame.
class Starter : public engine::Behaviour {
 public:
  bool callRan = false, tweenDone = false;
  // Both timers are started in one hook, so they begin in the same frame and any difference at the
  // end comes from how each one counts that frame.
  void onFirstFrame() override {
    tween::scaleTo(object(), {2, 2, 2}, {.duration = 0.25f, .onComplete = [this] { tweenDone = true; }});
    callLater("ring", 0.25f);
  }
  void ring() { callRan = true; }
  const engine::OperationTable& operations() const override {
    static const engine::OperationTable table =
        engine::OperationTable::extending(Behaviour::operations()).op("ring", &Starter::ring);
    return table;
  }
};
}  // namespace

TEST_F(TweenTest, ATweenStartedInAFrameEndsWithADelayedCallOfTheSameLength) {
  Starter* s = nullptr;
  // The component is added inside the builder, so its hooks run only once the builder has
  // returned.
  tw.build([&](engine::World&) { s = panel->addComponent<Starter>(); });
  tw.frames(1);  // the first frame starts both
  // 0.25 s is 25 frames. After the starting frame and 24 more, only 0.24 s has passed for both. A
  // tween that advanced in its own starting frame would already be done here.
  tw.frames(24);
  EXPECT_FALSE(s->tweenDone);
  EXPECT_FALSE(s->callRan);
  // The 25th frame after the start completes both; code that pairs an animation with a delayed
  // call relies on their ending together.
  tw.frames(1);
  EXPECT_TRUE(s->tweenDone);
  EXPECT_TRUE(s->callRan);
}
