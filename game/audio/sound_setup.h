// The game's sounds as the scenes use them: the clips of assets/sounds loaded
// by slot, and a helper that makes the two long-lived sound managers with
// every slot filled. Scene builders call createSoundManagers in every scene;
// after the first scene the new copies destroy themselves and the live
// managers play on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/world.h"

class MusicManager;
class PentatonicMusicController;
class SoundFxManager;

namespace sounds {

// Where the sound files are read from (assets/sounds unless set, e.g. from
// the command line's assets folder).
std::filesystem::path folder();
void setFolder(std::filesystem::path folder);

// A clip of the sounds folder by file name, through the shared clip cache.
// A missing file is logged once and plays as silence.
engine::ClipPtr load(const std::string& fileName);

// The board screen's clips, by the names of its fields.
struct BoardSounds {
  std::vector<engine::ClipPtr> matchSounds;
  engine::ClipPtr click1aSound, click1bSound, badClickSound, lastTilesSound, noMoreMovesSound, winJingle, winCheerSound,
      winCheerSantaSound, startGameSound, noMoreHintSound, afterBonusVideoSound, endGameMusic;
};
BoardSounds boardSounds();

std::vector<engine::ClipPtr> defaultMusic();
// The five pentatonic notes, lowest first.
std::vector<engine::ClipPtr> pentatonicTunes();
// The clip of the keyboard instruments' audio source.
engine::ClipPtr instrumentClip();

// Every effect slot of the effects player.
void fillEffectSlots(SoundFxManager& manager);

struct SoundManagers {
  engine::SceneObject* effects = nullptr;  // "SoundFxManager": the manager and its own audio source
  engine::SceneObject* music = nullptr;    // "MusicManager": the manager and the music's audio source
};
// Creates both manager objects (as root objects, marked to survive loads by
// the managers themselves) with every slot filled.
SoundManagers createSoundManagers(engine::World& world);

// Fills the note table of a note player.
void fillTunes(PentatonicMusicController& controller);

}  // namespace sounds
