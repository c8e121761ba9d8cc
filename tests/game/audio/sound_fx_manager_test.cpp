// The effects player: pool creation, voice choice, one-shot release on the
// game clock, loops and the on/off switch, fades, volumes and preferences,
// and the one-live-instance rule.
#include "game/audio/sound_fx_manager.h"

#include <gtest/gtest.h>
#include <set>

#include "audio_fixture.h"

namespace {

using audio_testing::clipOf;
using audio_testing::makeEffects;
using audio_testing::sourceOf;
using testing_support::TestWorld;

// Follows the voices of the pool through their cycle: Play and Loop get one from
// GetFreeAudioSource, which leaves currentAudioSourceIndex one past the voice it chose. A one-shot
// comes back by itself as game time advances, while a loop keeps its voice until it is stopped,
// faded out or taken over. Tests read the cursor both to know which voice comes next and to prove
// that a call took none, so fixed indices into audioSources count on a fresh pool that starts at
// voice 0. busyCount skips empty slots, as a slot may hold no voice.
int busyCount(const SoundFxManager& m) {
  int n = 0;
  for (auto& v : m.audioSources) n += v && !v->isAvailable;
  return n;
}

TEST(SoundFxManager, CreatesThirtyTwoVoicesWhenTheSceneSetsNone) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  ASSERT_EQ(m, SoundFxManager::GetInstance());
  ASSERT_EQ(m->audioSources.size(), 32u);
  // Collects the raw pointers; a set size of 32 proves that no two slots share a voice.
  std::set<PooledAudioSource*> distinct;
  for (auto& v : m->audioSources) {
    ASSERT_TRUE(v);
    EXPECT_EQ(v->object().name(), "PooledAudioSource");
    // Voices are children of the manager's object, so they stay with it when another scene is
    // loaded.
    EXPECT_EQ(v->object().parent(), &m->object());
    EXPECT_TRUE(v->isAvailable);
    ASSERT_NE(sourceOf(v.get()), nullptr);
    // A pooled source must stay silent until a sound is assigned and played.
    EXPECT_FALSE(sourceOf(v.get())->playOnCreation);
    distinct.insert(v.get());
  }
  EXPECT_EQ(distinct.size(), 32u);
  EXPECT_EQ(m->currentAudioSourceIndex, 0);
}

TEST(SoundFxManager, KeepsAPoolSetOnTheSceneObject) {
  TestWorld w;
  SoundFxManager* m = nullptr;
  w.build([&](engine::World& world) {
    engine::SceneObject* o = world.createObject("SoundFxManager");
    m = o->addComponent<SoundFxManager>();
    // The voices are added within build, right after the component, so the manager finds a filled
    // pool and makes none of its own: 3 stays 3 instead of growing to 32.
    for (int i = 0; i < 3; ++i) {
      auto* voice = world.createObject("Voice", o)->addComponent<PooledAudioSource>();
      voice->Init();
      m->audioSources.emplace_back(voice);
    }
  });
  EXPECT_EQ(m->audioSources.size(), 3u);
}

TEST(SoundFxManager, HandsOutFreeVoicesInRotation) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  EXPECT_EQ(m->GetFreeAudioSource(), m->audioSources[0].get());
  EXPECT_EQ(m->GetFreeAudioSource(), m->audioSources[1].get());
  // Set by hand, so no sound is needed to make the voice busy.
  m->audioSources[2]->isAvailable = false;  // a busy voice is skipped
  EXPECT_EQ(m->GetFreeAudioSource(), m->audioSources[3].get());
  // Voice 3 was handed out after 2 was passed over, so the cursor is 4. It follows the voice
  // chosen, not the number of calls.
  EXPECT_EQ(m->currentAudioSourceIndex, 4);
}

TEST(SoundFxManager, WithEveryVoiceBusyTheOneAtTheCursorIsTakenOver) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  auto old = clipOf(10.0, "old");
  // No time passes, so each 10 s sound keeps its voice. The 32 plays fill the pool and bring the
  // cursor from 31 back round to 0.
  for (int i = 0; i < 32; ++i) m->Play(old);
  ASSERT_EQ(busyCount(*m), 32);
  ASSERT_EQ(m->currentAudioSourceIndex, 0);
  auto fresh = clipOf(1.0, "fresh");
  m->Play(fresh);
  // Voice 0 got its sound first, so the takeover cuts off the oldest one. The new sound is never
  // dropped for lack of a voice.
  EXPECT_EQ(sourceOf(m->audioSources[0].get())->clip(), fresh);
  EXPECT_EQ(m->currentAudioSourceIndex, 1);
}

TEST(SoundFxManager, LoopingVoicesAreHandedOutLast) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  auto old = clipOf(10.0, "old");
  auto loop = clipOf(1.0, "loop");
  m->Loop(loop);  // voice 0
  m->Loop(loop);  // voice 1
  for (int i = 2; i < 32; ++i) m->Play(old);
  ASSERT_EQ(m->currentAudioSourceIndex, 0);
  // The cursor points at a looping voice: the next non-looping one, busy or not, is taken.
  PooledAudioSource* chosen = m->GetFreeAudioSource();
  // Voices 0 and 1 loop and are passed over. Voice 2 is busy with a one-shot, which may be cut
  // off, so it is taken and the cursor moves to 3.
  EXPECT_EQ(chosen, m->audioSources[2].get());
  EXPECT_EQ(m->currentAudioSourceIndex, 3);
  EXPECT_TRUE(sourceOf(m->audioSources[0].get())->isPlaying()) << "the loop plays on";

  // With every voice looping, the one at the cursor is taken after all.
  for (int i = 0; i < 32; ++i) m->audioSources[i]->Loop(loop, 1.0f);
  // A cursor away from 0 shows that the fallback goes by the cursor and does not start again at
  // the first voice.
  m->currentAudioSourceIndex = 5;
  EXPECT_EQ(m->GetFreeAudioSource(), m->audioSources[5].get());
  EXPECT_EQ(m->currentAudioSourceIndex, 6);
}

TEST(SoundFxManager, OneShotVoiceIsFreedHalfASecondAfterItsClip) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  auto clip = clipOf(0.3);
  m->Play(clip, 0.7f);
  PooledAudioSource* voice = m->audioSources[0].get();
  engine::AudioSource* source = sourceOf(voice);
  EXPECT_FALSE(voice->isAvailable);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
  EXPECT_TRUE(m->IsPlaying(clip));
  EXPECT_EQ(m->GetAudioSourcePlaying(clip), voice);
  // The hold is 0.3 + 0.5 = 0.8 s. The test looks at 0.78 s, just before it ends, and then at 0.82
  // s, just after.
  w.advance(0.78f);
  EXPECT_FALSE(voice->isAvailable) << "still held until clip length + 0.5 s";
  EXPECT_FALSE(source->isPlaying()) << "though the clip itself has ended";
  w.advance(0.04f);
  EXPECT_TRUE(voice->isAvailable);
  // Release clears the clip and puts the pitch back to 1, so nothing of this sound carries over to
  // the voice's next user.
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  EXPECT_FALSE(m->IsPlaying(clip));
}

TEST(SoundFxManager, AnEarlierEndNeverCutsOffTheVoicesNextSound) {
  TestWorld w;
  SoundFxManager* m = nullptr;
  w.build([&](engine::World& world) {
    engine::SceneObject* o = world.createObject("SoundFxManager");
    m = o->addComponent<SoundFxManager>();
    // With a single voice in the pool, the loop below has to reuse the one that was just stopped.
    auto* voice = world.createObject("Voice", o)->addComponent<PooledAudioSource>();
    voice->Init();
    m->audioSources.emplace_back(voice);
  });
  m->Play(clipOf(0.2));  // would end the voice at 0.7 s
  m->StopAllSounds();
  PooledAudioSource* looping = m->Loop(clipOf(1.0, "loop"));
  ASSERT_EQ(looping, m->audioSources[0].get());
  // This runs past 0.7 s, when the stopped one-shot would have ended. That old end must no longer
  // apply, or it would free the voice in the middle of the loop.
  w.advance(1.0f);
  EXPECT_FALSE(looping->isAvailable);
  EXPECT_TRUE(sourceOf(looping)->isPlaying());
}

TEST(SoundFxManager, PlayArgumentsAndMissingClips) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  // Differs from the default of 1.0, so the -1 below can be seen to pick up the current value.
  m->globalVolume = 0.6f;
  auto clip = clipOf(1.0);
  m->Play(clip, -1.0f, 1.5f);
  engine::AudioSource* first = sourceOf(m->audioSources[0].get());
  EXPECT_FLOAT_EQ(first->volume(), 0.6f) << "-1 means the global volume";
  EXPECT_FLOAT_EQ(first->pitch(), 1.5f);
  EXPECT_FALSE(first->loop());

  // Voice 0 holds the first sound, so round i lands on voice i + 1. No time passes and the voices
  // go in rotation, so 21 is next after the loop.
  for (int i = 0; i < 20; ++i) {
    m->PlayRandomPitch(clip, true, 0.5f);
    const float pitch = sourceOf(m->audioSources[static_cast<size_t>(i + 1)].get())->pitch();
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.65f);
  }
  m->PlayRandomPitch(clip, false, -1.0f);
  // With the flag false the pitch stays at 1, though the call is the same one that draws random
  // pitches.
  EXPECT_FLOAT_EQ(sourceOf(m->audioSources[21].get())->pitch(), 1.0f);

  const int cursor = m->currentAudioSourceIndex;
  m->Play(engine::ClipPtr{});
  m->Play(engine::ClipPtr{}, 1.0f, 1.0f);
  EXPECT_EQ(m->Loop(engine::ClipPtr{}), nullptr);
  // The cast selects the overload that takes an AudioSource.
  m->Play(static_cast<engine::AudioSource*>(nullptr));
  m->FadeOut(nullptr);
  EXPECT_EQ(m->currentAudioSourceIndex, cursor) << "missing clips take no voice";
}

TEST(SoundFxManager, SwitchingOffPausesLoopsAndLetsOneShotsFinish) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  auto loop = clipOf(1.0, "loop");
  auto shot = clipOf(0.5, "shot");
  PooledAudioSource* looping = m->Loop(loop);
  m->Play(shot);
  PooledAudioSource* oneShot = m->audioSources[1].get();
  // Three rounds of the loop, and well past the 0.5 + 0.5 = 1 s after which the one-shot's voice
  // is free.
  w.advance(3.0f);
  EXPECT_TRUE(sourceOf(looping)->isPlaying()) << "a loop never ends by itself";
  EXPECT_TRUE(oneShot->isAvailable);
  m->Play(shot);
  // Voice 1 is free again, but the search goes on from the cursor, so this sound gets voice 2.
  oneShot = m->audioSources[2].get();

  m->TurnOn(false);
  EXPECT_FALSE(m->IsOn());
  EXPECT_EQ(w.prefs().getString("soundIsOn"), "false");
  EXPECT_TRUE(sourceOf(looping)->isPaused());
  // A paused loop keeps its voice reserved; if it were free, another sound could take it and
  // nothing would be left to resume.
  EXPECT_FALSE(looping->isAvailable);
  EXPECT_TRUE(sourceOf(oneShot)->isPlaying()) << "one-shots started before the switch run on";

  const int cursor = m->currentAudioSourceIndex;
  m->Play(shot);
  EXPECT_EQ(m->currentAudioSourceIndex, cursor) << "Play while off leaves the pool alone";
  // Unlike Play, Loop takes a voice even when sound is off. The caller gets a handle to keep, and
  // the loop starts when the switch comes back on.
  PooledAudioSource* pausedLoop = m->Loop(clipOf(1.0, "loop2"));
  ASSERT_NE(pausedLoop, nullptr);
  EXPECT_TRUE(sourceOf(pausedLoop)->isPaused()) << "Loop while off gives a paused voice";

  m->TurnOn(true);
  EXPECT_EQ(w.prefs().getString("soundIsOn"), "true");
  EXPECT_TRUE(sourceOf(looping)->isPlaying());
  EXPECT_TRUE(sourceOf(pausedLoop)->isPlaying());
}

TEST(SoundFxManager, FadeOutLowersEveryVoiceOfTheClipToSilenceThenStopsIt) {
  TestWorld w;  // 100 frames a second
  SoundFxManager* m = makeEffects(w);
  auto loop = clipOf(1.0, "loop");
  auto other = clipOf(1.0, "other");
  PooledAudioSource* a = m->Loop(loop, 1.0f);
  PooledAudioSource* b = m->Loop(loop, 0.5f);
  PooledAudioSource* untouched = m->Loop(other, 1.0f);
  w.frames(1);
  // The fade is chosen by clip, so one call reaches both voices that loop it and leaves the third
  // alone.
  m->FadeOut(loop);
  EXPECT_LT(sourceOf(a)->volume(), 1.0f) << "the first step happens at once";
  w.advance(4.0f);
  // The volume falls by 0.125 a second: 4 s take 1.0 down to 0.5, and the full way to silence
  // lasts 8 s.
  EXPECT_NEAR(sourceOf(a)->volume(), 0.5f, 0.01f);
  // This voice began at 0.5 and is due to reach zero right at 4 s, so both the last silent moment
  // and the stopped state are accepted.
  EXPECT_TRUE(sourceOf(b)->volume() == 0.0f || !sourceOf(b)->isPlaying());
  // 8.05 s in all, just past the 8 s that the louder voice needs.
  w.advance(4.05f);
  EXPECT_FLOAT_EQ(sourceOf(a)->volume(), 0.0f);
  EXPECT_TRUE(a->isAvailable);
  EXPECT_TRUE(b->isAvailable);
  EXPECT_FALSE(sourceOf(a)->isPlaying());
  // The loop flag is cleared as well, so the freed voice is no longer passed over as a looping
  // one.
  EXPECT_FALSE(sourceOf(a)->loop());
  EXPECT_TRUE(sourceOf(untouched)->isPlaying());
  EXPECT_FLOAT_EQ(sourceOf(untouched)->volume(), 1.0f);
}

// An absent key means on, but once something is stored only the exact text "true" does. "True",
// "yes" and an empty string all turn sound off.
TEST(SoundFxManager, VolumeAndSwitchComeFromThePreferences) {
  struct Case {
    const char* label;
    const char* soundIsOn;  // nullptr: absent
    bool expectedOn;
  } cases[] = {{"absent", nullptr, true}, {"true", "true", true}, {"false", "false", false},
               {"True", "True", false},   {"yes", "yes", false},  {"empty", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestWorld w;
    if (c.soundIsOn) w.prefs().setString("soundIsOn", c.soundIsOn);
    SoundFxManager* m = makeEffects(w);
    EXPECT_EQ(m->IsOn(), c.expectedOn);
    EXPECT_FLOAT_EQ(m->globalVolume, 1.0f);
  }
  TestWorld w;
  w.prefs().setFloat("soundVolume", 0.3f);
  EXPECT_FLOAT_EQ(makeEffects(w)->globalVolume, 0.3f);
}

TEST(SoundFxManager, VolumeMessagesSetButOnlyTheSetterStores) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  // The message carries a percentage, so 50 becomes 0.5. It changes the volume in memory and
  // leaves storing to SetGlobalVolume.
  m->OnSoundVolumeChanged(50);
  EXPECT_FLOAT_EQ(m->globalVolume, 0.5f);
  EXPECT_FALSE(w.prefs().hasKey("soundVolume"));
  w.world().broadcast("OnSoundVolumeChanged", 25.0f);
  EXPECT_FLOAT_EQ(m->globalVolume, 0.25f);
  // A whole-percent slider at 53% sends 0.53f * 100, a hair below 53.
  w.world().broadcast("OnSoundVolumeChanged", 0.53f * 100.0f);
  // Cutting off the fraction would turn the value just below 53 into 52 and give 0.52.
  EXPECT_FLOAT_EQ(m->globalVolume, 0.53f);
  EXPECT_FALSE(w.prefs().hasKey("soundVolume"));
  m->SetGlobalVolume(0.5f);
  EXPECT_FLOAT_EQ(w.prefs().getFloat("soundVolume"), 0.5f);
}

TEST(SoundFxManager, OwnAudioSourcePlaysAndStops) {
  TestWorld w;
  SoundFxManager* m = makeEffects(w);
  w.frames(1);
  engine::AudioSource* own = m->musicAudioSource.get();
  ASSERT_EQ(own, m->object().getComponent<engine::AudioSource>());
  own->setClip(clipOf(5.0));
  // The source takes its volume from globalVolume when PlayMusic is called, so the value is set
  // first.
  m->globalVolume = 0.4f;
  m->PlayMusic();
  EXPECT_TRUE(own->isPlaying());
  EXPECT_FLOAT_EQ(own->volume(), 0.4f);
  m->StopMusic();
  EXPECT_FALSE(own->isPlaying());
}

TEST(SoundFxManager, ASecondManagerDestroysItsOwnCopyAndTheFirstSurvivesLoads) {
  // Static, so the scene is registered once even if the test is repeated within one run.
  static engine::SceneRegistration emptyScene("AudioTestEmptyScene", [](engine::World&) {});
  TestWorld w;
  SoundFxManager* first = makeEffects(w, "First");
  SoundFxManager* second = makeEffects(w, "Second");
  EXPECT_EQ(SoundFxManager::GetInstance(), first);
  // The second copy is marked but still readable until the next frame, after which its pointer
  // must not be used.
  EXPECT_TRUE(second->object().destroyRequested());
  w.frames(1);
  EXPECT_EQ(w.find("Second"), nullptr);
  w.load("AudioTestEmptyScene");
  w.frames(1);
  EXPECT_EQ(w.find("First"), &first->object());
  EXPECT_EQ(SoundFxManager::GetInstance(), first);
  // 32 and not 64: no voices of the second manager are left, and the first keeps all of its own
  // through the load.
  EXPECT_EQ(w.world().findAllNamed("PooledAudioSource").size(), 32u);
  for (auto& v : first->audioSources) EXPECT_TRUE(v);
}

}  // namespace
