// The command line of the `mahjong` executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  int frames = -1;  // headless: frames to run (-1: until the game quits)
  std::string dataDir;
  std::optional<unsigned> seed;
  std::string scene;
  std::string screenshot;
  int width = 1400, height = 1000;  // --size WxH: window (or headless screen) size
  int level = 0;       // --level N: play level N of the shipped list (0: none chosen)
  std::string layout;  // --layout FILE: play this layout document
  std::optional<std::uint32_t> deal;  // --deal D: play deal number D of the chosen board
  bool autoplay = false;  // --autoplay: the board plays itself
};

struct ParseResult {
  AppOptions options;
  std::string error;  // empty when the command line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

namespace engine {
class World;
}
// Makes the board chosen with --level or --layout the one "GameScene" builds,
// and names "GameScene" as the scene to start in unless --scene was given.
// False, with the reason in `error`, for a level that does not exist or a
// layout that cannot be read or has an odd tile count (nothing is chosen then).
bool applyBoardChoice(engine::World& world, AppOptions& options, std::string& error);
