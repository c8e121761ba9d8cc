// Looping and randomly repeating scene sounds.
#include "game/audio/sound_playback.h"

#include "engine/random.h"
#include "game/audio/sound_fx_manager.h"

// ---------------------------------------------------------------- looping

const engine::OperationTable& LoopingSoundPlayback::operations() const {
  static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                  .op("Play", &LoopingSoundPlayback::Play)
                                                  .op("Stop", &LoopingSoundPlayback::Stop);
  return table;
}

void LoopingSoundPlayback::onCreate() {
  // Starts with one empty slot per sound, which Play reads as "not looping yet".
  if (!sounds.empty()) audioSources.assign(sounds.size(), {});
}

void LoopingSoundPlayback::onFirstFrame() {
  if (shouldAutostart) Play();
}

void LoopingSoundPlayback::onDestroy() { Stop(); }

void LoopingSoundPlayback::Play() {
  SoundFxManager* manager = SoundFxManager::GetInstance();
  if (!manager) return;
  // Matches the slots to the list again in case sounds has changed size since creation.
  audioSources.resize(sounds.size());
  // A filled slot is skipped, so calling Play twice does not stack a second loop on the same
  // sound. A missing clip yields no voice, and its slot stays empty.
  for (size_t i = 0; i < sounds.size(); ++i)
    if (!audioSources[i]) audioSources[i] = manager->Loop(sounds[i], 1.0f);
}

void LoopingSoundPlayback::Stop() {
  for (auto& slot : audioSources) {
    if (PooledAudioSource* voice = slot.get()) voice->Stop();
    // An emptied slot lets a later Play start the sound again, and drops the hold on a voice the
    // pool may now give to another sound.
    slot.reset();
  }
}

// ---------------------------------------------------------------- random delay

namespace {
constexpr const char* kPlaySound = "PlaySound";
}

const engine::OperationTable& RandomDelaySoundPlayback::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations()).op(kPlaySound, &RandomDelaySoundPlayback::PlaySound);
  return table;
}

float RandomDelaySoundPlayback::randomDelay() const {
  return engine::rng().range(minDelayInSeconds, maxDelayInSeconds);
}

void RandomDelaySoundPlayback::onFirstFrame() {
  // One chain per sound plus one after the initial delay: k sounds run k + 1 chains.
  for (size_t i = 0; i < sounds.size(); ++i) callLater(kPlaySound, randomDelay());
  // With three sounds and the default 5 s delays, four chains run, so about four sounds are played
  // every 5 s.
  callLater(kPlaySound, initialDelayInSeconds);
}

void RandomDelaySoundPlayback::PlaySound() {
  if (!sounds.empty()) {
    const auto& clip = sounds[static_cast<size_t>(engine::rng().range(0, static_cast<int>(sounds.size())))];
    if (SoundFxManager* manager = SoundFxManager::GetInstance()) manager->Play(clip);
  }
  // Rescheduled even if the list is empty or there is no effects player, so the chain survives and
  // picks up sounds once both exist.
  callLater(kPlaySound, randomDelay());
}
