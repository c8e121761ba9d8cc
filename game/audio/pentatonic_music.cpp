// The pentatonic note player and the keyboard instruments.
#include "game/audio/pentatonic_music.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"

// Plays note clips through the effects player, builds random note patterns, and turns letter keys
// into pitches of one audio source. For the pattern, initialize must run first, since it takes the
// note count from the clips; setBuzyFactor then sets the odds that generateMusic rolls against.
// playWithTempo schedules one onTimer call by the name registered here. That tick is empty, so
// notes are heard only through direct PlayNote calls.
const engine::OperationTable& PentatonicMusicController::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations()).op("onTimer", &PentatonicMusicController::onTimer);
  return table;
}

void PentatonicMusicController::PlayNote(int note) {
  if (note < 0) return;
  // The warning does not reject the note; the size of tunes decides. With seven clips, note 5 is
  // logged and still played; with five it is logged and dropped.
  if (note > DEFAULT_NUMBER_OF_NOTES - 1) engine::log::warning("Invalid pentatonic note " + std::to_string(note));
  if (note >= static_cast<int>(tunes.size()) || !tunes[static_cast<size_t>(note)]) return;
  SoundFxManager* effects = SoundFxManager::GetInstance();
  if (!effects) return;
  // Notes follow the music volume, not the effects volume.
  MusicManager* music = MusicManager::GetInstance();
  effects->Play(tunes[static_cast<size_t>(note)], music ? music->globalVolume : 1.0f);
}

void PentatonicMusicController::initialize() {
  mNumberOfNotes = static_cast<int>(tunes.size());
  // The max keeps the size from going negative: a length of 200 gives 201 steps, and -1 or less
  // gives none.
  mArrayOfNotes.assign(static_cast<size_t>(std::max(mLength, -1) + 1),
                       std::vector<int>(static_cast<size_t>(mNumberOfNotes), 0));
}

void PentatonicMusicController::setBuzyFactor(int buzyFactor, int tempoBuzyFactor) {
  mBuzyFactor = buzyFactor;
  mTempoBuzyFactor = tempoBuzyFactor;
}

void PentatonicMusicController::generateMusic() {
  const size_t steps = static_cast<size_t>(std::max(mLength, -1) + 1);
  const size_t notes = static_cast<size_t>(std::max(mNumberOfNotes, 0));
  mArrayOfNotes.resize(steps);
  engine::Random& random = engine::rng();
  for (auto& step : mArrayOfNotes) {
    step.assign(notes, 0);
    // Two rolls decide each flag. With the defaults, 30% of steps are busy and 10% of their notes
    // are set, so about 3% overall: some 30 of 201 x 5 = 1005 flags.
    if (random.range(0, 100) < mTempoBuzyFactor)
      for (auto& flag : step) flag = random.range(0, 100) < mBuzyFactor ? 1 : 0;
  }
  mNumberOfRepeatPlaybackCompleted = 0;
}

void PentatonicMusicController::playWithTempo(float timerDelay) {
  mPlayheadIndex = 0;
  mNumberOfRepeatPlaybackCompleted = 0;
  isStopped = false;
  timerDelayInSeconds = timerDelay;
  callLater("onTimer", timerDelay);
}

// The tempo tick is silent by design: the board starts it but no note is played.
void PentatonicMusicController::onTimer() {}

// Sets the flag only; a tick already scheduled stays scheduled.
void PentatonicMusicController::stop() { isStopped = true; }

void PentatonicMusicController::cleanup() {}

int PentatonicMusic::pressedOffset() {
  struct KeyOffset {
    engine::Key key;
    int offset;
  };
  static constexpr KeyOffset kRow[] = {
      {engine::Key::A, 0}, {engine::Key::S, 2},  {engine::Key::D, 4},  {engine::Key::F, 5},  {engine::Key::G, 7},
      {engine::Key::H, 9}, {engine::Key::J, 11}, {engine::Key::K, 12}, {engine::Key::L, 14},
  };
  // Zero is a real offset (key A), so "no key" has to be negative.
  int offset = -1;
  for (const KeyOffset& k : kRow)
    if (engine::input().getKeyDown(k.key)) offset = k.offset;
  return offset;
}

float PentatonicMusic::pitchFor(int offset, int transpose) {
  // Twelve semitones double the pitch. With transpose -4, key D (4) gives 2^0 = 1.0, the clip's
  // own pitch, and key A (0) gives 2^(-4/12), about 0.79.
  return std::pow(2.0f, static_cast<float>(offset + transpose) / 12.0f);
}

void PentatonicMusic::update() {
  const int offset = pressedOffset();
  if (offset < 0) return;
  auto* source = getComponent<engine::AudioSource>();
  if (!source) return;
  source->setPitch(pitchFor(offset, transpose));
  source->play();
}
