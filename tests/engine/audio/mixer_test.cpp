// The mixer, pulled directly without a device: gain, resampling, looping,
// pause/stop, positions, headless advancing, stale voice ids and the device thread.
#include "engine/audio/mixer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>

namespace {

using engine::AudioClip;
using engine::ClipPtr;
using engine::Mixer;
using engine::VoiceId;

// Samples are interleaved, so six samples with two channels make three frames. At the default rate
// and pitch 1, one clip frame is used per output frame.
ClipPtr makeClip(std::vector<float> samples, int rate = Mixer::kOutputRate, int channels = 1) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "test";
  clip->sampleRate = rate;
  clip->channels = channels;
  clip->samples = std::move(samples);
  return clip;
}

// Every frame has the same value, so the output shows the gain alone, whatever position or rate it
// was read at.
ClipPtr constantClip(float value, int frames, int rate = Mixer::kOutputRate) {
  return makeClip(std::vector<float>(static_cast<size_t>(frames), value), rate);
}

// i / frames for frame i: every output sample tells which clip frame it came from.
ClipPtr rampClip(int frames) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) / frames;
  return makeClip(std::move(s));
}

// Output is interleaved stereo: frame f has its left sample at 2 * f and its right one at 2 * f +
// 1. The tests index the result that way.
std::vector<float> pull(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, -7.0f);  // garbage: mix must overwrite
  mixer.mix(out.data(), frames);
  return out;
}

// The voice is returned stopped. Setting the volume before play matters: the gain then applies
// from the first sample, while a change during playback is ramped.
VoiceId voiceWith(Mixer& mixer, ClipPtr clip, float volume = 1.0f) {
  VoiceId v = mixer.createVoice();
  mixer.setClip(v, std::move(clip));
  mixer.setVolume(v, volume);
  return v;
}

TEST(Mixer, ScalesByVoiceAndMasterVolume) {
  // Expected output is the clip's 0.5 times both volumes, each limited to 0..1 first: 0.5 * 0.5 *
  // 0.5 gives 0.125, and a volume of 2 counts as 1.
  struct Case {
    float volume, master, expected;
  } cases[] = {{1.0f, 1.0f, 0.5f},
               {0.5f, 1.0f, 0.25f},
               {0.5f, 0.5f, 0.125f},
               {0.0f, 1.0f, 0.0f},
               {2.0f, 1.0f, 0.5f} /* clamped to 1 */,
               {1.0f, -1.0f, 0.0f} /* clamped to 0 */};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " master " << c.master);
    Mixer mixer;
    mixer.setMasterVolume(c.master);
    VoiceId v = voiceWith(mixer, constantClip(0.5f, 1000), c.volume);
    mixer.play(v);
    const auto out = pull(mixer, 100);
    for (float s : out) ASSERT_FLOAT_EQ(s, c.expected);
  }
}

TEST(Mixer, MonoFeedsBothSidesAndStereoKeepsThemApart) {
  Mixer mixer;
  // Three stereo frames. The pull below uses two, which leaves the third to be mixed with the mono
  // voice later.
  VoiceId stereo = voiceWith(mixer, makeClip({0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f}, Mixer::kOutputRate, 2));
  mixer.play(stereo);
  auto out = pull(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);

  VoiceId mono = voiceWith(mixer, constantClip(0.125f, 10));
  mixer.play(mono);
  out = pull(mixer, 1);
  // The third stereo frame plus the mono sample, which is added in full to both sides instead of
  // being split between them.
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(out[1], -0.5f + 0.125f);
}

TEST(Mixer, LoudSumsAreClampedToFullScale) {
  Mixer mixer;
  // Three voices of 0.8 sum to 2.4, well past full scale.
  for (int i = 0; i < 3; ++i) mixer.play(voiceWith(mixer, constantClip(0.8f, 100)));
  for (float s : pull(mixer, 10)) EXPECT_FLOAT_EQ(s, 1.0f);
}

// Output frames a one-shot plays before it stops.
int framesUntilStopped(Mixer& mixer, VoiceId v) {
  // Mixing one frame at a time makes the count exact. The limit of a million frames ends the loop
  // if a voice never stops.
  int frames = 0;
  float scratch[2];
  while (mixer.isPlaying(v) && frames < 1000000) {
    mixer.mix(scratch, 1);
    ++frames;
  }
  return frames;
}

TEST(Mixer, PitchAndClipRateSetTheDuration) {
  // A voice moves by clip rate / output rate * pitch clip frames per output frame. At 96000 and
  // pitch 2 that is 4, so 9600 clip frames last 2400 output frames; at 24000 and pitch 1 it is
  // 0.5, so 2400 last 4800. The figures rest on an output rate of 48000.
  struct Case {
    int clipRate;
    float pitch;
    int expectedFrames;
  } cases[] = {
      {48000, 1.0f, 4800}, {48000, 2.0f, 2400}, {48000, 0.5f, 9600}, {24000, 1.0f, 4800}, {96000, 2.0f, 2400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.clipRate << " pitch " << c.pitch);
    Mixer mixer;
    const int clipFrames = c.clipRate / 10;  // 0.1 s of clip
    VoiceId v = voiceWith(mixer, constantClip(0.3f, clipFrames, c.clipRate));
    mixer.setPitch(v, c.pitch);
    mixer.play(v);
    EXPECT_EQ(framesUntilStopped(mixer, v), c.expectedFrames);
    EXPECT_DOUBLE_EQ(mixer.time(v), 0.0) << "a finished one-shot goes back to the start";
    EXPECT_EQ(mixer.playingVoiceCount(), 0);
  }
}

int zeroCrossings(const std::vector<float>& stereo) {
  int n = 0;
  // Compares the left sample of each frame with that of the frame before, hence the start at 2 and
  // the step of 2.
  for (size_t i = 2; i < stereo.size(); i += 2) n += (stereo[i - 2] < 0) != (stereo[i] < 0);
  return n;
}

TEST(Mixer, PitchTwoPlaysAnOctaveUp) {
  std::vector<float> sine(48000);
  // The half-sample offset keeps every sample off an exact zero, so each crossing is a plain
  // change of sign and is counted once.
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] =
        0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * (static_cast<double>(i) + 0.5) / 48000));
  auto crossings = [&](float pitch) {
    Mixer mixer;
    VoiceId v = voiceWith(mixer, makeClip(sine));
    mixer.setPitch(v, pitch);
    mixer.play(v);
    return zeroCrossings(pull(mixer, 12000));  // a quarter second of output
  };
  // A 440 Hz sine crosses zero 880 times a second, so 220 times in a quarter second and twice that
  // at pitch 2. Even then only 24000 of the 48000 clip frames are used, so the clip does not end
  // early.
  EXPECT_NEAR(crossings(1.0f), 220, 2);
  EXPECT_NEAR(crossings(2.0f), 440, 2);
}

TEST(Mixer, LoopWrapsToTheStartAndKeepsPlaying) {
  Mixer mixer;
  VoiceId v = voiceWith(mixer, rampClip(100));
  mixer.setLoop(v, true);
  mixer.play(v);
  const auto out = pull(mixer, 250);
  // Output frame 230 must read clip frame 30, which holds 0.3. A frame lost or repeated at the
  // seam would shift everything after it.
  for (int f = 0; f < 250; ++f) ASSERT_FLOAT_EQ(out[2 * f], (f % 100) / 100.0f) << "frame " << f;
  EXPECT_TRUE(mixer.isPlaying(v));
  // 250 frames are two passes of 100 and 50 frames of a third.
  EXPECT_NEAR(mixer.time(v), 50.0 / 48000, 1e-12);
}

TEST(Mixer, PauseHoldsThePositionAndResumeContinues) {
  Mixer mixer;
  VoiceId v = voiceWith(mixer, rampClip(1000));
  mixer.play(v);
  pull(mixer, 100);
  mixer.pause(v);
  EXPECT_FALSE(mixer.isPlaying(v));
  EXPECT_TRUE(mixer.isPaused(v));
  // Silence must be exact, and these 500 frames must not move the position, which is still 100
  // below.
  for (float s : pull(mixer, 500)) ASSERT_EQ(s, 0.0f);
  EXPECT_NEAR(mixer.time(v), 100.0 / 48000, 1e-12);
  mixer.resume(v);
  // The next unheard frame is clip frame 100. The single frame pulled here moves the voice on to
  // 101, which the second resume then has to deliver.
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 100 / 1000.0f);
  mixer.pause(v);
  mixer.play(v);  // playing a paused voice also continues where it was
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 101 / 1000.0f);
}

TEST(Mixer, StopFreesTheVoiceFromTheMixAndRewinds) {
  Mixer mixer;
  VoiceId v = voiceWith(mixer, rampClip(1000));
  // Looping rules out the clip's end as the reason the voice stops.
  mixer.setLoop(v, true);
  mixer.play(v);
  pull(mixer, 300);
  EXPECT_EQ(mixer.playingVoiceCount(), 1);
  mixer.stop(v);
  EXPECT_EQ(mixer.playingVoiceCount(), 0);
  EXPECT_FALSE(mixer.isPlaying(v));
  EXPECT_FALSE(mixer.isPaused(v));
  EXPECT_DOUBLE_EQ(mixer.time(v), 0.0);
  for (float s : pull(mixer, 100)) ASSERT_EQ(s, 0.0f);
  mixer.resume(v);  // a stopped voice is not resumed
  EXPECT_FALSE(mixer.isPlaying(v));
  mixer.play(v);
  // Index 2 is the left sample of the second frame. Clip frame 0 holds 0 and would look like
  // silence, so frame 1 is what proves the restart from the beginning.
  EXPECT_FLOAT_EQ(pull(mixer, 2)[2], 1 / 1000.0f);
}

TEST(Mixer, PlayPositionCanBeSetAndIsClampedToTheClip) {
  Mixer mixer;
  VoiceId v = voiceWith(mixer, rampClip(4800));
  // A position set on a stopped voice is kept, and play starts from it: 0.05 s is frame 2400 of
  // 4800.
  mixer.setTime(v, 0.05);
  EXPECT_DOUBLE_EQ(mixer.time(v), 0.05);
  mixer.play(v);
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 2400 / 4800.0f);
  mixer.setTime(v, -3.0);
  EXPECT_DOUBLE_EQ(mixer.time(v), 0.0);
  // 4800 frames at 48000 per second last 0.1 s, so the exact end is the highest position allowed.
  mixer.setTime(v, 99.0);
  EXPECT_DOUBLE_EQ(mixer.time(v), 0.1);
  // The voice is still playing at this point, so the checks below show that the swap itself stops
  // and rewinds it.
  mixer.setClip(v, rampClip(10));
  EXPECT_FALSE(mixer.isPlaying(v)) << "a new clip stops the voice";
  EXPECT_DOUBLE_EQ(mixer.time(v), 0.0);
}

TEST(Mixer, APositionAtTheVeryEndWrapsOrEnds) {
  Mixer mixer;
  VoiceId looped = voiceWith(mixer, rampClip(100));
  VoiceId once = voiceWith(mixer, rampClip(100));
  mixer.setLoop(looped, true);
  for (VoiceId v : {looped, once}) {
    // Frame 100 is one past the last frame of the clip, so reading there without a check would run
    // off the samples.
    mixer.setTime(v, 100.0 / Mixer::kOutputRate);
    mixer.play(v);
  }
  const auto out = pull(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], 0.0f) << "the loop starts over; the one-shot has nothing left";
  // Clip frame 1 of the looped voice alone; anything more would come from the finished one-shot.
  EXPECT_FLOAT_EQ(out[2], 0.01f);
  EXPECT_TRUE(mixer.isPlaying(looped));
  EXPECT_FALSE(mixer.isPlaying(once));
}

TEST(Mixer, AdvanceMovesVoicesLikeMixingDoes) {
  Mixer mixer;
  VoiceId once = voiceWith(mixer, constantClip(0.1f, 4800));  // 0.1 s
  VoiceId looped = voiceWith(mixer, constantClip(0.1f, 4800));
  mixer.setLoop(looped, true);
  mixer.setPitch(looped, 2.0f);
  mixer.play(once);
  mixer.play(looped);
  mixer.advance(0.075);
  EXPECT_TRUE(mixer.isPlaying(once));
  EXPECT_NEAR(mixer.time(once), 0.075, 1e-9);
  // 0.075 s at pitch 2 is 0.15 s of clip time, and one pass of 0.1 s is taken off.
  EXPECT_NEAR(mixer.time(looped), 0.05, 1e-9);  // 0.15 s of clip time, wrapped
  // The total of 0.105 s is just past the one-shot's 0.1 s.
  mixer.advance(0.03);
  EXPECT_FALSE(mixer.isPlaying(once));
  EXPECT_TRUE(mixer.isPlaying(looped));
}

TEST(Mixer, VolumeChangesRampInsteadOfStepping) {
  Mixer mixer;
  VoiceId v = voiceWith(mixer, constantClip(1.0f, 48000));
  mixer.play(v);
  // The voice has to be sounding at full gain before the change, otherwise there is no level to
  // ramp down from.
  pull(mixer, 10);
  mixer.setVolume(v, 0.0f);
  const auto out = pull(mixer, 300);
  EXPECT_GT(out[0], 0.9f);
  // The clip is constant, so a rise between two frames could only come from the gain.
  for (int f = 1; f < 300; ++f) ASSERT_LE(out[2 * f], out[2 * (f - 1)]);
  // 300 frames are 6.25 ms; by then the ramp must have arrived at exactly 0, not merely close to
  // it.
  EXPECT_EQ(out[2 * 299], 0.0f);
}

TEST(Mixer, StaleVoiceIdsAreIgnored) {
  Mixer mixer;
  VoiceId old = voiceWith(mixer, constantClip(0.5f, 100));
  mixer.play(old);
  mixer.destroyVoice(old);
  EXPECT_FALSE(mixer.isAlive(old));
  EXPECT_EQ(mixer.playingVoiceCount(), 0);
  VoiceId reused = mixer.createVoice();  // takes the freed slot
  EXPECT_EQ(reused.index, old.index);
  // The slot index is the same, so the ids must differ in something else, and that is how a stale
  // id is told from the new owner of the slot.
  EXPECT_NE(reused, old);
  // These calls through the old id must not reach the voice that now holds its slot, which still
  // has no clip and is not playing.
  mixer.setClip(old, constantClip(0.5f, 100));
  mixer.play(old);
  EXPECT_EQ(mixer.clip(reused), nullptr);
  EXPECT_FALSE(mixer.isPlaying(reused));
  EXPECT_FALSE(mixer.isPlaying(VoiceId{}));
}

TEST(Mixer, EmptyClipsEndAtOnceUnlessLooped) {
  Mixer mixer;
  VoiceId once = voiceWith(mixer, constantClip(0.0f, 0));
  VoiceId looped = voiceWith(mixer, constantClip(0.0f, 0));
  VoiceId noClip = mixer.createVoice();
  // A looped voice with no frames has nothing to wrap to. The mix must still return and leave it
  // playing silently, instead of searching for a next frame for ever.
  mixer.setLoop(looped, true);
  for (VoiceId v : {once, looped, noClip}) mixer.play(v);
  for (float s : pull(mixer, 10)) ASSERT_EQ(s, 0.0f);
  EXPECT_FALSE(mixer.isPlaying(once));
  EXPECT_TRUE(mixer.isPlaying(looped));
  EXPECT_FALSE(mixer.isPlaying(noClip));
}

TEST(Mixer, DeviceThreadAndMainThreadShareTheMixerSafely) {
  // A stand-in for the audio thread; run with the sanitizer preset to catch races on memory.
  Mixer mixer;
  // One clip is shared by many voices, so both threads use the same samples while voices come and
  // go.
  ClipPtr clip = constantClip(0.01f, 480);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> block(256 * 2);
    while (!done) {
      mixer.mix(block.data(), 256);
      std::this_thread::sleep_for(std::chrono::microseconds(50));  // a device asks for blocks, it does not spin
    }
  });
  for (int i = 0; i < 1000; ++i) {
    VoiceId v = voiceWith(mixer, clip);
    mixer.setLoop(v, i % 2 == 0);
    mixer.play(v);
    // Swaps the clip of a playing voice while the other thread may be mixing it, and lets go of
    // the old one.
    if (i % 3 == 0) mixer.setClip(v, constantClip(0.02f, 100));
    mixer.setPitch(v, 1.5f);
    // Keeps every fifth voice, 200 of 1000. Some of those have stopped through a clip swap or by
    // reaching their end, so the last check is an upper limit, not an exact count.
    if (i % 5 != 0) mixer.destroyVoice(v);
  }
  // The flag must be set before the join, or the loop never ends; the join must come before the
  // mixer goes out of scope, since the thread uses it by reference.
  done = true;
  audio.join();
  EXPECT_LE(mixer.playingVoiceCount(), 200);
}

TEST(Mixer, OpensTheDeviceOrRunsSilent) {
  Mixer mixer;
  // Whether a device exists depends on the machine, so the result is compared with the mixer's own
  // state and not expected to be true.
  const bool opened = mixer.openDevice();
  EXPECT_EQ(mixer.deviceOpen(), opened);
  EXPECT_EQ(mixer.openDevice(), opened) << "a second open changes nothing";
  VoiceId v = voiceWith(mixer, constantClip(0.1f, 100));
  // An open device may pull blocks before it is closed, and 100 frames last about 2 ms. Looping
  // keeps the voice playing through that.
  mixer.setLoop(v, true);
  mixer.play(v);
  mixer.closeDevice();
  EXPECT_FALSE(mixer.deviceOpen());
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 0.1f) << "closing the device leaves the voices alone";
}

}  // namespace

namespace {

// The same file played opened (streamed, or decoded on first play) and fully
// decoded up front: every stretch of output must match.
void expectOpenedPlaysLikeDecoded(const std::string& file, bool streamed) {
  const std::string path = std::string(MAHJONG_ASSETS_DIR) + "/sounds/" + file;
  ClipPtr opened = engine::openClipFile(path);
  ClipPtr decoded = engine::loadClipFile(path);
  ASSERT_FALSE(opened->loadFailed);
  ASSERT_EQ(opened->streamed(), streamed);
  EXPECT_TRUE(opened->samples.empty()) << "opening must not decode";
  EXPECT_NEAR(opened->length(), decoded->length(), 0.01);
  // Separate mixers keep the two outputs apart, so they can be compared sample by sample.
  Mixer a, b;
  VoiceId va = voiceWith(a, opened), vb = voiceWith(b, decoded);
  a.setLoop(va, true);
  b.setLoop(vb, true);
  a.play(va);
  b.play(vb);
  const double length = decoded->length();
  // From the start across several decoder blocks, after a seek forward, after
  // a seek back, and across the loop's seam; pitch below 1 crosses block edges slowly.
  const std::vector<std::pair<double, float>> stretches = {
      {-1, 1.0f}, {length * 0.6, 1.0f}, {0.3, 0.7f}, {length - 0.05, 1.0f}};
  for (const auto& [at, pitch] : stretches) {
    SCOPED_TRACE(testing::Message() << file << " from " << at << " s, pitch " << pitch);
    // A negative start means no seek, so the first stretch plays from where a new voice begins.
    if (at >= 0) a.setTime(va, at), b.setTime(vb, at);
    a.setPitch(va, pitch);
    b.setPitch(vb, pitch);
    // Twelve blocks of 1024 frames are about 0.26 s, which carries the last stretch, begun 0.05 s
    // before the end, across the seam.
    for (int block = 0; block < 12; ++block) {
      std::vector<float> x = pull(a, 1024), y = pull(b, 1024);
      for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(x[i], y[i], 1e-4f) << "block " << block << " sample " << i;
    }
  }
}

}  // namespace

TEST(OpenedClips, StreamedMusicAndLazyEffectsSoundAsIfDecodedWhole) {
  expectOpenedPlaysLikeDecoded("end_game_music.ogg", true);
  expectOpenedPlaysLikeDecoded("match_1.ogg", false);
}

TEST(OpenedClips, AdvancingWithoutADeviceDecodesNothing) {
  ClipPtr music = engine::openClipFile(std::string(MAHJONG_ASSETS_DIR) + "/sounds/match_2.ogg");
  Mixer mixer;
  VoiceId v = voiceWith(mixer, music);
  mixer.play(v);
  mixer.advance(0.25);
  EXPECT_NEAR(mixer.time(v), 0.25, 1e-3);
  // Moving the position needs only the clip's length and rate, so the samples stay empty even
  // though the voice has played for 0.25 s.
  EXPECT_TRUE(music->samples.empty());
  EXPECT_TRUE(mixer.isPlaying(v));
}
