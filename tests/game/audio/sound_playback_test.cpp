// The two scene behaviours on the effects player, and the set-up helper that
// builds the managers with every slot filled from assets/sounds.
#include "game/audio/sound_playback.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "game/audio/sound_setup.h"

namespace {

using audio_testing::clipOf;
using audio_testing::makeEffects;
using audio_testing::sourceOf;
using testing_support::TestWorld;

// Both behaviours borrow voices from the effects player's pool and own none themselves.
// LoopingSoundPlayback keeps what it borrows in audioSources, one slot for each sound, and has to
// give every voice back on Stop or destruction, since a loop never ends by itself.
// RandomDelaySoundPlayback keeps nothing and lets each one-shot run out. The set-up test loads two
// scenes that both build the managers and checks that the first pair stays. Behaviours are filled
// in within build, so their settings are in place before the first frame acts on them.
TEST(LoopingSoundPlayback, LoopsEverySoundAtFullVolumeUntilStopped) {
  TestWorld w;
  SoundFxManager* effects = makeEffects(w);
  // Half volume on the player makes the 1.0 on the voices below stand out as the loop's own
  // setting.
  effects->globalVolume = 0.5f;
  LoopingSoundPlayback* playback = nullptr;
  w.build([&](engine::World& world) {
    playback = world.createObject("Ambience")->addComponent<LoopingSoundPlayback>();
    playback->sounds = {clipOf(1.0, "wind"), clipOf(1.0, "birds")};
  });
  ASSERT_EQ(playback->audioSources.size(), 2u);
  // The slots are there before the first frame, sized to the sounds, but stay empty until playback
  // starts.
  EXPECT_FALSE(playback->audioSources[0]);
  w.frames(1);
  for (auto& slot : playback->audioSources) {
    ASSERT_TRUE(slot);
    EXPECT_TRUE(sourceOf(slot.get())->loop());
    EXPECT_FLOAT_EQ(sourceOf(slot.get())->volume(), 1.0f);
  }
  PooledAudioSource* first = playback->audioSources[0].get();
  playback->Play();  // filled slots are left alone
  EXPECT_EQ(playback->audioSources[0].get(), first);
  w.advance(3.0f);
  EXPECT_TRUE(sourceOf(first)->isPlaying());
  playback->Stop();
  // Stop hands the voice back to the pool and empties the slot. Both matter: a slot still pointing
  // at a returned voice would reach into whatever sound used it next, and Play leaves filled slots
  // alone.
  EXPECT_TRUE(first->isAvailable);
  EXPECT_FALSE(sourceOf(first)->isPlaying());
  for (auto& slot : playback->audioSources) EXPECT_FALSE(slot);
}

TEST(LoopingSoundPlayback, WaitsWhenNotAutostartedAndStopsWhenDestroyed) {
  TestWorld w;
  makeEffects(w);
  LoopingSoundPlayback* playback = nullptr;
  w.build([&](engine::World& world) {
    playback = world.createObject("Ambience")->addComponent<LoopingSoundPlayback>();
    playback->sounds = {clipOf(1.0, "wind")};
    playback->shouldAutostart = false;
  });
  w.frames(1);
  EXPECT_FALSE(playback->audioSources[0]);
  playback->Play();
  // The voice belongs to the pool, so this pointer stays good after the playback object is gone.
  PooledAudioSource* voice = playback->audioSources[0].get();
  ASSERT_NE(voice, nullptr);
  playback->object().destroy();
  // The destruction is carried out as the frame runs, and the loop's voice must be back in the
  // pool by then.
  w.frames(1);
  EXPECT_TRUE(voice->isAvailable) << "a loop must not outlive the object that owns it";
  EXPECT_FALSE(sourceOf(voice)->isPlaying());
}

TEST(RandomDelaySoundPlayback, RunsOneChainPerSoundPlusTheInitialOne) {
  TestWorld w;
  SoundFxManager* effects = makeEffects(w);
  RandomDelaySoundPlayback* playback = nullptr;
  w.build([&](engine::World& world) {
    playback = world.createObject("Birds")->addComponent<RandomDelaySoundPlayback>();
    playback->sounds = {clipOf(0.05, "tweet"), clipOf(0.05, "chirp")};
    // Equal limits take the chance out of the delay: every chain repeats exactly once a second.
    playback->minDelayInSeconds = 1.0f;
    playback->maxDelayInSeconds = 1.0f;
    playback->initialDelayInSeconds = 0.5f;
  });
  // Each effect takes the next voice, so the pool cursor counts the plays.
  struct Expect {
    float at;
    // The initial chain plays at 0.5, 1.5 and 2.5 s, and the chains of the two sounds play
    // together at 1.0 and 2.0 s. The totals are therefore 1, 3, 4, 6 and 7. The cursor can stand
    // for the count because 7 plays stay below the 32 voices, where it would wrap.
    int plays;
  } timeline[] = {{0.4f, 0}, {0.6f, 1}, {1.1f, 3}, {1.6f, 4}, {2.1f, 6}, {2.6f, 7}};
  float now = 0;
  for (const Expect& e : timeline) {
    // The table holds absolute times, so only the difference from the last one is advanced.
    w.advance(e.at - now);
    now = e.at;
    EXPECT_EQ(effects->currentAudioSourceIndex, e.plays) << "at " << e.at << " s";
  }
  for (int i = 0; i < 7; ++i) {
    engine::ClipPtr clip = sourceOf(effects->audioSources[static_cast<size_t>(i)].get())->clip();
    // A tweet holds its voice for 0.05 + 0.5 = 0.55 s and the clip is then cleared, so earlier
    // plays may show none. Which of the two sounds was picked is random, so either one passes.
    if (clip) {
      EXPECT_TRUE(clip == playback->sounds[0] || clip == playback->sounds[1]);
    }
  }
}

// Carries the object made inside the scene function out to the test, which compares it with the
// live instance.
engine::SceneObject* gEffectsMadeByFirstScene = nullptr;
// Registered at namespace scope, so both scenes are known by name before any test runs.
engine::SceneRegistration gSoundSceneA("AudioTestSoundSceneA", [](engine::World& world) {
  gEffectsMadeByFirstScene = sounds::createSoundManagers(world).effects;
});
// Builds the managers again, so loading this scene brings in a second pair while the first is
// still alive.
engine::SceneRegistration gSoundSceneB("AudioTestSoundSceneB",
                                       [](engine::World& world) { sounds::createSoundManagers(world); });

TEST(SoundSetup, FillsEverySlotAndTheManagersSurviveTheNextScene) {
  TestWorld w;
  ASSERT_TRUE(w.load("AudioTestSoundSceneA"));
  w.frames(1);
  SoundFxManager* effects = SoundFxManager::GetInstance();
  MusicManager* music = MusicManager::GetInstance();
  ASSERT_NE(effects, nullptr);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(&effects->object(), gEffectsMadeByFirstScene);
  // Holds the addresses of the slots, so a slot that was never filled shows up as null. That is
  // checked first, because the next line reads the clip.
  for (const engine::ClipPtr* slot :
       {&effects->popupOpenSound, &effects->joystickNavSound, &effects->buttonClickSound, &effects->startLevelSound,
        &effects->levelClearSound, &effects->levelFailSound, &effects->menuSlidingSound, &effects->newHighScoreSound,
        &effects->wallCollisionSound, &effects->perfectScoreSound, &effects->perfectScoreSound2,
        &effects->perfectScoreSound3, &effects->scoreSound}) {
    ASSERT_NE(*slot, nullptr);
    EXPECT_FALSE((*slot)->loadFailed) << (*slot)->path;
  }
  ASSERT_EQ(music->defaultMusicAudioClip.size(), 3u);
  for (auto& tune : music->defaultMusicAudioClip) EXPECT_FALSE(tune->loadFailed) << tune->path;
  // The one frame stepped after loading is enough to start the music, with no call from the test.
  EXPECT_TRUE(MusicManager::IsPlaying()) << "music starts on the first frame";
  EXPECT_NE(effects->musicAudioSource.get(), nullptr);

  // Board sounds, note tunes and the instrument clip come from functions of their own and sit in
  // no manager slot, so they are checked apart.
  const sounds::BoardSounds board = sounds::boardSounds();
  EXPECT_GE(board.matchSounds.size(), 3u);
  for (const engine::ClipPtr& clip :
       {board.click1aSound, board.click1bSound, board.badClickSound, board.lastTilesSound, board.noMoreMovesSound,
        board.winJingle, board.winCheerSound, board.winCheerSantaSound, board.startGameSound, board.noMoreHintSound,
        board.afterBonusVideoSound, board.endGameMusic})
    EXPECT_FALSE(clip->loadFailed) << clip->path;
  for (auto& clip : board.matchSounds) EXPECT_FALSE(clip->loadFailed);
  EXPECT_EQ(sounds::pentatonicTunes().size(), 5u);
  EXPECT_FALSE(sounds::instrumentClip()->loadFailed);

  ASSERT_TRUE(w.load("AudioTestSoundSceneB"));
  // The surplus pair from the second scene goes away during this frame, so the counts by name
  // below are taken after it.
  w.frames(1);
  // The same pointers as before the load show that the first pair was kept, not replaced by an
  // equal one.
  EXPECT_EQ(SoundFxManager::GetInstance(), effects);
  EXPECT_EQ(MusicManager::GetInstance(), music);
  EXPECT_EQ(w.world().findAllNamed("SoundFxManager").size(), 1u);
  EXPECT_EQ(w.world().findAllNamed("MusicManager").size(), 1u);
  EXPECT_EQ(w.world().findAllNamed("PooledAudioSource").size(), 32u);
}

}  // namespace
