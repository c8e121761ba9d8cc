// The `mahjong` executable: reads the command line, sets up the world and
// runs it in a window or headless.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {
const char* kDefaultScene = "PlaceholderScene";
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "mahjong: %s\n%s", parsed.error.c_str(), usageText().c_str());
    return 2;
  }
  const AppOptions& opt = parsed.options;
  if (opt.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::puts("mahjong " MAHJONG_VERSION);
    return 0;
  }

  // The player's data folder, or the one given (tests and tools never share the player's).
  engine::Preferences store(opt.dataDir.empty() ? engine::Preferences::defaultFolder() : std::filesystem::path(opt.dataDir));
  engine::setPrefs(&store);
  if (opt.seed) engine::rng().seed(*opt.seed);
  else engine::rng().seedFromTime();

  engine::World world;
  std::string scene = opt.scene.empty() ? kDefaultScene : opt.scene;
  if (!world.loadSceneNow(scene)) {
    std::fprintf(stderr, "mahjong: no scene named '%s'\n", scene.c_str());
    return 2;
  }
  engine::HeadlessRunner runner(world);
  int frames = opt.frames >= 0 ? opt.frames : (opt.headless ? 1 : 1);
  runner.frames(frames);
  engine::setPrefs(nullptr);
  return 0;
}
