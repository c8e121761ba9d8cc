// The software mixer: voice bookkeeping, linear-interpolation resampling, and
// the SDL device that pulls mixed blocks on the audio thread.
#include "engine/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log.h"

namespace engine {
namespace {
// Volume changes are spread over this many output frames (5 ms) so that a
// fade stepped once per game frame does not step audibly.
constexpr int kGainRampFrames = 240;

// clamp passes a NaN through, so non-finite volumes are turned into silence first.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

Mixer::Mixer() = default;

// The device callback holds a raw pointer to this mixer, so the device must be closed before the
// members go away.
Mixer::~Mixer() { closeDevice(); }

// Resolves an id to its voice, or null when the slot is dead or has been reused since: an id with
// generation 3 no longer matches once the slot is at 4. Call it with mutex_ held, and drop the
// result before unlocking, because createVoice may move the voices in memory.
Mixer::Voice* Mixer::find(VoiceId id) {
  if (!id.valid() || id.index >= voices_.size()) return nullptr;
  Voice& v = voices_[id.index];
  return v.alive && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

// Reuses the most recently freed slot before growing the list. The slot is reset to defaults, so
// nothing of the previous owner's volume, pitch or position carries over.
VoiceId Mixer::createVoice() {
  std::lock_guard lock(mutex_);
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(voices_.size());
    voices_.emplace_back();
  }
  Voice& v = voices_[index];
  // Raising the generation is what makes old ids to this slot stale. When the counter wraps it
  // goes to 1, skipping 0.
  const uint32_t generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
  v = Voice{};
  v.generation = generation;
  v.alive = true;
  return {index, generation};
}

void Mixer::destroyVoice(VoiceId id) {
  ClipPtr released;  // dropped after the lock, so a clip is never freed while holding it
  std::unique_ptr<ClipStream> releasedStream;
  {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    // The slot has to leave mixing_ before it can be handed out again, or the next owner's voice
    // would be mixed without having been played.
    stopMixing(id.index);
    released = std::move(v->clip);
    releasedStream = std::move(v->stream);
    v->alive = false;
    freeSlots_.push_back(id.index);
  }
}

bool Mixer::isAlive(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return find(id) != nullptr;
}

// Puts a voice on the list that mix() and advance() walk; the caller holds mutex_. The early
// return keeps an index from being listed twice, which would mix it twice per block.
void Mixer::startMixing(uint32_t index) {
  Voice& v = voices_[index];
  if (v.state == State::Playing) return;
  v.state = State::Playing;
  // Starts at the wanted gain directly. Ramping is for changes during play, and a stale gain here
  // would make the sound fade in or out at its start.
  v.appliedGain = v.volume * masterVolume_;
  mixing_.push_back(index);
}

// Only takes the index off the list and does nothing if it is not there. Callers set the state
// themselves; a voice left as Playing would be ignored by startMixing.
void Mixer::stopMixing(uint32_t index) {
  auto it = std::find(mixing_.begin(), mixing_.end(), index);
  if (it != mixing_.end()) mixing_.erase(it);
}

// Stops and rewinds even when the same clip is set again. The old clip and stream are moved into
// locals declared outside the locked block, so they are freed after the mutex is released and do
// not hold up the audio thread.
void Mixer::setClip(VoiceId id, ClipPtr clip) {
  ClipPtr released;
  std::unique_ptr<ClipStream> releasedStream;
  {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    stopMixing(id.index);
    v->state = State::Stopped;
    v->position = 0.0;
    released = std::exchange(v->clip, std::move(clip));
    // The stream reads the old clip, so it must go with it; mixVoice makes a new one when needed.
    releasedStream = std::move(v->stream);
  }
}

ClipPtr Mixer::clip(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v ? v->clip : nullptr;
}

void Mixer::setVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->volume = clamp01(volume);
}

float Mixer::volume(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v ? v->volume : 0.0f;
}

void Mixer::setPitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  // Pitch 0 is allowed and holds the position still while the voice counts as playing. Negative
  // values become 0, so sound never runs backwards.
  if (Voice* v = find(id)) v->pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, kMaxPitch) : 1.0f;
}

float Mixer::pitch(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v ? v->pitch : 1.0f;
}

void Mixer::setLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::loop(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v && v->loop;
}

// Positions are stored in frames of the clip, not of the output: 2.5 s at 44100 Hz is 110250. The
// upper limit is the frame count itself, one past the last frame, which mixVoice handles. Without
// a clip the call has no effect, so the clip must be set first.
void Mixer::setTime(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v || !v->clip) return;
  const double frames = static_cast<double>(v->clip->frameCount());
  const double position = std::isfinite(seconds) ? seconds * v->clip->sampleRate : 0.0;
  v->position = std::clamp(position, 0.0, frames);
}

double Mixer::time(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  if (!v || !v->clip || v->clip->sampleRate <= 0) return 0.0;
  return v->position / v->clip->sampleRate;
}

void Mixer::play(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (find(id)) startMixing(id.index);
}

// Leaves the position untouched, which is the difference from stop(). Voices that are not playing
// are ignored, so a stopped one cannot become paused.
void Mixer::pause(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v || v->state != State::Playing) return;
  stopMixing(id.index);
  v->state = State::Paused;
}

// Only a paused voice goes on; unlike play(), this never starts a stopped one.
void Mixer::resume(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (v && v->state == State::Paused) startMixing(id.index);
}

void Mixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v) return;
  stopMixing(id.index);
  v->state = State::Stopped;
  v->position = 0.0;
}

bool Mixer::isPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v && v->state == State::Playing;
}

bool Mixer::isPaused(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v && v->state == State::Paused;
}

void Mixer::setMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = clamp01(volume);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

int Mixer::playingVoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(mixing_.size());
}

// Adds one voice to the interleaved stereo block and returns false when it has ended, leaving the
// caller to take it off the list. The shared loop in mixWith does resampling, gain and looping;
// the callers below differ only in how they fetch a frame. Runs under mutex_.
bool Mixer::mixVoice(Voice& v, float* out, int frames) {
  const AudioClip* clip = v.clip.get();
  // Frame k's left and right sample (mono is heard on both).
  auto mixWith = [&](int64_t n, auto&& fetch) {
    if (n == 0) return v.loop;  // nothing to hear: a looping empty clip plays on, a one-shot ends
    // Clip frames passed per output frame: a 44100 Hz clip at pitch 1 moves 0.91875 per frame, at
    // pitch 2 it moves 1.8375.
    const double step = static_cast<double>(clip->sampleRate) / kOutputRate * v.pitch;
    const float target = v.volume * masterVolume_;
    // In a 1024-frame block the gain moves over the first 240 frames and then holds the target. A
    // shorter block squeezes the whole change into its own length.
    const int rampFrames = target != v.appliedGain ? std::min(frames, kGainRampFrames) : 0;
    const float gainStep = rampFrames > 0 ? (target - v.appliedGain) / static_cast<float>(rampFrames) : 0.0f;
    float gain = v.appliedGain;
    double pos = v.position;
    bool alive = true;
    // A position set to the very end (setTime with the clip's length) is past the last frame.
    if (pos >= static_cast<double>(n)) {
      if (!v.loop) {
        v.position = 0.0;
        return false;
      }
      pos = std::fmod(pos, static_cast<double>(n));
    }
    for (int f = 0; f < frames; ++f) {
      gain = f < rampFrames ? gain + gainStep : target;
      // The position splits into a whole frame and a fraction: 10.25 mixes three quarters of frame
      // 10 with one quarter of frame 11.
      const int64_t i = static_cast<int64_t>(pos);
      const float frac = static_cast<float>(pos - static_cast<double>(i));
      // Past the last frame a one-shot fades into silence, a loop into its start.
      const int64_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : -1);
      float l0, r0, l1 = 0.0f, r1 = 0.0f;
      // Frame i is fetched before j because a stream reads forward most cheaply. The values are
      // copied out each time, since a stream's pointer holds only until its next call.
      fetch(i, l0, r0);
      if (j >= 0) fetch(j, l1, r1);
      out[2 * f] += (l0 + (l1 - l0) * frac) * gain;
      out[2 * f + 1] += (r0 + (r1 - r0) * frac) * gain;
      pos += step;
      if (pos >= static_cast<double>(n)) {
        if (v.loop) {
          // fmod rather than one subtraction, because a high pitch on a very short clip can pass
          // the end several times in one step. With 3 frames, 4.5 becomes 1.5.
          pos = std::fmod(pos, static_cast<double>(n));
        } else {
          alive = false;
          // The rest of the block gets nothing from this voice, so the others stay audible there.
          break;
        }
      }
    }
    // A finished one-shot is rewound, so the next play() starts from the beginning.
    v.position = alive ? pos : 0.0;
    v.appliedGain = gain;
    return alive;
  };
  if (clip && clip->streamed()) {
    // Made on the first mixed block and kept in the voice: two voices playing the same clip each
    // need their own read position.
    if (!v.stream) v.stream = std::make_unique<ClipStream>(clip->encoded, clip->channels);
    ClipStream& stream = *v.stream;
    const bool stereo = clip->channels == 2;
    return mixWith(clip->frameCount(), [&stream, stereo](int64_t k, float& l, float& r) {
      const float* p = stream.frame(k);
      l = p[0];
      r = stereo ? p[1] : p[0];
    });
  }
  // A clip opened from a file decodes here, on its first play.
  static const std::vector<float> kNone;
  const std::vector<float>& pcm = clip ? clip->pcm() : kNone;
  const int channels = clip && clip->channels > 0 ? clip->channels : 1;
  const float* s = pcm.data();
  if (channels == 2)
    return mixWith(static_cast<int64_t>(pcm.size()) / 2, [s](int64_t k, float& l, float& r) {
      l = s[2 * k];
      r = s[2 * k + 1];
    });
  return mixWith(static_cast<int64_t>(pcm.size()) / channels, [s](int64_t k, float& l, float& r) { l = r = s[k]; });
}

// Clears the block, adds every playing voice and limits the sum. The lock is held for all voices,
// so the list and the clips cannot change halfway through a block.
void Mixer::mix(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
  std::lock_guard lock(mutex_);
  for (size_t k = 0; k < mixing_.size();) {
    Voice& v = voices_[mixing_[k]];
    if (mixVoice(v, out, frames)) {
      ++k;
    } else {
      v.state = State::Stopped;
      // k stays put after an erase, because the next voice has moved into this place.
      mixing_.erase(mixing_.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  // Limited once after adding, not per voice: two voices at 0.8 sum to 1.6 and come out as 1.0.
  for (size_t i = 0; i < static_cast<size_t>(frames) * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Moves voices on as mix() would, but without producing sound or decoding anything. Written as a
// negated comparison so that NaN is turned away along with zero and negative times.
void Mixer::advance(double seconds) {
  if (!(seconds > 0.0)) return;
  std::lock_guard lock(mutex_);
  const double outputFrames = seconds * kOutputRate;
  for (size_t k = 0; k < mixing_.size();) {
    Voice& v = voices_[mixing_[k]];
    const int64_t n = v.clip ? v.clip->frameCount() : 0;
    // Without frames to play, a looping voice stays on and a one-shot ends, the same as in
    // mixVoice.
    bool alive = v.loop;
    if (n > 0) {
      // 0.016 s is 768 output frames, which moves a 44100 Hz clip on by 705.6 frames at pitch 1.
      v.position += outputFrames * v.clip->sampleRate / kOutputRate * v.pitch;
      alive = true;
      if (v.position >= static_cast<double>(n)) {
        if (v.loop) {
          v.position = std::fmod(v.position, static_cast<double>(n));
        } else {
          alive = false;
        }
      }
    }
    if (alive) {
      ++k;
    } else {
      v.state = State::Stopped;
      v.position = 0.0;
      mixing_.erase(mixing_.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

// SDL gives the length in bytes. One stereo float frame is 8 bytes, so 8192 bytes are 1024 frames.
void Mixer::deviceCallback(void* userdata, uint8_t* stream, int length) {
  static_cast<Mixer*>(userdata)->mix(reinterpret_cast<float*>(stream),
                                     length / static_cast<int>(sizeof(float) * kOutputChannels));
}

// May be called again after a failure to retry; the warning is logged only the first time. The
// mixer stays usable without a device, with its voices moved on through advance().
bool Mixer::openDevice() {
  if (device_ != 0) return true;
  auto fail = [this](const std::string& why) {
    if (!deviceFailureLogged_) {
      deviceFailureLogged_ = true;
      log::warning("audio: " + why + "; sound stays silent");
    }
    return false;
  };
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio subsystem (") + SDL_GetError() + ")");
    // Remembered so that only a subsystem started here is shut down here, not one the program had
    // already started.
    ownsAudioSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = kOutputChannels;
  // 1024 frames at 48000 Hz are about 21 ms per block, so changes to a voice are heard from the
  // next block on.
  want.samples = 1024;
  want.callback = &Mixer::deviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    const std::string why = std::string("no audio device (") + SDL_GetError() + ")";
    if (ownsAudioSubsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      ownsAudioSubsystem_ = false;
    }
    return fail(why);
  }
  // SDL opens devices paused; the callback starts running only after this.
  SDL_PauseAudioDevice(device_, 0);
  log::debug("audio: device open at 48000 Hz stereo");
  return true;
}

void Mixer::closeDevice() {
  // Never under mutex_: closing waits for the audio thread, which may be inside mix().
  if (device_ != 0) {
    // The shared mixer is destroyed at process exit, when SDL may already have been shut down and
    // its devices closed with it. Then only the members are reset.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (ownsAudioSubsystem_) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
  }
}

bool Mixer::deviceOpen() const { return device_ != 0; }

Mixer& Mixer::shared() {
  // Built on first use, and the language makes that first use thread-safe.
  static Mixer mixer;
  return mixer;
}

}  // namespace engine
