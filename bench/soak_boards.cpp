// Soak run: plays many boards one after another in one process, as a long
// session does (each board loaded afresh, self-played to its win, frames
// drawn offscreen), and prints
// the resident set size and the heap in use at the start, every 100 boards
// and at the end. Growth from board to board is what it looks for: memory
// kept per board and never given back.
//
//   build/default/bench/soak_boards [boards, default 500] [levels cycled, default 6] [--no-draw]
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/platform/headless.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/draw_world.h"
#include "engine/render/render_device.h"
#include "engine/render/text.h"
#include "engine/world.h"
#include "game/board/board_autoplay.h"
#include "game/board/board_choice.h"
#include "scenes/class_wide_state.h"

namespace {

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double heapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void report(const char* when, int boards) {
  std::printf("%-6s boards %4d  rss %7.1f MB  heap in use %7.1f MB  text runs cached %zu\n", when, boards,
              residentMegabytes(), heapMegabytes(), engine::textCacheSize());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int boards = 500;
  int levels = 6;
  if (argc > 1) std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), boards);
  if (argc > 2) std::from_chars(argv[2], argv[2] + std::char_traits<char>::length(argv[2]), levels);
  engine::ScopedPrefs memoryStore;  // nothing reaches a player's folder
  engine::rng().seed(1);
  resetClassWideState();
  engine::World world;
  world.screen().setSize(1400, 1000);
  engine::HeadlessRunner runner(world);
  // Frames are drawn as a window would draw them (every fourth, to keep the
  // run short), so that textures, text and draw lists take part.
  const bool draw = !(argc > 3 && std::string(argv[3]) == "--no-draw");
  auto device = draw ? engine::SdlRenderDevice::headless(1400, 1000) : nullptr;
  long frame = 0;
  auto step = [&] {
    runner.frame();
    if (device && ++frame % 4 == 0) {
      engine::drawWorld(world, *device);
      device->present();  // where the device counts frames and lets unused textures go
    }
  };
  auto runUntil = [&](auto done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) step();
  };

  int won = 0, stuck = 0;
  for (int n = 0; n < boards; ++n) {
    if (n == 1) report("start", n);  // after the first board: caches and pools warm
    const int level = 1 + n % std::max(1, levels);
    std::string error;
    if (!chooseGameSceneLevel(world, level, error) || !world.loadSceneNow("GameScene")) {
      std::fprintf(stderr, "soak: %s\n", error.c_str());
      return 1;
    }
    BoardAutoplay* autoplay = nullptr;
    {
      engine::World::BuildScope scope(world);
      autoplay = world.createObject("Autoplay")->addComponent<BoardAutoplay>();
    }
    runUntil([&] { return autoplay->finished(); }, 200000);
    const AutoplayReport result = autoplay->report();
    won += result.outcome == "won";
    stuck += result.outcome == "no-more-moves";
    if (result.outcome != "won") std::printf("board %d (level %d): %s\n", n, level, result.toJson().c_str());
    runUntil([] { return false; }, 150);  // the win's dialog and effects run their course
    if (n > 1 && n % (boards >= 200 ? 100 : 5) == 0) report("", n);
  }
  report("end", boards);
  // A deal may still end without moves once the shuffles are spent; that is
  // play, not a fault. A board that never got going is one.
  std::printf("%d of %d boards won, %d ended without moves\n", won, boards, stuck);
  return won + stuck == boards ? 0 : 1;
}
