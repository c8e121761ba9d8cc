// The pentatonic note player (notes through the effects player at the music
// volume, the random pattern, the silent tempo tick) and the keyboard instruments.
#include "game/audio/pentatonic_music.h"

#include <cmath>
#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using audio_testing::clipOf;
using audio_testing::makeEffects;
using audio_testing::makeMusic;
using audio_testing::sourceOf;
using testing_support::TestWorld;

// Puts an effects player, a music player and a controller with five half-second clips into one
// world, so a note can be followed from the controller's table to a pool voice. PlayNote takes the
// clip from tunes, the voice from the effects player and the volume from the music player. The
// order of the members matters: w comes first because makeEffects and makeMusic use it while the
// later members are initialised. Pattern tests work on mArrayOfNotes, a grid of steps by notes,
// without playing it. The keyboard instruments need neither manager and are driven by key presses.
struct NotePlayerWorld {
  TestWorld w;
  SoundFxManager* effects = makeEffects(w);
  MusicManager* music = makeMusic(w);
  PentatonicMusicController* controller = nullptr;

  NotePlayerWorld() {
    w.build([&](engine::World& world) {
      controller = world.createObject("Pentatonic")->addComponent<PentatonicMusicController>();
      for (int i = 0; i < 5; ++i) controller->tunes.push_back(clipOf(0.5, "note" + std::to_string(i)));
    });
  }
  // Adds one for each voice that is taken. Slots are read without a null check, which holds
  // because makeEffects leaves a fully filled pool.
  int busyVoices() const {
    int n = 0;
    for (auto& v : effects->audioSources) n += !v->isAvailable;
    return n;
  }
};

TEST(PentatonicMusicController, PlaysANoteAtTheMusicVolume) {
  NotePlayerWorld t;
  // The two volumes differ, so the 0.3 found on the voice can only have come from the music
  // player.
  t.music->globalVolume = 0.3f;
  t.effects->globalVolume = 0.9f;
  t.controller->PlayNote(2);
  // In a fresh pool the first sound goes to voice 0.
  engine::AudioSource* voice = sourceOf(t.effects->audioSources[0].get());
  EXPECT_EQ(voice->clip(), t.controller->tunes[2]);
  EXPECT_FLOAT_EQ(voice->volume(), 0.3f);
  t.effects->TurnOn(false);
  t.controller->PlayNote(1);
  // No time has passed, so the first note still holds its voice; a count of 1 means the second
  // note took none.
  EXPECT_EQ(t.busyVoices(), 1) << "nothing plays while effects are off";
}

TEST(PentatonicMusicController, OutOfRangeNotesPlayNothing) {
  NotePlayerWorld t;
  testing::internal::CaptureStderr();
  // A negative note is ignored without a word, while a note past the five-note range, such as 5,
  // is also reported on stderr.
  t.controller->PlayNote(-1);
  const std::string quiet = testing::internal::GetCapturedStderr();
  EXPECT_EQ(quiet, "");
  testing::internal::CaptureStderr();
  t.controller->PlayNote(5);
  const std::string warned = testing::internal::GetCapturedStderr();
  EXPECT_NE(warned.find("Invalid pentatonic note 5"), std::string::npos) << warned;
  EXPECT_EQ(t.busyVoices(), 0);
  // A table with more clips still plays the note it warns about.
  t.controller->tunes.push_back(clipOf(0.5, "extra"));
  // The table now has six clips, so index 5 exists. The capture keeps the expected warning out of
  // the test output.
  testing::internal::CaptureStderr();
  t.controller->PlayNote(5);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(t.busyVoices(), 1);
}

TEST(PentatonicMusicController, PatternFollowsTheBusyFactors) {
  NotePlayerWorld t;
  PentatonicMusicController& c = *t.controller;
  c.initialize();
  // initialize makes the whole grid up front: 201 steps, each with one zero flag for each of the
  // five clips.
  ASSERT_EQ(c.mArrayOfNotes.size(), 201u);
  for (auto& step : c.mArrayOfNotes) ASSERT_EQ(step, std::vector<int>(5, 0));

  struct Case {
    int buzy, tempo;
    // Chances of 0 and 100 leave nothing to luck, so the counts can be exact. Either factor at 0
    // gives no flags at all, and both at 100 set every one: 201 * 5 = 1005.
    int expectedOnes;  // -1: between the bounds below
  } cases[] = {{100, 0, 0}, {0, 100, 0}, {100, 100, 201 * 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "buzy " << k.buzy << " tempo " << k.tempo);
    c.setBuzyFactor(k.buzy, k.tempo);
    // Any value but 0 would do; it makes the reset by generateMusic visible.
    c.mNumberOfRepeatPlaybackCompleted = 7;
    c.generateMusic();
    int ones = 0;
    for (auto& step : c.mArrayOfNotes) ones += static_cast<int>(std::count(step.begin(), step.end(), 1));
    EXPECT_EQ(ones, k.expectedOnes);
    EXPECT_EQ(c.mNumberOfRepeatPlaybackCompleted, 0);
  }
  // Defaults: a busy step 30% of the time, then each note 10%.
  c.setBuzyFactor(PentatonicMusicController::DEFAULT_BUZY_FACTOR, 30);
  // The length is set before initialize, which sizes the grid from it. 9999 gives the 10000 steps
  // used as the divisor below, one more than the length.
  c.mLength = 9999;
  c.initialize();
  c.generateMusic();
  int ones = 0;
  for (auto& step : c.mArrayOfNotes) ones += static_cast<int>(std::count(step.begin(), step.end(), 1));
  // 0.3 * 0.1 = 0.03, or about 1500 of the 50000 flags. The tolerance accepts 1250 to 1750, wide
  // enough for random draws over so many steps.
  EXPECT_NEAR(ones / (10000.0 * 5), 0.03, 0.005);
}

TEST(PentatonicMusicController, EmptyTableGivesStepsWithoutFlags) {
  TestWorld w;
  PentatonicMusicController* c = nullptr;
  // Built by hand because NotePlayerWorld would fill the table. No manager exists here, so making
  // a pattern must not need one.
  w.build([&](engine::World& world) { c = world.createObject("P")->addComponent<PentatonicMusicController>(); });
  c->initialize();
  c->setBuzyFactor(100, 100);
  c->generateMusic();
  EXPECT_EQ(c->mNumberOfNotes, 0);
  ASSERT_EQ(c->mArrayOfNotes.size(), 201u);
  // The number of steps does not depend on the table; each step is just an empty list, even with
  // both factors at 100.
  for (auto& step : c->mArrayOfNotes) EXPECT_TRUE(step.empty());
}

TEST(PentatonicMusicController, TempoTickIsScheduledAndPlaysNothing) {
  NotePlayerWorld t;
  PentatonicMusicController& c = *t.controller;
  // Starts away from 0 so that the reset by playWithTempo can be seen.
  c.mPlayheadIndex = 12;
  c.playWithTempo(0.25f);
  EXPECT_FALSE(c.isStopped);
  EXPECT_EQ(c.mPlayheadIndex, 0);
  EXPECT_FLOAT_EQ(c.timerDelayInSeconds, 0.25f);
  EXPECT_TRUE(c.isCallPending("onTimer"));
  // 0.3 s is just past the 0.25 s delay, so the tick has run once.
  t.w.advance(0.3f);
  EXPECT_FALSE(c.isCallPending("onTimer")) << "the tick does not reschedule itself";
  EXPECT_EQ(t.busyVoices(), 0);
  c.stop();
  EXPECT_TRUE(c.isStopped);
}

// Both instrument classes must pass the same steps. The pitch is 2^(n/12) for n semitones, so 0
// plays the clip as it is and 12 doubles its speed. An Instrument needs a transpose member and
// plays the AudioSource on its own object.
template <class Instrument>
void checkKeyboardInstrument() {
  TestWorld w;
  Instrument* instrument = nullptr;
  engine::AudioSource* source = nullptr;
  w.build([&](engine::World& world) {
    engine::SceneObject* o = world.createObject("Instrument");
    source = o->addComponent<engine::AudioSource>();
    source->setClip(clipOf(1.0));
    instrument = o->addComponent<Instrument>();
  });
  w.frames(1);
  EXPECT_FALSE(source->isPlaying());
  w.run().pressKey(engine::Key::A);
  w.frames(1);
  EXPECT_TRUE(source->isPlaying());
  // With the default transpose, A sits four semitones below the clip's own pitch: 2^(-4/12) is
  // about 0.794.
  EXPECT_NEAR(source->pitch(), std::pow(2.0f, -4.0f / 12.0f), 1e-6f);
  EXPECT_NEAR(source->pitch(), 0.794f, 0.001f);

  w.run().pressKey(engine::Key::L);
  w.run().pressKey(engine::Key::S);  // pressed in the same frame: the later key of the row wins
  w.frames(1);
  // L is 14 semitones above A, so -4 becomes 10. S was pressed last but loses, because the place
  // in the row decides and not the order of pressing.
  EXPECT_NEAR(source->pitch(), std::pow(2.0f, 10.0f / 12.0f), 1e-5f);

  // Changing transpose on a live instrument shifts the notes pressed afterwards.
  instrument->transpose = 0;
  w.frames(2);
  w.run().pressKey(engine::Key::K);
  w.frames(1);
  // Without transposing, K is a full octave up: 2^(12/12) = 2.
  EXPECT_NEAR(source->pitch(), 2.0f, 1e-6f);
}

TEST(KeyboardInstruments, LetterKeysPlayTheClipAtScalePitches) {
  checkKeyboardInstrument<PentatonicMusic>();
  checkKeyboardInstrument<MusicTest>();
}

}  // namespace
