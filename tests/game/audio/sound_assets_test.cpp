// The generated sounds, read back through the game's own clip loader: each
// decodes, lasts what its use needs, stays below -1 dBFS, starts and ends soft,
// and the music loops join without a jump at the seam.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "support/test_paths.h"

namespace {

// One table drives all the checks: each row gives a file its length limits, both inclusive, and
// loop decides which rule holds for its ends. A one-shot must begin and end near silence, while a
// loop must carry sound across the join and is measured there by a test of its own. Files are
// decoded by loadClipFile into float samples with the channels interleaved. The last test ties
// table, folder and README together, so adding, renaming or removing a sound means changing all
// three.
struct SoundAsset {
  const char* file;
  double minSeconds;
  double maxSeconds;
  bool loop;
};

// Effects are short; music loops 30-60 s.
const SoundAsset kSounds[] = {
    {"button_click.wav", 0.03, 0.2, false},   {"joystick_nav.wav", 0.03, 0.2, false},
    {"menu_sliding.wav", 0.2, 0.8, false},    {"popup_open.ogg", 0.2, 1.5, false},
    {"score.ogg", 0.2, 1.5, false},           {"start_level.ogg", 0.5, 2.0, false},
    {"level_clear.ogg", 1.0, 3.5, false},     {"level_fail.ogg", 0.6, 2.5, false},
    {"new_high_score.ogg", 1.0, 3.5, false},  {"wall_collision.wav", 0.1, 0.5, false},
    {"perfect_score_1.ogg", 0.5, 2.5, false}, {"perfect_score_2.ogg", 0.5, 2.5, false},
    {"perfect_score_3.ogg", 0.5, 2.5, false}, {"match_1.ogg", 0.3, 1.5, false},
    {"match_2.ogg", 0.3, 1.5, false},         {"match_3.ogg", 0.3, 1.5, false},
    {"match_4.ogg", 0.3, 1.5, false},         {"click_1a.wav", 0.03, 0.2, false},
    {"click_1b.wav", 0.03, 0.2, false},       {"bad_click.wav", 0.1, 0.6, false},
    {"last_tiles.ogg", 0.8, 3.0, false},      {"no_more_moves.ogg", 0.8, 3.0, false},
    {"win_jingle.ogg", 1.5, 5.0, false},      {"win_cheer.ogg", 1.5, 5.0, false},
    {"win_cheer_santa.ogg", 1.5, 5.0, false}, {"start_game.ogg", 0.5, 2.5, false},
    {"no_more_hint.ogg", 0.3, 1.5, false},    {"after_bonus_video.ogg", 0.6, 3.0, false},
    {"end_game_music.ogg", 6.0, 20.0, false}, {"music_garden.ogg", 30.0, 60.0, true},
    {"music_stream.ogg", 30.0, 60.0, true},   {"music_lantern.ogg", 30.0, 60.0, true},
    {"pentatonic_1.ogg", 0.5, 2.5, false},    {"pentatonic_2.ogg", 0.5, 2.5, false},
    {"pentatonic_3.ogg", 0.5, 2.5, false},    {"pentatonic_4.ogg", 0.5, 2.5, false},
    {"pentatonic_5.ogg", 0.5, 2.5, false},    {"instrument_note.ogg", 0.5, 2.5, false},
};

// The path is built on the first call and kept, so the returned reference stays valid for the rest
// of the run.
const std::filesystem::path& soundsDir() {
  static const std::filesystem::path dir = testing_support::assetsDir() / "sounds";
  return dir;
}

// -1 dBFS as a linear level: 10^(-1/20) = 0.89125.
constexpr float kMinusOneDbfs = 0.891250938f;

// Gives the loudest channel of one frame. Samples are interleaved, so in a stereo clip frame 3,
// channel 1 is sample 3 * 2 + 1 = 7. The frame must lie within the clip, since nothing is checked
// here.
float frameLevel(const engine::AudioClip& clip, int64_t frame) {
  float level = 0;
  for (int c = 0; c < clip.channels; ++c) level = std::max(level, std::abs(clip.samples[frame * clip.channels + c]));
  return level;
}

TEST(SoundAssets, EverySoundDecodesWithinItsBounds) {
  for (const SoundAsset& sound : kSounds) {
    SCOPED_TRACE(sound.file);
    engine::ClipPtr clip = engine::loadClipFile(soundsDir() / sound.file);
    // A file that fails to load ends the whole test, because the lines below read its samples.
    ASSERT_FALSE(clip->loadFailed);
    EXPECT_GE(clip->length(), sound.minSeconds);
    EXPECT_LE(clip->length(), sound.maxSeconds);
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, kMinusOneDbfs) << "peak " << 20 * std::log10(peak) << " dBFS";
    // 0.03 is about -30 dBFS, a floor for the loudest sample only; quiet passages are allowed.
    EXPECT_GT(peak, 0.03f) << "practically silent";
    if (!sound.loop) {
      // Soft attack and a tail that dies out: no click at either end.
      EXPECT_LT(frameLevel(*clip, 0), 0.02f);
      // The tail is held to half the level of the attack: 0.01 is -40 dBFS, while 0.02 at the
      // start is about -34 dBFS.
      EXPECT_LT(frameLevel(*clip, clip->frameCount() - 1), 0.01f);
    }
  }
}

TEST(SoundAssets, LoopsJoinWithoutAJump) {
  for (const SoundAsset& sound : kSounds) {
    if (!sound.loop) continue;
    SCOPED_TRACE(sound.file);
    engine::ClipPtr clip = engine::loadClipFile(soundsDir() / sound.file);
    ASSERT_FALSE(clip->loadFailed);
    const int ch = clip->channels;
    const int64_t n = clip->frameCount();
    // The windows below take 256 frames from each end. More than 1000 frames keeps them apart and
    // keeps the modulo from dividing by zero.
    ASSERT_GT(n, 1000);
    // Wraps a frame number around the loop. In C++ -1 % n is -1, so n is added and the modulo
    // taken again: frame -1 becomes n - 1, the last frame, and frame n becomes 0.
    auto at = [&](int64_t frame, int c) { return clip->samples[((frame % n + n) % n) * ch + c]; };
    for (int c = 0; c < ch; ++c) {
      // The step across the seam should look like the steps around it.
      float localStep = 0;
      float localLevel = 0;
      // Runs over the last 256 frames and the first 256 as if the clip had just looped.
      for (int64_t i = -256; i < 256; ++i) {
        // The step from -1 to 0 is the seam itself. It is left out so that a jump there cannot
        // raise the limit it is measured against.
        if (i != -1) localStep = std::max(localStep, std::abs(at(i + 1, c) - at(i, c)));
        localLevel = std::max(localLevel, std::abs(at(i, c)));
      }
      const float seamStep = std::abs(at(0, c) - at(-1, c));
      // With a largest nearby step of 0.02 the seam may be up to 0.031. The added 0.001 keeps the
      // limit above zero where the sound hardly moves.
      EXPECT_LE(seamStep, 1.5f * localStep + 1e-3f) << "channel " << c;
      EXPECT_GT(localLevel, 0.005f) << "channel " << c << ": the seam should carry sound, not hide in silence";
    }
  }
}

TEST(SoundAssets, FolderAndReadmeMatchTheCatalogue) {
  // Sets make the order of the table and of the directory listing irrelevant, and one comparison
  // finds both missing and extra files.
  std::set<std::string> listed;
  for (const SoundAsset& sound : kSounds) listed.insert(sound.file);
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(soundsDir())) {
    const std::string ext = entry.path().extension().string();
    // Other files, such as the README, may lie in the folder; just these two lower-case extensions
    // count as sounds.
    if (ext == ".wav" || ext == ".ogg") present.insert(entry.path().filename().string());
  }
  EXPECT_EQ(present, listed);

  std::ifstream in(soundsDir() / "README.md");
  ASSERT_TRUE(in);
  std::stringstream readme;
  readme << in.rdbuf();
  // The backticks make the whole name match. Without them "score.ogg" would be found inside
  // "new_high_score.ogg".
  for (const std::string& file : listed) EXPECT_NE(readme.str().find("`" + file + "`"), std::string::npos) << file;
}

}  // namespace
