// Two small scene behaviours on top of the effects player: one loops a list of
// sounds for as long as it exists, the other plays random sounds of a list at
// random intervals.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "game/audio/pooled_audio_source.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class LoopingSoundPlayback : public engine::Behaviour {
 public:
  std::vector<engine::ClipPtr> sounds;
  // One slot per sound: the voice looping it, or empty.
  std::vector<engine::Weak<PooledAudioSource>> audioSources;
  bool shouldAutostart = true;

  // Loops, at volume 1, every sound whose slot is empty.
  void Play();
  // Stops every looping voice and empties the slots.
  void Stop();

  void onCreate() override;
  void onFirstFrame() override;
  // The pool voices outlive this object: leaving them looping would lose them.
  void onDestroy() override;
  const engine::OperationTable& operations() const override;
};

class RandomDelaySoundPlayback : public engine::Behaviour {
 public:
  std::vector<engine::ClipPtr> sounds;
  float minDelayInSeconds = 5.0f;
  float maxDelayInSeconds = 5.0f;
  float initialDelayInSeconds = 0.0f;

  // Plays one random sound and schedules itself again after a random delay.
  void PlaySound();

  void onFirstFrame() override;
  const engine::OperationTable& operations() const override;

 private:
  float randomDelay() const;
};
