// The sound-effect player and its voice pool.
#include "game/audio/sound_fx_manager.h"

#include <cmath>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {
// Plays effects by borrowing voices from a fixed pool and setting their clip, volume and pitch.
// GetFreeAudioSource picks the voice for each pooled play or loop and advances a shared cursor, so
// reuse is spread around the pool. One-shots are dropped while effects are off, but pooled loops
// are started and paused so that TurnOn can resume them. Fades run as one task per voice, and
// searches match voices by the clip they hold.
constexpr const char* kSoundIsOnKey = "soundIsOn";
constexpr const char* kSoundVolumeKey = "soundVolume";
constexpr const char* kFadeOutTask = "FadeOutEffect";
}  // namespace

engine::Weak<SoundFxManager> SoundFxManager::mInstance;

SoundFxManager* SoundFxManager::GetInstance() { return mInstance.get(); }

const engine::OperationTable& SoundFxManager::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations())
          .op("OnSoundVolumeChanged", &SoundFxManager::onSoundVolumeChangedMessage)
          .op("PlayClickSound", &SoundFxManager::PlayClickSound)
          .op("StopAllSounds", &SoundFxManager::StopAllSounds);
  return table;
}

void SoundFxManager::onCreate() {
  // Only the exact text "true" counts as on; any other stored value switches effects off.
  mIsOn = engine::prefs().getString(kSoundIsOnKey, "true") == "true";
  if (SoundFxManager* live = mInstance.get(); live && live != this) {
    engine::log::debug("SoundFxManager: another instance is live; destroying this copy");
    object().destroy();
    return;
  }
  mInstance = this;
  currentAudioSourceIndex = 0;
  // Expired handles go first, so a list holding nothing but dead voices counts as empty and is
  // rebuilt. A partly filled pool is kept at its size, not topped up to 32.
  std::erase_if(audioSources, [](const engine::Weak<PooledAudioSource>& v) { return !v; });
  if (audioSources.empty()) {
    for (int i = 0; i < DEFAULT_NUMBER_OF_AUDIO_SOURCES; ++i) {
      engine::SceneObject* voiceObject = world().createObject("PooledAudioSource", &object());
      auto* voice = voiceObject->addComponent<PooledAudioSource>();
      // Adds the audio source; a voice without one ignores every play call.
      voice->Init();
      audioSources.emplace_back(voice);
    }
  }
  globalVolume = engine::prefs().getFloat(kSoundVolumeKey, 1.0f);
  world().keepAcrossLoads(&object());
}

void SoundFxManager::onFirstFrame() { musicAudioSource = object().getComponent<engine::AudioSource>(); }

void SoundFxManager::onDestroy() {
  if (mInstance.get() == this) mInstance.reset();
}

// Null means either an index outside the pool or a voice that no longer exists; callers treat both
// alike.
PooledAudioSource* SoundFxManager::voiceAt(int index) const {
  if (index < 0 || index >= static_cast<int>(audioSources.size())) return nullptr;
  return audioSources[static_cast<size_t>(index)].get();
}

// Picks in rotation. With four voices, the cursor at 2 and voice 2 busy but 3 free, it returns
// voice 3 and leaves the cursor at 0. The result can be null if the pool is empty or the chosen
// handle has expired.
PooledAudioSource* SoundFxManager::GetFreeAudioSource() {
  const int n = static_cast<int>(audioSources.size());
  if (n == 0) return nullptr;
  // Brings any index into 0..n-1, negatives included: with n = 32, -1 becomes 31. The index is a
  // public field and the pool size may differ from it.
  int cursor = ((currentAudioSourceIndex % n) + n) % n;
  // 1. The first free voice from the cursor on; after a whole lap without one,
  //    the voice at the cursor is taken over.
  for (int k = 0; k < n; ++k) {
    const int index = (cursor + k) % n;
    if (PooledAudioSource* v = voiceAt(index); v && v->isAvailable) {
      cursor = index;
      break;
    }
  }
  // 2. Never hand out a looping voice while a non-looping one exists.
  auto loops = [this](int index) {
    PooledAudioSource* v = voiceAt(index);
    engine::AudioSource* source = v ? v->audioSource.get() : nullptr;
    return source && source->loop();
  };
  // Reached with a looping voice mainly when no voice is free; a busy one-shot is then cut short
  // rather than a loop.
  if (loops(cursor)) {
    const int from = (cursor + 1) % n;
    for (int k = 0; k < n; ++k) {
      // The scan starts one past the cursor and its last step returns to it. If all four voices
      // loop and the cursor is 1, it visits 2, 3, 0, 1 and voice 1 is taken.
      cursor = (from + k) % n;
      if (!loops(cursor)) break;
    }
  }
  // 3. Hand it out and move on.
  PooledAudioSource* chosen = voiceAt(cursor);
  currentAudioSourceIndex = (cursor + 1) % n;
  return chosen;
}

void SoundFxManager::Play(const engine::ClipPtr& audioClipToPlay) { Play(audioClipToPlay, globalVolume); }

// The volume goes to the voice as given; -1 is not translated to globalVolume in this overload.
void SoundFxManager::Play(const engine::ClipPtr& audioClipToPlay, float volume) {
  if (!mIsOn || !audioClipToPlay) return;
  if (PooledAudioSource* voice = GetFreeAudioSource()) voice->Play(audioClipToPlay, volume);
}

void SoundFxManager::Play(const engine::ClipPtr& clip, float volume, float pitch) {
  if (!mIsOn || !clip) return;
  PooledAudioSource* voice = GetFreeAudioSource();
  engine::AudioSource* source = voice ? voice->audioSource.get() : nullptr;
  if (!source) return;
  // Pitch and volume must be set before PlayOnly, which starts the clip with whatever the source
  // holds.
  source->setPitch(pitch);
  source->setVolume(volumeOrGlobal(volume));
  voice->PlayOnly(clip);
}

void SoundFxManager::PlayRandomPitch(const engine::ClipPtr& clip, bool shouldRandomizePitch, float volume) {
  if (!mIsOn || !clip) return;
  // Gives a pitch from 0.9 to 1.65, so repeated effects vary and are more often raised than
  // lowered.
  const float pitch = shouldRandomizePitch ? 1.65f - engine::rng().range(0.0f, 0.75f) : 1.0f;
  Play(clip, volume, pitch);
}

void SoundFxManager::Play(engine::AudioSource* audioSourceToPlay) { Play(audioSourceToPlay, globalVolume); }

void SoundFxManager::Play(engine::AudioSource* audioSourceToPlay, float volume) {
  if (!mIsOn || !audioSourceToPlay) return;
  audioSourceToPlay->setVolume(volumeOrGlobal(volume));
  audioSourceToPlay->play();
}

PooledAudioSource* SoundFxManager::Loop(const engine::ClipPtr& audioClipToPlay) {
  return Loop(audioClipToPlay, globalVolume);
}

// Unlike the one-shots, this takes a voice even while effects are off. The returned voice is the
// caller's means of stopping the loop.
PooledAudioSource* SoundFxManager::Loop(const engine::ClipPtr& audioClipToPlay, float volume) {
  if (!audioClipToPlay) return nullptr;
  PooledAudioSource* voice = GetFreeAudioSource();
  if (!voice) return nullptr;
  voice->Loop(audioClipToPlay, volume);
  if (!mIsOn) voice->Pause(true);  // resumes when effects are switched on
  return voice;
}

void SoundFxManager::Loop(engine::AudioSource* audioSource, float volume) {
  if (!audioSource) return;
  audioSource->setLoop(true);
  audioSource->setPitch(1.0f);
  audioSource->setVolume(volume);
  audioSource->play();
}

// Several voices may hold the same clip, and each gets its own fade task.
void SoundFxManager::FadeOut(const engine::ClipPtr& audioClip) {
  if (!audioClip) return;
  for (auto& handle : audioSources) {
    PooledAudioSource* voice = handle.get();
    engine::AudioSource* source = voice ? voice->audioSource.get() : nullptr;
    if (source && source->clip() == audioClip) startTask(kFadeOutTask, fadeOutEffect(handle));
  }
}

engine::Task SoundFxManager::fadeOutEffect(engine::Weak<PooledAudioSource> voice) {
  for (;;) {
    // Looked up again each frame, because the voice may be destroyed while the task waits.
    PooledAudioSource* v = voice.get();
    engine::AudioSource* source = v ? v->audioSource.get() : nullptr;
    if (!source) co_return;
    if (source->volume() <= 0.0f) {
      // Stop also frees the voice for reuse. From volume 0.5 this point comes after about 4 s.
      v->Stop();
      co_return;
    }
    source->setVolume(source->volume() - FADE_OUT_SPEED * world().clock().deltaTime());
    co_await engine::nextFrame();
  }
}

bool SoundFxManager::IsPlaying(const engine::ClipPtr& audioClip) const {
  return GetAudioSourcePlaying(audioClip) != nullptr;
}

PooledAudioSource* SoundFxManager::GetAudioSourcePlaying(const engine::ClipPtr& audioClip) const {
  if (!audioClip) return nullptr;
  for (auto& handle : audioSources) {
    PooledAudioSource* voice = handle.get();
    engine::AudioSource* source = voice ? voice->audioSource.get() : nullptr;
    // Stop leaves the clip on the voice, so the clip alone would also match stopped voices. A
    // paused loop still counts as playing, and a one-shot counts until its scheduled end.
    if (source && !voice->isAvailable && source->clip() == audioClip) return voice;
  }
  return nullptr;
}

void SoundFxManager::StopAllSounds() {
  for (auto& handle : audioSources)
    if (PooledAudioSource* voice = handle.get()) voice->Stop();
}

void SoundFxManager::PlayClickSound() { Play(buttonClickSound); }

// Saves the volume and applies it to later plays; voices already sounding keep theirs.
void SoundFxManager::SetGlobalVolume(float volume) {
  globalVolume = volume;
  engine::prefs().setFloat(kSoundVolumeKey, volume);
}

// Takes whole percent, so 53 gives 0.53, and unlike SetGlobalVolume does not save it.
void SoundFxManager::OnSoundVolumeChanged(int percent) { globalVolume = static_cast<float>(percent) / 100.0f; }

void SoundFxManager::onSoundVolumeChangedMessage(const engine::Value& percent) {
  // Sliders send their value times 100 as a float, which can land just below
  // the whole percent (53% arrives as 52.99998): round, never truncate.
  OnSoundVolumeChanged(static_cast<int>(std::lround(percent.asFloat(globalVolume * 100.0f))));
}

void SoundFxManager::TurnOn(bool shouldTurnOn) {
  mIsOn = shouldTurnOn;
  for (auto& handle : audioSources) {
    PooledAudioSource* voice = handle.get();
    // Only loops are paused or resumed; one-shots already sounding play out.
    if (voice && voice->IsLooping()) voice->Pause(!shouldTurnOn);
  }
  engine::prefs().setString(kSoundIsOnKey, shouldTurnOn ? "true" : "false");
}

void SoundFxManager::PlayMusic() {
  engine::AudioSource* source = musicAudioSource.get();
  // A second call while the track is playing neither restarts it nor changes its volume.
  if (!source || source->isPlaying()) return;
  source->setVolume(globalVolume);
  source->play();
}

void SoundFxManager::StopMusic() {
  engine::AudioSource* source = musicAudioSource.get();
  if (source && source->isPlaying()) source->stop();
}
