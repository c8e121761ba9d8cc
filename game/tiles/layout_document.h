// Reading board layout documents: the one reader that the board construction,
// the level buttons' tile count and the thumbnails all use, so every reader of
// a layout sees the same anchors. Pure code, no scene.
//
// <board><width>W</width><height>H</height></board> gives the grid size in
// half tiles; every <layer> element (anywhere but inside another layer, in
// document order, first one at the bottom) holds H row strings separated by
// "+", whitespace ignored, where "1" at column c of row r anchors a tile
// covering cells (r..r+1, c..c+1).
//
// Reading is not enough to play: validateLayout() holds the rules that every
// layout must pass before a board is built or dealt from it, whatever format
// it was read from. readPlayableLayout() is the two together for this format,
// and the one call that every path loading a layout goes through.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Bounds far beyond any real board, low enough that a hostile document can
// neither stall the reader nor make a board that eats the machine.
constexpr int MAX_LAYOUT_SIZE = 128;   // width or height, in half tiles
constexpr int MAX_LAYOUT_LAYERS = 15;  // the board screen's layer objects
constexpr int MAX_LAYOUT_TILES = 1000;
constexpr std::size_t MAX_LAYOUT_BYTES = 1 << 20;  // the document's text

struct LayoutAnchor {
  int row = 0;
  int column = 0;
};

struct LayoutLayer {
  // The layer's row strings after whitespace removal, including any surplus
  // ones beyond the board height (they are kept only for diagnostics).
  std::vector<std::string> rows;
  // Anchors in reading order: row by row, column by column.
  std::vector<LayoutAnchor> anchors;

  // True when (row, column) lies inside the board and holds "1".
  bool hasAnchorAt(int row, int column, int width, int height) const;
};

struct LayoutDocument {
  int width = 0;   // grid columns: mNumberOfColumns
  int height = 0;  // grid rows: mNumberOfRows
  std::vector<LayoutLayer> layers;
  // Empty when the document was read; otherwise what made it unreadable.
  std::string error;

  bool ok() const { return error.empty(); }
  int layerCount() const { return static_cast<int>(layers.size()); }
  int tileCount() const;
};

// Reads a layout document. Never throws and never reads past a row: a
// document that cannot be read comes back with `error` set and no layers.
// Refuses texts over MAX_LAYOUT_BYTES, sizes over MAX_LAYOUT_SIZE and a
// layer inside another layer (naming both lines).
LayoutDocument readLayout(std::string_view xml);

// The rules a read layout must pass to be played or dealt: a size within
// bounds, at least one tile and no more than MAX_LAYOUT_TILES, an even tile
// count, no more than MAX_LAYOUT_LAYERS layers, no two tiles of one layer on
// a common cell. Sets `layout.error` to the first broken rule (a document
// that already carries an error keeps it) and returns layout.ok(). Every
// reader of any layout format ends in this call.
bool validateLayout(LayoutDocument& layout);
// The same rules asked of a layout that is not to be changed: the first
// broken rule (or the reader's error), empty for a playable layout.
std::string brokenLayoutRule(const LayoutDocument& layout);

// readLayout() then validateLayout(): the layout as the level select, the
// board, --layout and --check-layout take it.
LayoutDocument readPlayableLayout(std::string_view xml);

// Step 1 of reading a layer: every whitespace character removed.
std::string removeLayoutWhitespace(std::string_view text);

// The debug-mode overlap check that the board construction runs before it
// places the tile anchored at (row, column) of `layer`. Returns the exact
// message of the first violation ("Invalid tile on the NE direction", ...),
// or nothing. Anchors in the last row are not checked.
std::optional<std::string> debugOverlapMessage(const LayoutDocument& layout, int layer, int row, int column);

struct LayoutOverlap {
  int layer = 0;
  int row = 0;
  int column = 0;
  std::string message;
  std::string rowText;       // the anchor's row string
  std::string rowBelowText;  // the row string below it ("" in the last row)
};

// The first debug-mode violation in construction order (layer, row, column).
std::optional<LayoutOverlap> findDebugOverlap(const LayoutDocument& layout);

// Every pair of anchors of one layer that would cover a common cell, including
// those in the last row that the debug-mode check does not visit. For the
// layout checker; returns the first one found in construction order.
std::optional<LayoutOverlap> findAnyOverlap(const LayoutDocument& layout);
