// Tests of the layout reader: reading rules, tile count, rejected documents
// and the debug-mode overlap check.
#include "game/tiles/layout_document.h"

#include <gtest/gtest.h>

namespace {

std::string layoutXml(int width, int height, const std::vector<std::string>& layers) {
  std::string xml = "<layout><board><width>" + std::to_string(width) + "</width><height>" + std::to_string(height) +
                    "</height></board>";
  for (const std::string& layer : layers) xml += "<layer>" + layer + "</layer>";
  return xml + "</layout>";
}

std::vector<std::pair<int, int>> anchorsOf(const LayoutLayer& layer) {
  std::vector<std::pair<int, int>> out;
  for (const LayoutAnchor& a : layer.anchors) out.emplace_back(a.row, a.column);
  return out;
}

TEST(LayoutReader, ReadsTheTwoLayerExample) {
  LayoutDocument layout = readLayout(layoutXml(4, 2, {"1010+0000", "0100+0000"}));
  ASSERT_TRUE(layout.ok()) << layout.error;
  EXPECT_EQ(layout.width, 4);
  EXPECT_EQ(layout.height, 2);
  ASSERT_EQ(layout.layerCount(), 2);
  EXPECT_EQ(anchorsOf(layout.layers[0]), (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}}));
  EXPECT_EQ(anchorsOf(layout.layers[1]), (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(layout.tileCount(), 3);
}

TEST(LayoutReader, WhitespaceAndLineBreaksAroundPlusDoNotMatter) {
  const std::string compact = layoutXml(6, 4, {"100010+000000+001000+000000"});
  const std::string indented = layoutXml(6, 4, {"\n\t  10 0010\r\n  +\n  000000\n+ 001000 +\n\t000000\n  "});
  const std::string spacedSizes =
      "<board><width>\n 6 \t</width><height> +4 </height></board><layer>100010+000000+001000+000000</layer>";
  LayoutDocument a = readLayout(compact);
  ASSERT_TRUE(a.ok()) << a.error;
  for (const std::string& other : {indented, spacedSizes}) {
    LayoutDocument b = readLayout(other);
    ASSERT_TRUE(b.ok()) << b.error;
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    ASSERT_EQ(b.layerCount(), 1);
    EXPECT_EQ(anchorsOf(b.layers[0]), anchorsOf(a.layers[0]));
  }
}

TEST(LayoutReader, IgnoresSurplusRowsColumnsAndOtherCharacters) {
  // A trailing "+", a longer row, a surplus short row and letters other than "1".
  LayoutDocument layout = readLayout(layoutXml(4, 2, {"1x1011+0I2011+1+", "<![CDATA[0100]]>+0000"}));
  ASSERT_TRUE(layout.ok()) << layout.error;
  EXPECT_EQ(anchorsOf(layout.layers[0]), (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}}));
  EXPECT_EQ(layout.tileCount(), 3);
}

TEST(LayoutReader, LayersAreFoundAnywhereAndNoLayersMeansNoTiles) {
  LayoutDocument nested = readLayout(
      "<doc><layers><layer>10+00</layer><more><layer>10+00</layer></more></layers>"
      "<board><width>2</width><height>2</height></board></doc>");
  ASSERT_TRUE(nested.ok()) << nested.error;
  EXPECT_EQ(nested.layerCount(), 2);
  EXPECT_EQ(nested.tileCount(), 2);

  LayoutDocument empty = readLayout("<board><width>8</width><height>8</height></board>");
  ASSERT_TRUE(empty.ok()) << empty.error;
  EXPECT_EQ(empty.tileCount(), 0);
}

TEST(LayoutReader, RejectsUnreadableDocumentsNamingTheProblem) {
  struct Case {
    std::string xml;
    std::string expected;  // a part of the error message
  };
  const std::vector<Case> cases = {
      {"<board><width>2", "not well-formed XML"},
      {"<layout><layer>10+00</layer></layout>", "no board element"},
      {"<board><height>2</height></board>", "no width element"},
      {"<board><width>2</width></board>", "no height element"},
      {"<board><width>two</width><height>2</height></board>", "width \"two\" is not an integer"},
      {"<board><width>2.5</width><height>2</height></board>", "width \"2.5\" is not an integer"},
      {"<board><width>2</width><height></height></board>", "height \"\" is not an integer"},
      {"<board><width>2</width><height>99999999999</height></board>", "is not an integer"},
      {"<board><width>-2</width><height>2</height></board>", "width -2 is negative"},
      {"<board><width>2</width><height>2000000000</height></board>", "height 2000000000 is larger than 128"},
      {layoutXml(4, 3, {"1010+0000+0000", "1010+0000"}), "layer index 1 has 2 row strings; the board height needs 3"},
      {layoutXml(4, 2, {"1010+000"}), "layer index 0, row 1 is 3 characters long; the board width needs 4"},
      {layoutXml(4, 2, {"1010+0000+", "10+0000"}), "layer index 1, row 0 is 2 characters long"},
  };
  for (const Case& c : cases) {
    LayoutDocument layout = readLayout(c.xml);
    EXPECT_FALSE(layout.ok()) << c.xml;
    EXPECT_NE(layout.error.find(c.expected), std::string::npos) << c.xml << " -> " << layout.error;
    EXPECT_TRUE(layout.layers.empty());
    EXPECT_EQ(layout.tileCount(), 0);
  }
}

// The rules every layout passes before it is played or dealt, whatever read it.
TEST(LayoutValidation, RefusesWhatCannotBePlayedAndPassesTheRest) {
  auto rows = [](int width, int height, const std::string& tileRow) {
    std::string layer;
    for (int r = 0; r < height; ++r) layer += (r ? "+" : "") + (r % 2 == 0 ? tileRow : std::string(width, '0'));
    return layer;
  };
  std::string wideRow;
  for (int c = 0; c < 128; ++c) wideRow += c % 2 == 0 ? '1' : '0';
  const std::vector<std::string> sixteenLayers(16, "10+00");
  struct Case {
    const char* what;
    std::string xml;
    std::string expected;  // "" when the layout passes
  };
  const std::vector<Case> cases = {
      {"a pair", layoutXml(4, 2, {"1010+0000"}), ""},
      {"no tiles", layoutXml(4, 2, {"0000+0000"}), "no tiles"},
      {"no layers", "<board><width>8</width><height>8</height></board>", "no tiles"},
      {"odd", layoutXml(6, 2, {"101010+000000"}), "tile count 3 is odd"},
      {"overlap in the last row", layoutXml(4, 2, {"0000+1100"}), "cover a common cell"},
      {"too many tiles", layoutXml(128, 34, {rows(128, 34, wideRow)}), "1088 tiles; at most 1000"},
      {"too many layers", layoutXml(2, 2, sixteenLayers), "16 layers; at most 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutDocument layout = readPlayableLayout(c.xml);
    if (c.expected.empty()) {
      EXPECT_TRUE(layout.ok()) << layout.error;
    } else {
      EXPECT_FALSE(layout.ok());
      EXPECT_NE(layout.error.find(c.expected), std::string::npos) << layout.error;
    }
  }
  // Another reader's document meets the same rules through the same call.
  LayoutDocument made;
  made.width = 300;
  made.height = 2;
  EXPECT_FALSE(validateLayout(made));
  EXPECT_NE(made.error.find("outside 0 to 128"), std::string::npos) << made.error;
}

// A layer inside a layer would carry the inner one's rows in its own text;
// it is refused naming both lines, however deep the nesting goes.
TEST(LayoutReader, ALayerInsideALayerIsRefusedNamingTheLines) {
  std::string xml = "<board><width>2</width><height>2</height></board>\n<layers>\n<layer>10+00\n";
  for (int i = 0; i < 20000; ++i) xml += "<layer>10+00";
  for (int i = 0; i < 20000; ++i) xml += "</layer>";
  xml += "</layer></layers>";
  LayoutDocument layout = readLayout(xml);
  EXPECT_FALSE(layout.ok());
  EXPECT_NE(layout.error.find("the layer element at line 4 lies inside the layer element at line 3"), std::string::npos)
      << layout.error;
}

TEST(LayoutReader, DebugOverlapCheckUsesTheBuildersMessagesAndOrder) {
  struct Case {
    std::vector<std::string> rows;  // one layer, 4 x 3
    std::string expected;           // "" when the check passes
    int row, column;
  };
  const std::vector<Case> cases = {
      {{"1010", "0000", "1010"}, "", 0, 0},
      {{"1100", "0000", "0000"}, "Invalid tile on the NE direction", 0, 0},
      {{"1000", "1000", "0000"}, "Invalid tile  on the SW direction", 0, 0},
      {{"1000", "0100", "0000"}, "Invalid tile  on the SE direction", 0, 0},
      {{"1100", "1100", "0000"}, "Invalid tile on the NE direction", 0, 0},   // NE is tested first
      {{"0000", "0000", "0011"}, "", 0, 0},                                   // the last row is not checked
      {{"0001", "0001", "0000"}, "Invalid tile  on the SW direction", 0, 3},  // last column: no NE/SE test
  };
  for (const Case& c : cases) {
    std::string joined = c.rows[0] + "+" + c.rows[1] + "+" + c.rows[2];
    LayoutDocument layout = readLayout(layoutXml(4, 3, {joined}));
    ASSERT_TRUE(layout.ok()) << layout.error;
    std::optional<LayoutOverlap> overlap = findDebugOverlap(layout);
    if (c.expected.empty()) {
      EXPECT_FALSE(overlap.has_value()) << joined;
      continue;
    }
    ASSERT_TRUE(overlap.has_value()) << joined;
    EXPECT_EQ(overlap->message, c.expected) << joined;
    EXPECT_EQ(overlap->row, c.row);
    EXPECT_EQ(overlap->column, c.column);
    EXPECT_EQ(overlap->rowText, c.rows[c.row]);
    EXPECT_EQ(overlap->rowBelowText, c.rows[c.row + 1]);
  }
}

TEST(LayoutReader, CompleteOverlapCheckFindsWhatTheDebugCheckMisses) {
  // Anchors (0,1) and (1,0) share cell (1,1); two anchors side by side in the last row.
  for (const std::string& rows : {std::string("0100+1000+0000"), std::string("0000+0000+0110")}) {
    LayoutDocument layout = readLayout(layoutXml(4, 3, {rows}));
    ASSERT_TRUE(layout.ok()) << layout.error;
    EXPECT_FALSE(findDebugOverlap(layout).has_value()) << rows;
    EXPECT_TRUE(findAnyOverlap(layout).has_value()) << rows;
  }
  LayoutDocument clean = readLayout(layoutXml(4, 3, {"1010+0000+0101"}));
  EXPECT_FALSE(findAnyOverlap(clean).has_value());
}

}  // namespace
