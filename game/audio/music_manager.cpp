// The background music player.
#include "game/audio/music_manager.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {
// Runs one background track through the audio source of a single live instance, which the static
// methods reach by a weak handle. Swaps load a clip, clear mAudioHasBegin and hand over to TurnOn,
// the one place that starts playback. TurnOn acts only when the flag is clear, so it must be
// cleared before a new clip can start. Focus changes go through TurnOn too, without saving, so the
// stored switch keeps the player's choice. A fade lowers the source's volume frame by frame and
// ends in StopMusic.
constexpr const char* kMusicIsOnKey = "musicIsOn";
constexpr const char* kMusicVolumeKey = "musicVolume";
}  // namespace

// True once TurnOn has handled a start, until a stop or swap clears it. It is the manager's own
// record, not a query of the source, and it becomes true even if the source has no clip.
bool MusicManager::mAudioHasBegin = false;
bool MusicManager::mIsOn = true;
bool MusicManager::mWasOnBeforeLosingFocus = true;
engine::Weak<MusicManager> MusicManager::mInstance;

MusicManager* MusicManager::GetInstance() { return mInstance.get(); }

const engine::OperationTable& MusicManager::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations()).task(FADE_OUT_TASK, &MusicManager::fadeOutMusicTask);
  return table;
}

// Null when there is no live instance or its object has no audio source. A non-null result
// therefore also proves that mInstance can be dereferenced, which TurnOn and the swaps rely on.
engine::AudioSource* MusicManager::liveSource() {
  MusicManager* live = mInstance.get();
  return live ? live->object().getComponent<engine::AudioSource>() : nullptr;
}

void MusicManager::onCreate() {
  // Read before the singleton test: a later copy refreshes the shared switch too.
  mIsOn = engine::prefs().getString(kMusicIsOnKey, "true") != "false";
  // Gives onFocus a value to restore even if focus is gained before it was ever lost.
  mWasOnBeforeLosingFocus = mIsOn;
  if (MusicManager* live = mInstance.get(); live && live != this) {
    engine::log::debug("MusicManager: another instance is live; destroying this copy");
    object().destroy();
    return;
  }
  mInstance = this;
  globalVolume = engine::prefs().getFloat(kMusicVolumeKey, DEFAULT_VOLUME);
  world().keepAcrossLoads(&object());
}

void MusicManager::onFirstFrame() {
  // Saving here writes "true" to the store even when the key was missing and the default applied.
  if (mIsOn) TurnOn(true, true);
}

void MusicManager::onFocus(bool hasFocus) {
  if (!hasFocus) {
    mWasOnBeforeLosingFocus = mIsOn;
    TurnOn(false, false);
  } else {
    TurnOn(mWasOnBeforeLosingFocus, false);
  }
}

void MusicManager::onDestroy() {
  // A duplicate destroyed by onCreate also ends here; without this test it could clear the live
  // instance's handle and flag.
  if (mInstance.get() == this) {
    mInstance.reset();
    // Nothing plays any more: the next instance must be able to start its music.
    mAudioHasBegin = false;
  }
}

engine::ClipPtr MusicManager::GetPlayingAudioClip() {
  engine::AudioSource* source = liveSource();
  // A clip loaded while the music is off is not reported, because the flag is still clear.
  return mAudioHasBegin && source ? source->clip() : nullptr;
}

void MusicManager::TurnOn(bool shouldTurnOn, bool shouldSaveToPref) {
  mIsOn = shouldTurnOn;
  if (shouldSaveToPref) engine::prefs().setString(kMusicIsOnKey, shouldTurnOn ? "true" : "false");
  if (!shouldTurnOn) {
    StopMusic();
    return;
  }
  engine::AudioSource* source = liveSource();
  // Repeated calls with true leave a running track alone instead of restarting it.
  if (mAudioHasBegin || !source) return;
  mAudioHasBegin = true;
  if (source->clip()) {
    source->setVolume(mInstance->globalVolume);
    source->play();
  }
}

void MusicManager::SetGlobalVolume(float volume) {
  MusicManager* live = mInstance.get();
  if (!live) return;
  engine::AudioSource* source = liveSource();
  if (!source) {
    engine::prefs().setFloat(kMusicVolumeKey, live->globalVolume);
    return;
  }
  source->setVolume(volume);
  live->globalVolume = volume;
  engine::prefs().setFloat(kMusicVolumeKey, volume);
}

void MusicManager::SwapMusic(const engine::ClipPtr& musicClip, float time) {
  engine::AudioSource* source = liveSource();
  if (!source || !musicClip) return;
  source->setClip(musicClip);
  // Without this, TurnOn would return early and the new clip would not be started. With the music
  // off the clip just stays loaded until the next TurnOn(true).
  mAudioHasBegin = false;
  source->setLoop(true);
  source->setTime(time);
  source->setVolume(mInstance->globalVolume);
  TurnOn(mIsOn, false);
}

// Picks a random default clip; with an empty list the current clip stays and is started again if
// the music is on.
void MusicManager::SwapToDefaultMusic() {
  engine::AudioSource* source = liveSource();
  if (!source) return;
  source->stop();
  MusicManager* live = mInstance.get();
  if (!live->defaultMusicAudioClip.empty()) {
    const int count = static_cast<int>(live->defaultMusicAudioClip.size());
    source->setClip(live->defaultMusicAudioClip[static_cast<size_t>(engine::rng().range(0, count))]);
    source->setLoop(true);
    source->setVolume(live->globalVolume);
  }
  mAudioHasBegin = false;
  TurnOn(mIsOn, false);
}

void MusicManager::StopMusic() {
  if (!mAudioHasBegin) return;
  mAudioHasBegin = false;
  if (engine::AudioSource* source = liveSource()) source->stop();
}

void MusicManager::FadeOutMusic() {
  if (MusicManager* live = mInstance.get(); live && liveSource()) live->startTask(FADE_OUT_TASK);
}

engine::Task MusicManager::fadeOutMusicTask() {
  for (;;) {
    engine::AudioSource* source = object().getComponent<engine::AudioSource>();
    if (!source) co_return;
    if (source->volume() <= 0.0f) {
      StopMusic();
      // With the clip gone, a later TurnOn(true) has no faded track to replay. globalVolume is
      // untouched by the fade, so the next start uses the full setting again.
      source->setClip(nullptr);
      co_return;
    }
    source->setVolume(source->volume() - FADE_OUT_SPEED * world().clock().deltaTime());
    co_await engine::nextFrame();
  }
}

void MusicManager::StopFading() {
  if (MusicManager* live = mInstance.get()) live->stopTask(FADE_OUT_TASK);
}

void MusicManager::StopFadingOut() {
  // Ends every task of the live instance, whereas StopFading ends only the one named
  // FADE_OUT_TASK.
  if (MusicManager* live = mInstance.get()) live->stopAllTasks();
}
