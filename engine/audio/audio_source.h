// The audio source component: one mixer voice owned by a scene object, with
// the clip, volume, pitch, loop flag and play position the game sets on it.
// Without an open audio device (headless runs, tests) the voices are moved on
// with the frame's real time, so a one-shot still ends when its clip would.
#pragma once

#include "engine/audio/mixer.h"
#include "engine/behaviour.h"
#include "engine/world.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  // Starts playing on creation when set (and a clip is set); off unless a scene asks.
  bool playOnCreation = false;

  void setClip(ClipPtr clip);  // stops the source and rewinds it
  ClipPtr clip() const;
  void setVolume(float volume);  // 0..1
  float volume() const;
  void setPitch(float pitch);  // 1 = the clip's own speed; 2 = an octave up
  float pitch() const;
  void setLoop(bool loop);
  bool loop() const;
  // Play position in seconds of the clip.
  void setTime(float seconds);
  float time() const;

  // Plays the clip: from the start when it is already playing, where it was
  // when paused, otherwise from the current position.
  void play();
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const;
  bool isPaused() const;

  VoiceId voice() const { return voice_; }

  void onCreate() override;
  // A disabled or deactivated source falls silent.
  void onDisable() override;

 private:
  Mixer& mixer_;
  VoiceId voice_;
};

// Moves the shared mixer's voices on by each frame's real time while no audio
// device pulls from it. Registered with the World by the first audio source.
class MixerClock : public FrameSystem {
 public:
  void tick(World& world) override;
};

}  // namespace engine
