// Counting labels on the headless clock: redraw and tick only on a changed
// value, the completion notice with the counter as sender, time texts.
#include "game/progression/counting_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/text_label.h"
#include "engine/world.h"
#include "game/audio/sound_fx_manager.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Puts a counter and its label into a headless world together with a sound manager and two
// listeners, then moves the clock and checks text, clips and notices. buildCounter fills a
// CounterScene and returns the counter; a test then starts a count and advances time in steps
// chosen to fall before or after the expected change. The completion notice comes back through the
// operation table as a value holding the sender, which the listener stores for the test to read.
class CompletionListener : public engine::Behaviour {
 public:
  // One entry per notice, so the size tells how often a count completed and the entries tell who
  // sent it.
  std::vector<engine::SceneObject*> senders;
  void OnCountingCompleted(const engine::Value& v) { senders.push_back(v.asObject()); }
  const engine::OperationTable& operations() const override {
    static const engine::OperationTable table =
        engine::OperationTable::extending(Behaviour::operations())
            .op("OnCountingCompleted", &CompletionListener::OnCountingCompleted);
    return table;
  }
};

struct CounterScene {
  engine::TextLabel* label = nullptr;
  SoundFxManager* fx = nullptr;
  CompletionListener* listener = nullptr;
  engine::SceneObject* silentListener = nullptr;
  engine::ClipPtr tick = engine::makeSilentClip("tick", 48000 * 5);
  engine::ClipPtr ding = engine::makeSilentClip("ding", 48000 * 5);
};

// A template, so the plain counter and the time counter run in the same scene.
template <class Counter>
Counter* buildCounter(TestWorld& t, CounterScene& s) {
  Counter* counter = nullptr;
  t.build([&](engine::World& w) {
    s.fx = w.createObject("SoundFxManager")->addComponent<SoundFxManager>();
    auto* o = w.createObject("Score");
    s.label = o->addComponent<engine::TextLabel>();
    counter = o->addComponent<Counter>();
    counter->countingAudioClip = s.tick;
    counter->endCountingAudioClip = s.ding;
    s.listener = w.createObject("Dialog")->addComponent<CompletionListener>();
    s.silentListener = w.createObject("NoHandler");
  });
  // One frame runs before any count starts, so the label already holds its first text when a test
  // takes over.
  t.frames(1);
  // The object without a handler is added ahead of the real listener, so the tests also show that
  // it does not keep the notice from the other one.
  counter->AddListener(s.silentListener);
  counter->AddListener(&s.listener->object());
  return counter;
}

TEST(CountingText, RedrawsAndTicksOnlyWhenTheValueChangesThenTellsListeners) {
  TestWorld t;
  CounterScene s;
  auto* counter = buildCounter<CountingText>(t, s);
  EXPECT_EQ(s.label->text, "0");  // the first frame's text

  // 0 to 1 over a second: the first half of the steps still round to 0.
  s.label->text = "untouched";
  counter->StartCounting(0, 1, 1.0f, " pts");
  t.advance(0.3f);
  EXPECT_EQ(s.label->text, "untouched");
  EXPECT_FALSE(s.fx->IsPlaying(s.tick));

  // At 0.8 s of the one-second count the value rounds to 1, so text and tick follow, but the count
  // is not over and no notice may have gone out.
  t.advance(0.5f);
  EXPECT_EQ(s.label->text, "1 pts");
  EXPECT_TRUE(s.fx->IsPlaying(s.tick));
  EXPECT_TRUE(s.listener->senders.empty());

  // Now 1.1 s have passed, beyond the full second.
  t.advance(0.3f);
  ASSERT_EQ(s.listener->senders.size(), 1u);
  EXPECT_EQ(s.listener->senders[0], &counter->object());
  EXPECT_TRUE(s.fx->IsPlaying(s.ding));
  EXPECT_EQ(counter->currentValue, 1);
}

TEST(CountingText, RestartingACountReplacesTheRunningOne) {
  TestWorld t;
  CounterScene s;
  auto* counter = buildCounter<CountingText>(t, s);
  counter->StartCounting(0, 100, 1.0f, "");
  t.advance(0.5f);
  counter->StartCounting(0, 7, 0.2f, "");
  // Long enough for both counts: the first had 0.5 s left, the second takes 0.2 s. Had the first
  // survived, the label could end at 100 or a second notice could arrive.
  t.advance(1.5f);
  EXPECT_EQ(s.label->text, "7");
  EXPECT_EQ(s.listener->senders.size(), 1u);
}

TEST(TimeCountingText, ShowsTimeTextsWithPrefixAndSuffix) {
  TestWorld t;
  CounterScene s;
  auto* counter = buildCounter<TimeCountingText>(t, s);
  // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds. The label wraps this in prefix
  // and suffix, while timeString keeps the bare time.
  counter->StartCountingTime(0, 3725, 0.5f, "!", "Time ");
  t.advance(0.7f);
  EXPECT_EQ(s.label->text, "Time 01:02:05!");
  EXPECT_EQ(counter->timeString, "01:02:05");
  EXPECT_EQ(s.listener->senders.size(), 1u);
}

}  // namespace
