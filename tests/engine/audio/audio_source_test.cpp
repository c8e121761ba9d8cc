// The audio source component in a headless world: voices move on with the
// frame clock, one-shots end, loops wrap, and a source's voice goes with it.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Sample count is seconds times the rate, cut to a whole number: 0.25 s gives 11025 samples. The
// tests here look at positions and states, so the constant value has no effect on them.
engine::ClipPtr toneOf(double seconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->sampleRate = 44100;
  clip->samples.assign(static_cast<size_t>(seconds * 44100), 0.25f);
  return clip;
}

// The pointer is captured inside the build callback and used after it. The object belongs to the
// world, so the source must not be touched once the TestWorld or the object is gone.
engine::AudioSource* makeSource(TestWorld& w, engine::ClipPtr clip, const char* name = "Speaker") {
  engine::AudioSource* source = nullptr;
  w.build([&](engine::World& world) {
    source = world.createObject(name)->addComponent<engine::AudioSource>();
    source->setClip(std::move(clip));
  });
  return source;
}

TEST(AudioSource, OneShotEndsAfterItsClipOnTheFrameClock) {
  TestWorld w;
  auto* source = makeSource(w, toneOf(0.25));
  source->play();
  w.advance(0.2f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 0.011f);
  // 0.2 s plus 0.1 s passes the 0.25 s end, and a finished one-shot reports position 0, not its
  // length.
  w.advance(0.1f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST(AudioSource, VoicesFollowRealTimeWhileTheGameIsPaused) {
  TestWorld w;
  auto* source = makeSource(w, toneOf(0.25));
  // Scale 0 freezes game time, so the voice can only reach its end if it is moved by unscaled
  // time.
  w.clock().setTimeScale(0.0f);
  source->play();
  w.advance(0.3f);
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, LoopWrapsAndPitchSpeedsItUp) {
  TestWorld w;
  auto* source = makeSource(w, toneOf(0.25));
  source->setLoop(true);
  source->setPitch(2.0f);
  source->play();
  w.advance(0.3f);  // 0.6 s of clip time
  EXPECT_TRUE(source->isPlaying());
  // 0.6 s less two whole passes of 0.25 s leaves 0.1 s. Pitch 2 doubles a frame's timing error
  // too, hence the wider tolerance.
  EXPECT_NEAR(source->time(), 0.1f, 0.021f);
}

TEST(AudioSource, PlayRestartsAPlayingSourceAndResumesAPausedOne) {
  TestWorld w;
  auto* source = makeSource(w, toneOf(1.0));
  source->play();
  w.advance(0.5f);
  source->pause();
  // Had the pause not held, this second half second would have carried the 1 s clip to its end.
  w.advance(0.5f);
  EXPECT_TRUE(source->isPaused());
  EXPECT_NEAR(source->time(), 0.5f, 0.011f);
  source->play();
  EXPECT_NEAR(source->time(), 0.5f, 0.011f) << "resumed where it was";
  EXPECT_TRUE(source->isPlaying());
  source->play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f) << "playing again starts over";
  // A position other than 0 is needed first, or the rewind done by stop() would not show.
  source->setTime(0.75f);
  source->stop();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  source->unPause();
  EXPECT_FALSE(source->isPlaying()) << "a stopped source is not resumed";
}

TEST(AudioSource, DeactivatingSilencesAndDestroyingFreesTheVoice) {
  TestWorld w;
  auto* kept = makeSource(w, toneOf(10.0), "Kept");
  auto* doomed = makeSource(w, toneOf(10.0), "Doomed");
  kept->setLoop(true);
  kept->play();
  doomed->play();
  // The id is copied now because the component cannot be asked for it after its object is
  // destroyed.
  const engine::VoiceId doomedVoice = doomed->voice();
  // The mixer is shared by the process, so these counts hold only if no other test leaves a voice
  // playing.
  EXPECT_EQ(engine::Mixer::shared().playingVoiceCount(), 2);
  kept->object().setActive(false);
  EXPECT_FALSE(kept->isPlaying());
  doomed->object().destroy();
  w.frames(1);
  EXPECT_FALSE(engine::Mixer::shared().isAlive(doomedVoice));
  EXPECT_EQ(engine::Mixer::shared().playingVoiceCount(), 0);
}

TEST(AudioSource, PlaysOnCreationOnlyWhenAsked) {
  TestWorld w;
  engine::AudioSource *quiet = nullptr, *eager = nullptr;
  w.build([&](engine::World& world) {
    quiet = world.createObject("Quiet")->addComponent<engine::AudioSource>();
    quiet->setClip(toneOf(1.0));
    eager = world.createObject("Eager")->addComponent<engine::AudioSource>();
    eager->setClip(toneOf(1.0));
    // Clip and flag are set after addComponent, so playback has to wait until the object has been
    // configured.
    eager->playOnCreation = true;
  });
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_TRUE(eager->isPlaying());
}

}  // namespace
