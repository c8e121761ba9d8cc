// The long-lived sound-effect player: named effect clips, a pool of voices
// handed out in rotation (looping voices last), fades, and the effects on/off
// switch and volume kept in the preference store ("soundIsOn", "soundVolume").
// One instance survives scene loads; a copy made by a later scene destroys itself.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "game/audio/pooled_audio_source.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class SoundFxManager : public engine::Behaviour {
 public:
  static constexpr int DEFAULT_NUMBER_OF_AUDIO_SOURCES = 32;
  // Volume lost per second of a fading effect (a full-volume voice takes 8 s).
  static constexpr float FADE_OUT_SPEED = 0.125f;

  static SoundFxManager* GetInstance();

  // ---- named effects, set on the scene object ----
  engine::ClipPtr popupOpenSound;
  engine::ClipPtr joystickNavSound;
  engine::ClipPtr buttonClickSound;
  engine::ClipPtr startLevelSound;
  engine::ClipPtr levelClearSound;
  engine::ClipPtr levelFailSound;
  engine::ClipPtr menuSlidingSound;
  engine::ClipPtr newHighScoreSound;
  engine::ClipPtr wallCollisionSound;
  engine::ClipPtr perfectScoreSound;
  engine::ClipPtr perfectScoreSound2;
  engine::ClipPtr perfectScoreSound3;
  engine::ClipPtr scoreSound;

  float globalVolume = 1.0f;
  // The voice pool; filled on creation when the scene set none.
  std::vector<engine::Weak<PooledAudioSource>> audioSources;
  int currentAudioSourceIndex = 0;
  bool mIsOn = true;
  engine::Weak<engine::AudioSource> musicAudioSource;

  // ---- effects (each does nothing for a missing clip or source) ----
  void Play(const engine::ClipPtr& audioClipToPlay);
  void Play(const engine::ClipPtr& audioClipToPlay, float volume);
  // A volume of -1 means globalVolume.
  void Play(const engine::ClipPtr& clip, float volume, float pitch);
  void PlayRandomPitch(const engine::ClipPtr& clip, bool shouldRandomizePitch, float volume);
  // A caller-owned source rather than a pool voice.
  void Play(engine::AudioSource* audioSourceToPlay);
  void Play(engine::AudioSource* audioSourceToPlay, float volume);
  PooledAudioSource* Loop(const engine::ClipPtr& audioClipToPlay);
  PooledAudioSource* Loop(const engine::ClipPtr& audioClipToPlay, float volume);
  void Loop(engine::AudioSource* audioSource, float volume);
  void FadeOut(const engine::ClipPtr& audioClip);
  bool IsPlaying(const engine::ClipPtr& audioClip) const;
  PooledAudioSource* GetAudioSourcePlaying(const engine::ClipPtr& audioClip) const;
  PooledAudioSource* GetFreeAudioSource();
  void StopAllSounds();
  void PlayClickSound();

  // ---- switch and volume ----
  void SetGlobalVolume(float volume);
  void OnSoundVolumeChanged(int percent);
  virtual void TurnOn(bool shouldTurnOn);
  bool IsOn() const { return mIsOn; }

  // ---- the manager's own audio source ----
  void PlayMusic();
  void StopMusic();

  void onCreate() override;
  void onFirstFrame() override;
  void onDestroy() override;
  const engine::OperationTable& operations() const override;

 private:
  static engine::Weak<SoundFxManager> mInstance;
  PooledAudioSource* voiceAt(int index) const;
  float volumeOrGlobal(float volume) const { return volume == -1.0f ? globalVolume : volume; }
  engine::Task fadeOutEffect(engine::Weak<PooledAudioSource> voice);
  void onSoundVolumeChangedMessage(const engine::Value& percent);
};
