// Tests of the three layout formats' readers, the format sniffing, the writer
// of our own format, on fixtures in tests/data/layouts.
#include "game/board/layout_formats.h"

#include <gtest/gtest.h>
#include <sstream>

#include "game/board/layout_checker.h"
#include "game/util/file_text.h"
#include "support/test_paths.h"

namespace {

using Places = std::vector<LayoutTilePlace>;

// MAHJONG_TEST_DATA_DIR must be defined by the build as a string, so the tests find their fixtures
// whatever the working directory is.
std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(MAHJONG_TEST_DATA_DIR) / "layouts" / name;
}

// A missing fixture is recorded as a failure under its name and read as empty text. The test then
// goes on to its own checks instead of ending in an exception from an empty optional.
std::string fixtureText(const std::string& name) {
  std::optional<std::string> text = readWholeFile(fixture(name));
  EXPECT_TRUE(text.has_value()) << name;
  return text.value_or("");
}

// Flattens the layers from the bottom up and keeps the anchors in stored order, so comparing two
// results checks the order of the tiles as well as their places. The expected lists run by layer,
// then row, then column.
Places placesOf(const LayoutDocument& layout) {
  Places places;
  for (int l = 0; l < layout.layerCount(); ++l)
    for (const LayoutAnchor& a : layout.layers[l].anchors) places.push_back({l, a.row, a.column});
  return places;
}

TEST(KMahjonggLayout, ReadsBothVersionsIntoTheSameGrid) {
  // The expected grid is counted in cells, not tiles. In strip.layout the last anchor of the
  // bottom row is at column 6, and its tile takes columns 6 and 7 of the 8.
  struct Case {
    std::string file;
    int width, height, layers;
    Places places;
  };
  const std::vector<Case> cases = {
      // v1.0: the fixed 32 x 16 x 5 grid; the empty levels above the top tile are dropped.
      {"square.layout", 32, 16, 2, {{0, 2, 2}, {0, 2, 4}, {0, 4, 2}, {0, 4, 4}, {0, 10, 20}, {1, 3, 3}}},
      // v1.1 with its own size, comments between the size lines, CR LF line ends.
      {"strip.layout",
       8,
       4,
       2,
       {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}, {0, 2, 2}, {0, 2, 4}, {1, 0, 2}, {1, 0, 4}}},
  };
  for (const Case& c : cases) {
    const std::string text = fixtureText(c.file);
    EXPECT_EQ(detectLayoutFormat(text), LayoutFormat::KMahjongg) << c.file;
    const LayoutFile file = readLayoutFile(text, "fallback");
    // A file without an error must also hold a board before front() may be called, since front()
    // on an empty vector is undefined. Hence the two ASSERTs ahead of the EXPECTs.
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(file.boards.size(), 1u);
    const LayoutBoard& board = file.boards.front();
    EXPECT_TRUE(board.playable()) << c.file << ": " << board.layout.error;
    EXPECT_EQ(board.name, "fallback");  // the file gives no name
    EXPECT_EQ(board.layout.width, c.width) << c.file;
    EXPECT_EQ(board.layout.height, c.height) << c.file;
    EXPECT_EQ(board.layout.layerCount(), c.layers) << c.file;
    EXPECT_EQ(placesOf(board.layout), c.places) << c.file;
    EXPECT_TRUE(board.notes.empty()) << c.file;
  }
}

// Errors live at two levels. The file as a whole reads without one here, while its second map
// carries an error of its own and leaves the maps before and after it playable.
TEST(GnomeMahjonggMap, EveryMapOfAFileIsABoardWithItsOwnVerdict) {
  const std::string text = fixtureText("maps.map");
  EXPECT_EQ(detectLayoutFormat(text), LayoutFormat::GnomeMahjongg);
  const LayoutFile file = readLayoutFile(text, "maps");
  ASSERT_TRUE(file.ok()) << file.error;
  ASSERT_EQ(file.boards.size(), 3u);

  // Rows, a block and a column at half coordinates, names in any case, z
  // from the layer, from the entry and on entries outside any layer.
  const LayoutBoard& steps = file.boards[0];
  EXPECT_EQ(steps.name, "Steps");
  ASSERT_TRUE(steps.playable()) << steps.layout.error;
  EXPECT_EQ(steps.layout.width, 8);
  EXPECT_EQ(steps.layout.height, 7);
  // Map coordinates count whole tiles and the grid counts half tiles, so a coordinate doubles on
  // its way in: 1.5 becomes 3, which is how odd rows and columns arise. The size fits the
  // outermost tiles: the anchor in column 6 reaches column 7, so the width is 8, and the anchor in
  // row 5 reaches row 6, so the height is 7.
  EXPECT_EQ(placesOf(steps.layout), (Places{{0, 0, 0},
                                            {0, 0, 2},
                                            {0, 0, 4},
                                            {0, 0, 6},
                                            {0, 3, 1},
                                            {0, 3, 3},
                                            {0, 3, 6},
                                            {0, 5, 1},
                                            {0, 5, 3},
                                            {0, 5, 6},
                                            {1, 0, 1},
                                            {1, 4, 2},
                                            {2, 0, 1},
                                            {2, 4, 2}}));
  EXPECT_TRUE(steps.notes.empty());

  EXPECT_EQ(file.boards[1].name, "Odd one");
  EXPECT_FALSE(file.boards[1].playable());
  // The full sentence is compared here, not a part of it, as this text is what a player gets to
  // read. The tile count is still known for a refused board.
  EXPECT_EQ(file.boards[1].layout.error, "the tile count 3 is odd, so no deal can pair every tile");

  // Tiles two layers up over an empty layer: playable, but said.
  const LayoutBoard& hovering = file.boards[2];
  // A gap under a tile is a note and not an error, so playable() stays true. The note gives the
  // number of such tiles and the place of the first, with the layer counted from 0.
  EXPECT_TRUE(hovering.playable()) << hovering.layout.error;
  ASSERT_EQ(hovering.notes.size(), 1u);
  EXPECT_EQ(hovering.notes[0], "2 tiles rest on nothing (the first in layer index 2, row 0, column 0)");
}

TEST(LayoutFormats, MalformedFilesAreRefusedWithTheirReason) {
  const std::string k10 = "kmahjongg-layout-v1.0\n";
  const std::string k11 = "kmahjongg-layout-v1.1\n";
  // Wraps the entries in a well-formed map, so that a case built with it can fail just for the
  // entries it passes.
  auto map = [](const std::string& entries) { return "<mahjongg><map name='M'>" + entries + "</map></mahjongg>"; };
  struct Case {
    std::string text;
    std::string reason;  // a part of the file's or the first board's error
  };
  // The limits agree with each other. The highest coordinate 63 doubles to column 126, and the
  // tile's two cells end at the width limit of 128; a depth of 15 gives the layer indices 0 to 14.
  // The v1.0 grid needs 5 x 16 x 32 = 2560 characters. A block from 0 to 60 both ways would make
  // 61 x 61 = 3721 tiles, over the limit of 1000 though its coordinates are in range, while a
  // right edge of 5000 is refused for the coordinate itself.
  const std::vector<Case> cases = {
      {"kmahjongg-layout-v2.0\n", "version \"2.0\" is not known"},
      {k10 + "1212\n", "the grid holds 4 characters; 5 levels of 16 rows of 32 need 2560"},
      {k11 + "w0\nh2\nd1\n", "line 2: the width 0 lies outside 1 to"},
      {k11 + "w4\nh2\nd99\n", "the depth 99 lies outside 1 to 15"},
      {k11 + "w129\nh2\nd1\n", "the width 129 lies outside 1 to 128"},
      {k11 + "w4\nh2\nd1\n....\n....\n", "the layout has no tiles"},
      {k11 + "w4\nh2\nd1\n1111\n4343\n", "cover a common cell"},
      {"<mahjongg><map name='M'><row y='0'", "not well-formed XML"},
      {"<mahjongg></mahjongg>", "holds no map element"},
      {map("<row y='0' left='0'/>"), "the row element has no right attribute"},
      {map("<tile x='one' y='0'/>"), "the tile element's x \"one\" is not a number"},
      {map("<tile x='-1' y='0'/>"), "the tile element's x -1 lies outside 0 to"},
      {map("<tile x='nan' y='0'/>"), "is not a number"},
      {map("<row y='0' left='3' right='1'/>"), "the row element ends before it starts"},
      {map("<tile x='1' y='0'/><row y='0' left='0' right='1'/>"), "two tiles lie at x 1, y 0, z 0"},
      {map("<tile x='0' y='0'/><tile x='0.5' y='0'/>"), "cover a common cell"},
      {map("<tile x='0' y='0' z='40'/>"), "z 40 is above the highest layer 14"},
      {map("<block left='0' right='5000' top='0' bottom='1'/>"), "the block element's right 5000 lies outside 0 to 63"},
      {map("<block left='0' right='60' top='0' bottom='60'/>"), "the map has more than 1000 tiles"},
      {map(""), "the layout has no tiles"},
      {"just some text", "neither a layout document, a KMahjongg layout nor a GNOME Mahjongg map"},
      {"", "neither a layout document"},
      {"<layout><layer>1</layer></layout>", "the layout has no board element"},
  };
  for (const Case& c : cases) {
    const LayoutFile file = readLayoutFile(c.text, "f");
    // A fault can be reported in two places: on the file when it cannot be read at all, such as
    // broken XML, or on the board when the file reads but the board cannot be played, such as one
    // without tiles. The case does not say which, so the board's error is taken when the file has
    // none.
    std::string error = file.error;
    if (error.empty()) {
      ASSERT_FALSE(file.boards.empty()) << c.text;
      EXPECT_FALSE(file.boards.front().playable()) << c.text;
      error = file.boards.front().layout.error;
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n  gave: " << error;
  }
}

TEST(LayoutFormats, TheFormatIsToldByContentNotByName) {
  const auto dir = testing_support::freshTempDir("formats");
  // Each fixture under a misleading name still reads and deals as what it is.
  std::ostringstream out;
  std::vector<std::string> args;
  // The three names are chosen to mislead: a KMahjongg file ends in .xml, a GNOME map in .layout
  // and a KMahjongg file in .map. Going by the extension would pick the wrong reader for them.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"square.layout", "square.xml"}, {"maps.map", "maps.layout"}, {"strip.layout", "strip.map"}}) {
    std::filesystem::copy_file(fixture(from), dir / to);
    args.push_back((dir / to).string());
  }
  args.insert(args.end(), {"--deals", "5"});
  // All three files go through one run. The single refused map makes the whole run return 1, yet
  // the other boards are still dealt and reported, as the lines checked below show.
  EXPECT_EQ(runLayoutCheck(args, out), 1) << out.str();  // the odd map is refused
  const std::string report = out.str();
  EXPECT_NE(report.find("square.xml: 6 tiles, 2 layers, 32x16 grid, 5/5 deals"), std::string::npos) << report;
  EXPECT_NE(report.find("maps.layout [Steps]: 14 tiles, 3 layers"), std::string::npos) << report;
  EXPECT_NE(report.find("maps.layout [Odd one]: ERROR the tile count 3 is odd"), std::string::npos) << report;
  EXPECT_NE(report.find("maps.layout [Hovering]: note: 2 tiles rest on nothing"), std::string::npos) << report;
  EXPECT_NE(report.find("strip.map: 8 tiles, 2 layers, 8x4 grid, 5/5 deals"), std::string::npos) << report;

  std::filesystem::remove_all(dir);

  // A UTF-8 byte order mark and blanks before the header are skipped, so a file saved by an editor
  // that adds them is still recognised.
  EXPECT_EQ(detectLayoutFormat("\xEF\xBB\xBF  kmahjongg-layout-v1.1\n"), LayoutFormat::KMahjongg);
  EXPECT_EQ(detectLayoutFormat("<layout><board/></layout>"), LayoutFormat::Ours);
  // Element names match in any case.
  EXPECT_EQ(detectLayoutFormat("<MahJongg/>"), LayoutFormat::GnomeMahjongg);
  // The root's name does not settle it: a map element inside another root is enough.
  EXPECT_EQ(detectLayoutFormat("<other><Map/></other>"), LayoutFormat::GnomeMahjongg);
  // Detection works on text that is not well-formed. A cut-off map file still goes to the map
  // reader, and its user is told of broken XML instead of an unknown format.
  EXPECT_EQ(detectLayoutFormat("<mahjongg><map name='broken'"), LayoutFormat::GnomeMahjongg);
}

TEST(LayoutFormats, OurWrittenDocumentReadsBackToTheSameBoard) {
  const LayoutFile maps = readLayoutFile(fixtureText("maps.map"), "maps");
  ASSERT_TRUE(maps.ok());
  const LayoutBoard& steps = maps.boards[0];
  // The ampersand and the angle brackets must be escaped when written and restored when read. Left
  // as they are, they would make the document malformed XML.
  const std::string written = writeLayoutDocument(steps.layout, "Steps & <stairs>");
  EXPECT_EQ(detectLayoutFormat(written), LayoutFormat::Ours);
  const LayoutFile back = readLayoutFile(written, "fallback");
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back.boards.size(), 1u);
  EXPECT_EQ(back.boards[0].name, "Steps & <stairs>");
  EXPECT_EQ(back.boards[0].layout.width, steps.layout.width);
  EXPECT_EQ(back.boards[0].layout.height, steps.layout.height);
  // The places are compared in order too, so the trip through our format may not rearrange the
  // tiles. Indices into the tile list, such as those of a saved board, depend on that order.
  EXPECT_EQ(placesOf(back.boards[0].layout), placesOf(steps.layout));
  // Without a name the file's name stands in.
  EXPECT_EQ(readLayoutFile(writeLayoutDocument(steps.layout), "fallback").boards[0].name, "fallback");
}

}  // namespace
