// One voice of the effects player's pool: an audio source on its own scene
// object that remembers whether it is free, and frees itself a little after a
// one-shot clip has played out. Owned by SoundFxManager, which creates the pool.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class PooledAudioSource : public engine::Behaviour {
 public:
  // Seconds after a one-shot's clip length at which the voice is freed.
  static constexpr float DONE_PLAYING_MARGIN = 0.5f;

  engine::Weak<engine::AudioSource> audioSource;
  bool isAvailable = true;

  // Adds the voice's audio source (not playing on creation).
  void Init();
  // From the start at volume 1 (or the given volume), pitch 1, once.
  void Play(const engine::ClipPtr& audioClipToPlay);
  void Play(const engine::ClipPtr& audioClipToPlay, float volume);
  // Once, keeping the pitch, volume and position already set on the voice.
  void PlayOnly(const engine::ClipPtr& audioClipToPlay);
  // From the start, looping until stopped; no end is scheduled.
  void Loop(const engine::ClipPtr& audioClipToPlay, float volume);
  void Pause(bool shouldPause);
  bool IsLooping() const;
  void Stop();
  void OnDonePlaying();

  void onCreate() override;
  const engine::OperationTable& operations() const override;

 private:
  void scheduleEnd(const engine::ClipPtr& clip);
};
