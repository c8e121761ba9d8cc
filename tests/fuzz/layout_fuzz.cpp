// Fuzz target: a layout file in any of the formats the game reads (ours,
// KMahjongg's, GNOME Mahjongg's, told by content) through its reader and the
// rules every path applies, then, for each board that passes, one deal that
// must replay to an empty board.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/board/layout_checker.h"
#include "game/board/layout_formats.h"
#include "game/tiles/layout_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LayoutFile file = readLayoutFile(text, "fuzz");
  for (const LayoutBoard& board : file.boards) {
    const LayoutDocument& layout = board.layout;
    if (!layout.ok()) continue;
    // What the rules promise to everything after them.
    const int tiles = layout.tileCount();
    if (tiles <= 0 || tiles % 2 != 0 || tiles > MAX_LAYOUT_TILES) std::abort();
    if (layout.width > MAX_LAYOUT_SIZE || layout.height > MAX_LAYOUT_SIZE) std::abort();
    if (layout.layerCount() > MAX_LAYOUT_LAYERS) std::abort();
    if (findAnyOverlap(layout) || findDebugOverlap(layout)) std::abort();
    // Our own format written from it reads back to the same tiles.
    if (readLayout(writeLayoutDocument(layout, board.name)).tileCount() != tiles) std::abort();
    const LayoutCheckReport report = checkLayout(layout, 1, static_cast<std::uint32_t>(size));
    if (!report.error.empty() || report.replayFailures != 0) std::abort();
  }
  return 0;
}
