// The music player: reading the switch and volume, starting on the first
// frame, focus loss and gain, swapping clips with music on and off, the slow
// fade-out, volumes, and the one-live-instance rule.
#include "game/audio/music_manager.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using audio_testing::clipOf;
using audio_testing::makeMusic;
using testing_support::TestWorld;

// Every test here builds its own TestWorld, sets any starting preference before makeMusic, and
// then steps frames or seconds of game time. Checks go two ways: through the static MusicManager
// calls and through the AudioSource on the manager's object, so the state that is reported and the
// state that is heard must agree. The switch is static and not held by an instance, which is why a
// second copy can change it. The helper looks the component up on each call and keeps no pointer,
// so it gives null once the source is destroyed.
engine::AudioSource* sourceOf(MusicManager* m) { return m->object().getComponent<engine::AudioSource>(); }

// Only the exact text "false" turns music off. An absent key, an empty string, "False" and "0" all
// leave it on. The effects player has the opposite rule, where a stored text must be exactly
// "true" to turn it on.
TEST(MusicManager, SwitchAndVolumeComeFromThePreferences) {
  struct Case {
    const char* label;
    const char* musicIsOn;  // nullptr: absent
    bool expectedOn;
  } cases[] = {{"absent", nullptr, true}, {"false", "false", false}, {"true", "true", true},
               {"False", "False", true},  {"0", "0", true},          {"empty", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestWorld w;
    if (c.musicIsOn) w.prefs().setString("musicIsOn", c.musicIsOn);
    MusicManager* m = makeMusic(w);
    EXPECT_EQ(MusicManager::IsOn(), c.expectedOn);
    // The remembered state starts equal to the switch, so it already holds a usable value before
    // focus has ever been lost.
    EXPECT_EQ(MusicManager::mWasOnBeforeLosingFocus, c.expectedOn);
    // 0.4 is the volume when no musicVolume is stored.
    EXPECT_FLOAT_EQ(m->globalVolume, 0.4f);
  }
  TestWorld w;
  w.prefs().setFloat("musicVolume", 0.8f);
  EXPECT_FLOAT_EQ(makeMusic(w)->globalVolume, 0.8f);
}

TEST(MusicManager, StartsOnItsFirstFrameWhenOnAndStoresTheSwitch) {
  TestWorld w;
  auto tune = clipOf(2.0, "tune");
  MusicManager* m = makeMusic(w, tune);
  // Building the manager with a clip starts nothing; playback waits for the first frame.
  EXPECT_FALSE(MusicManager::IsPlaying());
  w.frames(1);
  EXPECT_TRUE(MusicManager::IsPlaying());
  EXPECT_TRUE(sourceOf(m)->isPlaying());
  EXPECT_FLOAT_EQ(sourceOf(m)->volume(), 0.4f);
  EXPECT_EQ(MusicManager::GetPlayingAudioClip(), tune);
  // This test never sets the key, so finding "true" shows that the first frame writes the switch.
  EXPECT_EQ(w.prefs().getString("musicIsOn"), "true");
  // Five seconds is two and a half rounds of the 2 s clip, so a source that did not loop would
  // have ended.
  w.advance(5.0f);
  EXPECT_TRUE(sourceOf(m)->isPlaying()) << "the music loops";
}

TEST(MusicManager, StaysSilentOnItsFirstFrameWhenOff) {
  TestWorld w;
  w.prefs().setString("musicIsOn", "false");
  MusicManager* m = makeMusic(w, clipOf(2.0));
  w.frames(1);
  EXPECT_FALSE(MusicManager::IsPlaying());
  EXPECT_FALSE(sourceOf(m)->isPlaying());
  // The manager was given a clip, yet none is reported, because the call is about what plays and
  // not about what is loaded.
  EXPECT_EQ(MusicManager::GetPlayingAudioClip(), nullptr);
}

TEST(MusicManager, FocusLossStopsMusicAndFocusGainRestoresTheSwitch) {
  TestWorld w;
  MusicManager* m = makeMusic(w, clipOf(2.0));
  w.frames(1);
  // The first frame has stored "true". Removing the key lets the hasKey check below notice a write
  // made by either focus change.
  w.prefs().deleteKey("musicIsOn");
  w.world().notifyFocus(false);
  // Losing focus turns the switch itself off, besides stopping the source.
  EXPECT_FALSE(MusicManager::IsOn());
  EXPECT_FALSE(sourceOf(m)->isPlaying());
  w.world().notifyFocus(true);
  EXPECT_TRUE(MusicManager::IsOn());
  EXPECT_TRUE(sourceOf(m)->isPlaying());
  EXPECT_FALSE(w.prefs().hasKey("musicIsOn")) << "focus changes never write the switch";

  // The second round starts from off: the return of focus brings back the state from before the
  // loss and does not simply turn music on.
  MusicManager::TurnOn(false, true);
  w.world().notifyFocus(false);
  w.world().notifyFocus(true);
  EXPECT_FALSE(MusicManager::IsOn());
  EXPECT_FALSE(sourceOf(m)->isPlaying());
  EXPECT_EQ(w.prefs().getString("musicIsOn"), "false");
}

TEST(MusicManager, SwapMusicWhileOffSetsTheClipAndTurningOnPlaysIt) {
  TestWorld w;
  w.prefs().setString("musicIsOn", "false");
  MusicManager* m = makeMusic(w, clipOf(2.0, "first"));
  w.frames(1);
  auto next = clipOf(4.0, "next");
  // With music off, the clip, the loop flag and the 1.5 s start position are all set, but playing
  // waits for TurnOn.
  MusicManager::SwapMusic(next, 1.5f);
  EXPECT_EQ(sourceOf(m)->clip(), next);
  EXPECT_FALSE(sourceOf(m)->isPlaying());
  EXPECT_TRUE(sourceOf(m)->loop());
  MusicManager::TurnOn(true, true);
  EXPECT_TRUE(sourceOf(m)->isPlaying());
  // No time has passed since TurnOn, so the source stands at the position handed to SwapMusic
  // earlier.
  EXPECT_NEAR(sourceOf(m)->time(), 1.5f, 1e-4f);
  EXPECT_EQ(w.prefs().getString("musicIsOn"), "true");
}

TEST(MusicManager, SwapMusicWhileOnStartsTheNewClipAtOnce) {
  TestWorld w;
  MusicManager* m = makeMusic(w, clipOf(2.0, "first"));
  w.frames(1);
  auto next = clipOf(4.0, "next");
  MusicManager::SwapMusic(next, 0.0f);
  // No frame is stepped after the swap, so the new clip has to start inside the call.
  EXPECT_TRUE(sourceOf(m)->isPlaying());
  EXPECT_EQ(MusicManager::GetPlayingAudioClip(), next);
  MusicManager::SwapMusic(nullptr, 0.0f);
  EXPECT_EQ(MusicManager::GetPlayingAudioClip(), next) << "a missing clip changes nothing";
}

TEST(MusicManager, SwapToDefaultMusicPicksOneOfTheDefaultTunes) {
  TestWorld w;
  MusicManager* m = makeMusic(w);
  // The tunes are set after the manager is built, so SwapToDefaultMusic must read the list when it
  // is called.
  m->defaultMusicAudioClip = {clipOf(1.0, "a"), clipOf(1.0, "b"), clipOf(1.0, "c")};
  w.frames(1);
  // Which tune comes up is left open, so each of the five rounds only asks that it is in the list,
  // by comparing clip pointers.
  for (int i = 0; i < 5; ++i) {
    MusicManager::SwapToDefaultMusic();
    engine::ClipPtr playing = MusicManager::GetPlayingAudioClip();
    ASSERT_NE(playing, nullptr);
    EXPECT_NE(std::find(m->defaultMusicAudioClip.begin(), m->defaultMusicAudioClip.end(), playing),
              m->defaultMusicAudioClip.end());
    EXPECT_TRUE(sourceOf(m)->isPlaying());
    EXPECT_TRUE(sourceOf(m)->loop());
  }
}

TEST(MusicManager, FadeOutReachesSilenceThenStopsAndClearsTheClip) {
  TestWorld w;
  MusicManager* m = makeMusic(w, clipOf(3.0));
  w.frames(1);
  MusicManager::FadeOutMusic();
  EXPECT_LT(sourceOf(m)->volume(), 0.4f) << "the first step happens at once";
  w.advance(10.0f);
  // The volume falls by 0.015 a second, so 10 s take off 0.15 and leave 0.25. The tolerance leaves
  // room for the step taken at the call.
  EXPECT_NEAR(sourceOf(m)->volume(), 0.4f - 0.15f, 0.002f);
  EXPECT_TRUE(MusicManager::IsPlaying());
  // The total is now 27 s, just past the 26.7 s needed. The 3 s clip has to loop all that time to
  // stay audible.
  w.advance(17.0f);  // 0.4 / 0.015 = 26.7 s in all
  EXPECT_FALSE(MusicManager::IsPlaying());
  EXPECT_FALSE(sourceOf(m)->isPlaying());
  EXPECT_EQ(sourceOf(m)->clip(), nullptr);
  EXPECT_FALSE(m->isTaskRunning(MusicManager::FADE_OUT_TASK));
}

TEST(MusicManager, StopFadingHoldsTheVolume) {
  TestWorld w;
  MusicManager* m = makeMusic(w, clipOf(3.0));
  w.frames(1);
  MusicManager::FadeOutMusic();
  w.advance(2.0f);
  MusicManager::StopFading();
  // Two seconds of fading have brought the volume to about 0.37. A fade still running would take
  // off another 0.03 in the next two seconds.
  const float held = sourceOf(m)->volume();
  w.advance(2.0f);
  EXPECT_FLOAT_EQ(sourceOf(m)->volume(), held);
  MusicManager::FadeOutMusic();
  MusicManager::StopFadingOut();
  w.advance(1.0f);
  EXPECT_TRUE(sourceOf(m)->isPlaying());
}

TEST(MusicManager, SetGlobalVolumeStoresAndAppliesIt) {
  TestWorld w;
  MusicManager* m = makeMusic(w, clipOf(3.0));
  w.frames(1);
  MusicManager::SetGlobalVolume(0.7f);
  EXPECT_FLOAT_EQ(m->globalVolume, 0.7f);
  EXPECT_FLOAT_EQ(sourceOf(m)->volume(), 0.7f);
  EXPECT_FLOAT_EQ(w.prefs().getFloat("musicVolume"), 0.7f);

  // Without an audio source the current volume is stored and nothing changes.
  w.world().destroy(sourceOf(m));
  // The frame lets the destruction finish; the assertion after it makes sure the source is really
  // gone before the volume is set again.
  w.frames(1);
  ASSERT_EQ(sourceOf(m), nullptr);
  MusicManager::SetGlobalVolume(0.2f);
  EXPECT_FLOAT_EQ(m->globalVolume, 0.7f);
  EXPECT_FLOAT_EQ(w.prefs().getFloat("musicVolume"), 0.7f);
}

TEST(MusicManager, ASecondCopyRefreshesTheSwitchThenDestroysItself) {
  TestWorld w;
  MusicManager* first = makeMusic(w, clipOf(2.0), "First");
  w.frames(1);
  // The stored switch changes while the first manager is alive with music on, so only a fresh read
  // by the second copy can turn it off.
  w.prefs().setString("musicIsOn", "false");
  MusicManager* second = makeMusic(w, clipOf(2.0), "Second");
  EXPECT_FALSE(MusicManager::IsOn());
  // The copy is marked but still exists, so it can be read here. After the next frame the pointer
  // must not be used, which is why the last check looks the object up by name.
  EXPECT_TRUE(second->object().destroyRequested());
  w.frames(1);
  EXPECT_EQ(MusicManager::GetInstance(), first);
  EXPECT_EQ(w.find("Second"), nullptr);
}

}  // namespace
