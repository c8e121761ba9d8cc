// A pooled effect voice. Each new play or loop cancels the end a previous
// one-shot scheduled, so a stale end can never cut off the sound that now
// owns the voice.
#include "game/audio/pooled_audio_source.h"

#include "engine/world.h"

namespace {
// Wraps one audio source as a reusable voice whose isAvailable flag tells the pool whether it may
// be handed out. Init must add the source first, since the play calls do nothing without it.
// One-shots mark the voice busy and schedule OnDonePlaying by name to free it, while a loop stays
// busy until Stop.
constexpr const char* kOnDonePlaying = "OnDonePlaying";
}

const engine::OperationTable& PooledAudioSource::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations()).op(kOnDonePlaying, &PooledAudioSource::OnDonePlaying);
  return table;
}

void PooledAudioSource::onCreate() {
  isAvailable = true;
  world().keepAcrossLoads(&object());
}

void PooledAudioSource::Init() {
  auto* source = object().addComponent<engine::AudioSource>();
  source->playOnCreation = false;
  audioSource = source;
}

void PooledAudioSource::scheduleEnd(const engine::ClipPtr& clip) {
  // Keeps at most one end pending. A 2 s clip started at 0 s would end at 2.5 s; replayed at 1 s,
  // its end moves to 3.5 s.
  cancelCall(kOnDonePlaying);
  callLater(kOnDonePlaying, static_cast<float>(clip->length()) + DONE_PLAYING_MARGIN);
}

void PooledAudioSource::Play(const engine::ClipPtr& audioClipToPlay) { Play(audioClipToPlay, 1.0f); }

void PooledAudioSource::Play(const engine::ClipPtr& audioClipToPlay, float volume) {
  engine::AudioSource* source = audioSource.get();
  if (!source || !audioClipToPlay) return;
  // Set after the guards, so a call without a source or clip leaves the voice free.
  isAvailable = false;
  source->setVolume(volume);
  source->setLoop(false);
  // An earlier PlayOnly may have left another pitch on the voice.
  source->setPitch(1.0f);
  source->setClip(audioClipToPlay);
  source->setTime(0.0f);
  source->play();
  scheduleEnd(audioClipToPlay);
}

// The caller sets pitch and volume on the source beforehand, as the pitched SoundFxManager::Play
// does.
void PooledAudioSource::PlayOnly(const engine::ClipPtr& audioClipToPlay) {
  engine::AudioSource* source = audioSource.get();
  if (!source || !audioClipToPlay) return;
  isAvailable = false;
  source->setLoop(false);
  if (source->clip() != audioClipToPlay) source->setClip(audioClipToPlay);
  source->play();
  scheduleEnd(audioClipToPlay);
}

void PooledAudioSource::Loop(const engine::ClipPtr& audioClipToPlay, float volume) {
  engine::AudioSource* source = audioSource.get();
  if (!source || !audioClipToPlay) return;
  // The voice may have been taken over from a one-shot whose pending end would otherwise stop this
  // loop.
  cancelCall(kOnDonePlaying);
  isAvailable = false;
  source->setLoop(true);
  source->setPitch(1.0f);
  source->setVolume(volume);
  source->setClip(audioClipToPlay);
  source->setTime(0.0f);
  source->play();
}

void PooledAudioSource::Pause(bool shouldPause) {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  if (shouldPause) {
    source->pause();
  } else if (!source->isPlaying()) {
    source->play();  // resumes a paused voice; a voice already playing is not restarted
  }
}

bool PooledAudioSource::IsLooping() const {
  engine::AudioSource* source = audioSource.get();
  return source && source->clip() && source->loop();
}

// Frees the voice at once but keeps its clip. A pending end is not cancelled here; the next play
// or loop does that.
void PooledAudioSource::Stop() {
  isAvailable = true;
  if (engine::AudioSource* source = audioSource.get()) {
    // Makes IsLooping false, so switching the effects back on does not resume a loop that was
    // stopped.
    source->setLoop(false);
    source->stop();
  }
}

void PooledAudioSource::OnDonePlaying() {
  isAvailable = true;
  if (engine::AudioSource* source = audioSource.get()) {
    source->stop();
    // Once cleared, the voice no longer matches searches by clip, such as SoundFxManager::FadeOut.
    source->setClip(nullptr);
    source->setLoop(false);
    source->setPitch(1.0f);
  }
}
