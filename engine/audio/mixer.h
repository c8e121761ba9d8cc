// The software mixer: any number of voices, each playing one clip with its own
// volume, pitch (by resampling), loop flag and play position, summed into 48 kHz
// stereo float. An SDL audio device pulls from `mix` on its own thread; without a
// device the mixer still works (tests pull samples with `mix`, the headless
// runner moves voices on with `advance`). Every public call takes one mutex
// briefly, so the main thread and the device thread never see a half-made change.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Names one voice of one mixer. A destroyed voice's id goes stale: calls with
// it do nothing and queries answer as for a stopped, empty voice.
struct VoiceId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live voice
  bool valid() const { return generation != 0; }
  bool operator==(const VoiceId&) const = default;
};

class Mixer {
 public:
  static constexpr int kOutputRate = 48000;
  static constexpr int kOutputChannels = 2;
  static constexpr float kMaxPitch = 16.0f;

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // ---- voices ----
  VoiceId createVoice();
  void destroyVoice(VoiceId voice);
  bool isAlive(VoiceId voice) const;

  // Changing the clip stops the voice and puts its position back to the start.
  void setClip(VoiceId voice, ClipPtr clip);
  ClipPtr clip(VoiceId voice) const;
  void setVolume(VoiceId voice, float volume);  // clamped to 0..1
  float volume(VoiceId voice) const;
  // 1 plays at the clip's own speed, 2 an octave up in half the time; clamped to 0..kMaxPitch.
  void setPitch(VoiceId voice, float pitch);
  float pitch(VoiceId voice) const;
  void setLoop(VoiceId voice, bool loop);
  bool loop(VoiceId voice) const;
  // Play position in seconds of the clip's own time, clamped to 0..length.
  void setTime(VoiceId voice, double seconds);
  double time(VoiceId voice) const;

  // Plays from the current position (resuming a paused voice). A voice that
  // reaches the end of a non-looping clip stops and goes back to the start.
  void play(VoiceId voice);
  void pause(VoiceId voice);            // holds the position; a stopped voice stays stopped
  void resume(VoiceId voice);           // continues a paused voice; does nothing otherwise
  void stop(VoiceId voice);             // leaves the mix, position back to 0
  bool isPlaying(VoiceId voice) const;  // playing and not paused
  bool isPaused(VoiceId voice) const;

  void setMasterVolume(float volume);  // clamped to 0..1
  float masterVolume() const;

  // Voices currently being summed (playing, not paused).
  int playingVoiceCount() const;

  // ---- output ----
  // Writes `frames` interleaved stereo frames to `out` (overwriting it) and
  // moves every playing voice on by that much.
  void mix(float* out, int frames);
  // Moves voices on by `seconds` of output time without producing samples.
  void advance(double seconds);

  // Opens the default output device and starts pulling from `mix`. Returns
  // false when no device can be opened: the mixer then runs silent, and the
  // failure is logged the first time only.
  bool openDevice();
  void closeDevice();
  bool deviceOpen() const;

  // The mixer the game plays through.
  static Mixer& shared();

 private:
  enum class State : uint8_t { Stopped, Playing, Paused };
  struct Voice {
    uint32_t generation = 0;
    bool alive = false;
    ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    State state = State::Stopped;
    double position = 0.0;               // in frames of the clip
    std::unique_ptr<ClipStream> stream;  // this voice's reader of a streamed clip, made on first mix
    float appliedGain = 0.0f;            // the gain the last mixed sample used, for click-free changes
  };

  Voice* find(VoiceId voice);
  const Voice* find(VoiceId voice) const;
  void startMixing(uint32_t index);
  void stopMixing(uint32_t index);
  // Mixes one voice into `out`; returns false when the voice ran off its clip's end.
  bool mixVoice(Voice& voice, float* out, int frames);
  static void deviceCallback(void* userdata, uint8_t* stream, int length);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> mixing_;  // indices of playing voices
  float masterVolume_ = 1.0f;
  uint32_t device_ = 0;
  bool deviceFailureLogged_ = false;
  bool ownsAudioSubsystem_ = false;
};

}  // namespace engine
