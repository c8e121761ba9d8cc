// Slot-by-slot wiring of the files in assets/sounds (listed in its README).
#include "game/audio/sound_setup.h"

#include "engine/assets.h"
#include "engine/audio/audio_source.h"
#include "game/audio/music_manager.h"
#include "game/audio/pentatonic_music.h"
#include "game/audio/sound_fx_manager.h"

namespace sounds {
namespace {
// Turns file names into clips and puts them in the slots of the board screen, the effects player
// and the music player. Each clip passes through load, which joins the name to one folder path
// shared by all callers. That path is a function-local static, so the assets folder is first asked
// for on first use and not at program start. The path is read anew at each load: setFolder has to
// run before slots are filled, as clips already handed out stay as they are.
std::filesystem::path& folderSetting() {
  static std::filesystem::path folder = engine::assetsDir() / "sounds";
  return folder;
}
}  // namespace

std::filesystem::path folder() { return folderSetting(); }
void setFolder(std::filesystem::path folder) { folderSetting() = std::move(folder); }

// The full path is what the cache is asked for, so after setFolder the same file name asks for a
// different entry.
engine::ClipPtr load(const std::string& fileName) { return engine::ClipCache::shared().get(folder() / fileName); }

BoardSounds boardSounds() {
  BoardSounds s;
  s.matchSounds = {load("match_1.ogg"), load("match_2.ogg"), load("match_3.ogg"), load("match_4.ogg")};
  s.click1aSound = load("click_1a.wav");
  s.click1bSound = load("click_1b.wav");
  s.badClickSound = load("bad_click.wav");
  s.lastTilesSound = load("last_tiles.ogg");
  s.noMoreMovesSound = load("no_more_moves.ogg");
  s.winJingle = load("win_jingle.ogg");
  s.winCheerSound = load("win_cheer.ogg");
  s.winCheerSantaSound = load("win_cheer_santa.ogg");
  s.startGameSound = load("start_game.ogg");
  s.noMoreHintSound = load("no_more_hint.ogg");
  s.afterBonusVideoSound = load("after_bonus_video.ogg");
  s.endGameMusic = load("end_game_music.ogg");
  return s;
}

std::vector<engine::ClipPtr> defaultMusic() {
  return {load("music_garden.ogg"), load("music_stream.ogg"), load("music_lantern.ogg")};
}

std::vector<engine::ClipPtr> pentatonicTunes() {
  // The order matters: pentatonic_1 lands at index 0 and pentatonic_5 at index 4, and fillTunes
  // hands the list on unchanged.
  return {load("pentatonic_1.ogg"), load("pentatonic_2.ogg"), load("pentatonic_3.ogg"), load("pentatonic_4.ogg"),
          load("pentatonic_5.ogg")};
}

engine::ClipPtr instrumentClip() { return load("instrument_note.ogg"); }

void fillEffectSlots(SoundFxManager& m) {
  m.popupOpenSound = load("popup_open.ogg");
  m.joystickNavSound = load("joystick_nav.wav");
  m.buttonClickSound = load("button_click.wav");
  m.startLevelSound = load("start_level.ogg");
  m.levelClearSound = load("level_clear.ogg");
  m.levelFailSound = load("level_fail.ogg");
  m.menuSlidingSound = load("menu_sliding.wav");
  m.newHighScoreSound = load("new_high_score.ogg");
  m.wallCollisionSound = load("wall_collision.wav");
  m.perfectScoreSound = load("perfect_score_1.ogg");
  m.perfectScoreSound2 = load("perfect_score_2.ogg");
  m.perfectScoreSound3 = load("perfect_score_3.ogg");
  m.scoreSound = load("score.ogg");
}

SoundManagers createSoundManagers(engine::World& world) {
  // Hooks wait until every value is set, also when called outside a scene builder.
  engine::World::BuildScope scope(world);
  SoundManagers made;
  made.effects = world.createObject("SoundFxManager");
  made.effects->addComponent<engine::AudioSource>();
  // The slots are filled while the scope is still open, so the component's hooks find the clips in
  // place.
  fillEffectSlots(*made.effects->addComponent<SoundFxManager>());

  made.music = world.createObject("MusicManager");
  auto* source = made.music->addComponent<engine::AudioSource>();
  source->setLoop(true);
  made.music->addComponent<MusicManager>()->defaultMusicAudioClip = defaultMusic();
  // The scope closes only after this value is made, so both objects are complete before the held
  // hooks can run.
  return made;
}

void fillTunes(PentatonicMusicController& controller) { controller.tunes = pentatonicTunes(); }

}  // namespace sounds
