// Layout document reader and overlap checks; see layout_document.h.
#include "game/tiles/layout_document.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/xml.h"

namespace {

// Turns layout XML into row strings and anchors, then judges whether the board can be played.
// readLayout() stops at the first structural problem and returns a document holding just an error;
// brokenLayoutRule() tests sizes, counts and overlaps, and readPlayableLayout() runs one after the
// other. Limits are tested before the work they bound, such as the byte limit before parsing. The
// overlap searches walk the anchor list but look up neighbours in the row strings, so both must
// describe the same tiles.
bool isLayoutWhitespace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// A 32-bit decimal integer with optional blanks around it and an optional sign.
std::optional<std::int32_t> parseInt32(std::string_view text) {
  while (!text.empty() && isLayoutWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isLayoutWhitespace(text.back())) text.remove_suffix(1);
  // from_chars reads a leading minus but refuses a plus, so the plus is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops at the letter and is refused, and 3000000000 fails
  // as too large for 32 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Returns the problem as text, or nothing on success; out is written only on success, so a failed
// read leaves it as it was.
std::optional<std::string> readSize(const engine::XmlElement& board, const char* name, int& out) {
  engine::XmlElement element = board.child(name);
  if (!element) return std::string("the board element has no ") + name + " element";
  std::string text = element.text();
  std::optional<std::int32_t> value = parseInt32(text);
  if (!value) return std::string("the board ") + name + " \"" + text + "\" is not an integer";
  // A negative size has no grid to build; reading it as empty would hide a broken layout.
  if (*value < 0) return std::string("the board ") + name + " " + std::to_string(*value) + " is negative";
  // The slot grid doubles both sizes; no real board comes near this.
  if (*value > MAX_LAYOUT_SIZE) {
    return std::string("the board ") + name + " " + std::to_string(*value) + " is larger than " +
           std::to_string(MAX_LAYOUT_SIZE);
  }
  out = *value;
  return std::nullopt;
}

// A plus sign separates rows and does not end them: "10+01" gives two rows, "10+01+" gives a
// third, empty one, and empty text gives one empty row. readLayout() accepts surplus rows.
std::vector<std::string> splitRows(const std::string& content) {
  std::vector<std::string> rows;
  std::string::size_type start = 0;
  while (true) {
    std::string::size_type plus = content.find('+', start);
    if (plus == std::string::npos) {
      rows.push_back(content.substr(start));
      return rows;
    }
    rows.push_back(content.substr(start, plus - start));
    start = plus + 1;
  }
}

LayoutDocument rejected(std::string message) {
  LayoutDocument document;
  document.error = std::move(message);
  return document;
}

}  // namespace

// Every lookup outside the board or past the end of a short row answers false, so callers can
// probe neighbours without bounds checks. Characters beyond the board size do not count: with
// width 4, the last 1 of "10001" is no anchor.
bool LayoutLayer::hasAnchorAt(int row, int column, int width, int height) const {
  if (row < 0 || column < 0 || row >= height || column >= width) return false;
  if (row >= static_cast<int>(rows.size())) return false;
  const std::string& text = rows[row];
  return column < static_cast<int>(text.size()) && text[column] == '1';
}

int LayoutDocument::tileCount() const {
  int count = 0;
  for (const LayoutLayer& layer : layers) count += static_cast<int>(layer.anchors.size());
  return count;
}

std::string removeLayoutWhitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (!isLayoutWhitespace(ch)) out += ch;
  }
  return out;
}

namespace {

int lineAt(std::string_view text, long long offset) {
  if (offset < 0) return 0;
  const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(offset), text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::string lineText(int line) { return line > 0 ? "line " + std::to_string(line) : "an unknown line"; }

// A layer inside a layer would make the outer one's text carry every inner
// one: the board multiplies and reading costs quadratic time. Only the first
// layers are looked at: more than the bound is refused anyway, and so the
// walk up stays short whatever the document holds.
std::optional<std::string> nestedLayerProblem(std::string_view xml, const std::vector<engine::XmlElement>& layers) {
  const std::size_t looked = std::min<std::size_t>(layers.size(), MAX_LAYOUT_LAYERS + 1);
  for (std::size_t i = 0; i < looked; ++i) {
    // Climbs through all ancestors, not just the parent, so a layer wrapped in some other element
    // inside a layer is found too.
    for (engine::XmlElement up = layers[i].parent(); up; up = up.parent()) {
      if (up.name() != "layer") continue;
      return "the layer element at " + lineText(lineAt(xml, layers[i].sourceOffset())) +
             " lies inside the layer element at " + lineText(lineAt(xml, up.sourceOffset())) +
             "; layers must follow one another";
    }
  }
  return std::nullopt;
}

}  // namespace

LayoutDocument readLayout(std::string_view xml) {
  if (xml.size() > MAX_LAYOUT_BYTES) {
    return rejected("the layout is longer than " + std::to_string(MAX_LAYOUT_BYTES) + " bytes");
  }
  engine::XmlParseResult parsed = engine::parseXml(xml);
  if (!parsed.ok()) return rejected("the layout is not well-formed XML: " + parsed.error);
  engine::XmlElement board = parsed.document.firstElementByTagName("board");
  if (!board) return rejected("the layout has no board element");

  LayoutDocument layout;
  if (auto problem = readSize(board, "width", layout.width)) return rejected(*problem);
  if (auto problem = readSize(board, "height", layout.height)) return rejected(*problem);

  // Layers are gathered from the whole document, not just from inside the board element. The
  // position in this list becomes the layer index, with 0 the lowest.
  std::vector<engine::XmlElement> layerElements = parsed.document.elementsByTagName("layer");
  if (auto problem = nestedLayerProblem(xml, layerElements)) return rejected(*problem);
  if (layerElements.size() > static_cast<std::size_t>(MAX_LAYOUT_LAYERS)) {
    return rejected("the layout has " + std::to_string(layerElements.size()) + " layers; at most " +
                    std::to_string(MAX_LAYOUT_LAYERS) + " are played");
  }
  layout.layers.reserve(layerElements.size());
  for (std::size_t index = 0; index < layerElements.size(); ++index) {
    LayoutLayer layer;
    // Whitespace goes before the split, so line breaks and indentation in the document neither
    // count towards a row's length nor shift its columns.
    layer.rows = splitRows(removeLayoutWhitespace(layerElements[index].text()));
    const std::string where = "layer index " + std::to_string(index);
    // This test and the one on row length keep the indexing below in range. Only too few rows or
    // characters are refused; a surplus stays in the strings but yields no anchors.
    if (static_cast<long long>(layer.rows.size()) < layout.height) {
      return rejected(where + " has " + std::to_string(layer.rows.size()) + " row strings; the board height needs " +
                      std::to_string(layout.height));
    }
    for (int r = 0; r < layout.height; ++r) {
      const std::string& text = layer.rows[r];
      if (static_cast<long long>(text.size()) < layout.width) {
        return rejected(where + ", row " + std::to_string(r) + " is " + std::to_string(text.size()) +
                        " characters long; the board width needs " + std::to_string(layout.width));
      }
      for (int c = 0; c < layout.width; ++c) {
        // Any character other than 1 is an empty cell. Anchors are collected row by row from left
        // to right, and the overlap searches report the first hit in that order.
        if (text[c] == '1') layer.anchors.push_back({r, c});
      }
    }
    layout.layers.push_back(std::move(layer));
  }
  return layout;
}

// Returns the first broken rule as text, or an empty string for a playable layout. Sizes and layer
// count are tested again because a document can also be filled in without readLayout().
std::string brokenLayoutRule(const LayoutDocument& layout) {
  if (!layout.ok()) return layout.error;
  if (layout.width < 0 || layout.height < 0 || layout.width > MAX_LAYOUT_SIZE || layout.height > MAX_LAYOUT_SIZE) {
    return "the board size " + std::to_string(layout.width) + "x" + std::to_string(layout.height) +
           " is outside 0 to " + std::to_string(MAX_LAYOUT_SIZE) + " half tiles";
  }
  if (layout.layerCount() > MAX_LAYOUT_LAYERS) {
    return "the layout has " + std::to_string(layout.layerCount()) + " layers; at most " +
           std::to_string(MAX_LAYOUT_LAYERS) + " are played";
  }
  const int tiles = layout.tileCount();
  // Zero needs a test of its own, since it is even and would pass the pairing test below.
  if (tiles == 0) return "the layout has no tiles, so there is no board to play";
  if (tiles > MAX_LAYOUT_TILES) {
    return "the layout has " + std::to_string(tiles) + " tiles; at most " + std::to_string(MAX_LAYOUT_TILES) +
           " are played";
  }
  if (tiles % 2 != 0) return "the tile count " + std::to_string(tiles) + " is odd, so no deal can pair every tile";
  // The overlap search comes last, when the tile count that sets its cost is known to be within
  // the limit.
  if (auto overlap = findAnyOverlap(layout)) return overlap->message;
  return {};
}

// A document that already has an error keeps it. One that fails here still holds its rows and
// anchors, unlike one rejected while reading, so ok() must be asked before using them.
bool validateLayout(LayoutDocument& layout) {
  if (layout.ok()) layout.error = brokenLayoutRule(layout);
  return layout.ok();
}

LayoutDocument readPlayableLayout(std::string_view xml) {
  LayoutDocument layout = readLayout(xml);
  validateLayout(layout);
  return layout;
}

// Looks at the cells to the right, below, and below right, in that order, and names the first that
// holds an anchor. It does not look down-left and reports nothing for the last row, so it covers
// fewer cases than findAnyOverlap(). Whether the given cell is itself an anchor is left to the
// caller.
std::optional<std::string> debugOverlapMessage(const LayoutDocument& layout, int layer, int row, int column) {
  if (layer < 0 || layer >= layout.layerCount()) return std::nullopt;
  const LayoutLayer& rows = layout.layers[layer];
  const int w = layout.width;
  const int h = layout.height;
  if (row + 1 >= h) return std::nullopt;
  if (column + 1 < w && rows.hasAnchorAt(row, column + 1, w, h)) return std::string("Invalid tile on the NE direction");
  if (rows.hasAnchorAt(row + 1, column, w, h)) return std::string("Invalid tile  on the SW direction");
  if (column + 1 < w && rows.hasAnchorAt(row + 1, column + 1, w, h))
    return std::string("Invalid tile  on the SE direction");
  return std::nullopt;
}

namespace {

// The layer and row must exist, as they are used as indexes unchecked; both callers pass an anchor
// from the layout's own list. The text of the row below stays empty when the anchor is on the
// board's last row.
LayoutOverlap describeOverlap(const LayoutDocument& layout, int layer, int row, int column, std::string message) {
  LayoutOverlap overlap;
  overlap.layer = layer;
  overlap.row = row;
  overlap.column = column;
  overlap.message = std::move(message);
  const std::vector<std::string>& rows = layout.layers[layer].rows;
  overlap.rowText = rows[row];
  if (row + 1 < static_cast<int>(rows.size()) && row + 1 < layout.height) overlap.rowBelowText = rows[row + 1];
  return overlap;
}

}  // namespace

// Stops at the first hit, going from the lowest layer up and through each layer in anchor order.
std::optional<LayoutOverlap> findDebugOverlap(const LayoutDocument& layout) {
  for (int l = 0; l < layout.layerCount(); ++l) {
    for (const LayoutAnchor& anchor : layout.layers[l].anchors) {
      if (auto message = debugOverlapMessage(layout, l, anchor.row, anchor.column)) {
        return describeOverlap(layout, l, anchor.row, anchor.column, *message);
      }
    }
  }
  return std::nullopt;
}

std::optional<LayoutOverlap> findAnyOverlap(const LayoutDocument& layout) {
  // Looking right, down-left, down and down-right from every anchor finds
  // every pair of anchors less than two cells apart in both directions.
  static const int offsets[4][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};
  const int w = layout.width;
  const int h = layout.height;
  for (int l = 0; l < layout.layerCount(); ++l) {
    const LayoutLayer& layer = layout.layers[l];
    for (const LayoutAnchor& anchor : layer.anchors) {
      for (const auto& offset : offsets) {
        // Anchors at row 2, column 4 and row 3, column 3 both cover the cell at row 3, column 4;
        // the offset {1, -1} finds this from the first. Looking up or left is not needed, because
        // the other anchor of such a pair sees this one. A column of -1 is answered false by
        // hasAnchorAt().
        const int r = anchor.row + offset[0];
        const int c = anchor.column + offset[1];
        if (layer.hasAnchorAt(r, c, w, h)) {
          return describeOverlap(layout, l, anchor.row, anchor.column,
                                 "the tiles anchored at row " + std::to_string(anchor.row) + ", column " +
                                     std::to_string(anchor.column) + " and at row " + std::to_string(r) + ", column " +
                                     std::to_string(c) + " of layer index " + std::to_string(l) +
                                     " cover a common cell");
        }
      }
    }
  }
  return std::nullopt;
}
