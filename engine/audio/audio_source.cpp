// The audio source component over one voice of the shared mixer.
#include "engine/audio/audio_source.h"

#include "engine/world.h"

namespace engine {

// Gives a scene object one voice in the shared mixer for as long as the component lives. The
// component keeps no sound state of its own besides the creation flag: setters and getters go
// straight to the mixer by voice id. Constructing a source also asks the current world, if there
// is one, for the MixerClock that moves voices on when no device does.
AudioSource::AudioSource() : mixer_(Mixer::shared()), voice_(mixer_.createVoice()) {
  if (World* w = World::current()) w->system<MixerClock>();
}

AudioSource::~AudioSource() { mixer_.destroyVoice(voice_); }

void AudioSource::setClip(ClipPtr clip) { mixer_.setClip(voice_, std::move(clip)); }
ClipPtr AudioSource::clip() const { return mixer_.clip(voice_); }
void AudioSource::setVolume(float volume) { mixer_.setVolume(voice_, volume); }
float AudioSource::volume() const { return mixer_.volume(voice_); }
void AudioSource::setPitch(float pitch) { mixer_.setPitch(voice_, pitch); }
float AudioSource::pitch() const { return mixer_.pitch(voice_); }
void AudioSource::setLoop(bool loop) { mixer_.setLoop(voice_, loop); }
bool AudioSource::loop() const { return mixer_.loop(voice_); }
void AudioSource::setTime(float seconds) { mixer_.setTime(voice_, seconds); }
float AudioSource::time() const { return static_cast<float>(mixer_.time(voice_)); }

void AudioSource::play() {
  // Mixer::play leaves a playing voice as it is, so a restart has to rewind first. A paused voice
  // skips this and goes on from where it was.
  if (mixer_.isPlaying(voice_)) mixer_.setTime(voice_, 0.0);
  mixer_.play(voice_);
}

void AudioSource::stop() { mixer_.stop(voice_); }
void AudioSource::pause() { mixer_.pause(voice_); }
void AudioSource::unPause() { mixer_.resume(voice_); }
bool AudioSource::isPlaying() const { return mixer_.isPlaying(voice_); }
bool AudioSource::isPaused() const { return mixer_.isPaused(voice_); }

void AudioSource::onCreate() {
  if (playOnCreation && clip()) play();
}

// Stopping also rewinds, so enabling the source again does not continue the old sound.
void AudioSource::onDisable() { stop(); }

void MixerClock::tick(World& world) {
  Mixer& mixer = Mixer::shared();
  // An open device already moves the positions while mixing; advancing here too would make sounds
  // run ahead. Unscaled time keeps sound independent of the game's time scale.
  if (!mixer.deviceOpen()) mixer.advance(world.clock().unscaledDeltaTime());
}

}  // namespace engine
