// Fuzz target: a layout document through the reader and the rules every path
// applies, then, when it passes, one deal that must replay to an empty board.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/board/layout_checker.h"
#include "game/tiles/layout_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LayoutDocument layout = readPlayableLayout(text);
  if (!layout.ok()) return 0;
  // What the rules promise to everything after them.
  const int tiles = layout.tileCount();
  if (tiles <= 0 || tiles % 2 != 0 || tiles > MAX_LAYOUT_TILES) std::abort();
  if (layout.width > MAX_LAYOUT_SIZE || layout.height > MAX_LAYOUT_SIZE) std::abort();
  if (layout.layerCount() > MAX_LAYOUT_LAYERS) std::abort();
  if (findAnyOverlap(layout) || findDebugOverlap(layout)) std::abort();
  const LayoutCheckReport report = checkLayout(layout, 1, static_cast<std::uint32_t>(size));
  if (!report.error.empty() || report.replayFailures != 0) std::abort();
  return 0;
}
