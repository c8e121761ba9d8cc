// The long-lived music player: one background clip looping on the audio
// source of its own scene object, swapped when a screen asks for another,
// faded out at the end of a board, and following the music switch
// ("musicIsOn", shared by all instances) and the application's focus. Its
// volume is kept under "musicVolume". One instance survives scene loads; a copy
// made by a later scene destroys itself (after refreshing the shared switch).
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class MusicManager : public engine::Behaviour {
 public:
  // Volume lost per second while the music fades (from 0.4 that is about 27 s).
  static constexpr float FADE_OUT_SPEED = 0.015f;
  static constexpr float DEFAULT_VOLUME = 0.4f;

  static bool mAudioHasBegin;
  static bool mIsOn;
  static bool mWasOnBeforeLosingFocus;

  // Set on the scene object.
  std::vector<engine::ClipPtr> defaultMusicAudioClip;
  std::vector<engine::ClipPtr> levelMusic;  // kept for scenes that list it; nothing reads it
  float globalVolume = 1.0f;

  static MusicManager* GetInstance();
  static bool IsOn() { return mIsOn; }
  static bool IsPlaying() { return mAudioHasBegin; }
  static engine::ClipPtr GetPlayingAudioClip();
  static void TurnOn(bool shouldTurnOn, bool shouldSaveToPref);
  static void SetGlobalVolume(float volume);
  static void SwapMusic(const engine::ClipPtr& musicClip, float time);
  static void SwapToDefaultMusic();
  static void StopMusic();
  static void FadeOutMusic();
  static void StopFading();
  static void StopFadingOut();

  void onCreate() override;
  void onFirstFrame() override;
  void onFocus(bool hasFocus) override;
  void onDestroy() override;
  const engine::OperationTable& operations() const override;

  // The name the music fade-out runs under.
  static constexpr const char* FADE_OUT_TASK = "FadeOutMusicTask";

 private:
  static engine::Weak<MusicManager> mInstance;
  // The audio source of the live instance, or none.
  static engine::AudioSource* liveSource();
  engine::Task fadeOutMusicTask();
};
