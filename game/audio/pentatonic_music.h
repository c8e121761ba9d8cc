// The pentatonic note player the board scene may carry (a table of five note
// clips and a random note pattern regenerated for each board; its tempo tick
// plays nothing), and two keyboard instruments that play one clip at scale
// pitches from the letter keys.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"

class PentatonicMusicController : public engine::Behaviour {
 public:
  static constexpr int DEFAULT_LENGTH = 200;
  static constexpr int DEFAULT_BUZY_FACTOR = 10;
  static constexpr int DEFAULT_NUMBER_OF_NOTES = 5;
  static constexpr int DEFAULT_NUMBER_OF_PLAYBACK_REPEATS = 3;

  void PlayNote(int note);
  void initialize();
  void setBuzyFactor(int buzyFactor, int tempoBuzyFactor);
  void generateMusic();
  void playWithTempo(float timerDelay);
  void onTimer();
  void stop();
  void cleanup();

  const engine::OperationTable& operations() const override;

  std::vector<engine::ClipPtr> tunes;  // the five notes, set on the scene object
  int mNumberOfNotes = DEFAULT_NUMBER_OF_NOTES;
  int mLength = DEFAULT_LENGTH;  // last step index: the pattern has mLength + 1 steps
  std::vector<std::vector<int>> mArrayOfNotes;
  int mBuzyFactor = DEFAULT_BUZY_FACTOR;  // percent chance a note sounds in a busy step
  int mTempoBuzyFactor = 30;              // percent chance a step is busy
  int mPlayheadIndex = 0;
  int mNumberOfRepeatPlaybackCompleted = 0;
  bool isStopped = true;
  float timerDelayInSeconds = 0.1f;
};

// Plays the audio source of its scene object at a pitch chosen by the letter
// keys "a" to "l" (semitone offsets 0, 2, 4, 5, 7, 9, 11, 12, 14).
class PentatonicMusic : public engine::Behaviour {
 public:
  int transpose = -4;  // semitones

  // The key pressed this frame, as a semitone offset (the latest key of the
  // row wins), or -1 for none.
  static int pressedOffset();
  static float pitchFor(int offset, int transpose);

  void update() override;
};

// A second keyboard instrument, identical in play.
class MusicTest : public PentatonicMusic {};
