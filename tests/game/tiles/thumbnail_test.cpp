// Board thumbnails: the miniature's tiles lie exactly on the layout's
// anchors, and the built thumbnail's plan stacks, orders and fits the tiles.
#include <gtest/gtest.h>

#include "game/tiles/board_thumbnail.h"
#include "game/tiles/layout_document.h"

namespace {

std::string layoutXml(int width, int height, const std::vector<std::string>& layers) {
  std::string xml = "<root><board><width>" + std::to_string(width) + "</width><height>" + std::to_string(height) +
                    "</height></board>";
  for (const auto& l : layers) xml += "<layer>" + l + "</layer>";
  return xml + "</root>";
}

bool opaqueAt(const engine::Image& image, engine::Rect r) {
  const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
  return image.at(x, y)[3] > 200;
}

TEST(BoardMiniature, TilesLieOnTheAnchorsAndNowhereElse) {
  // Three tile places in a row of a 6 x 4 grid; the middle one empty.
  const LayoutDocument layout = readLayout(layoutXml(6, 4, {"100010+000000+000000+000000"}));
  ASSERT_TRUE(layout.ok()) << layout.error;
  const engine::Image image = board_thumbnail::drawMiniature(layout);
  for (int row : {0, 2})
    for (int column : {0, 2, 4}) {
      const bool anchored = layout.layers[0].hasAnchorAt(row, column, 6, 4);
      EXPECT_EQ(opaqueAt(image, board_thumbnail::miniatureTileRect(layout, 0, row, column)), anchored)
          << row << "," << column;
    }
}

TEST(BoardMiniature, UpperLayersSitUpAndLeftAndSpacesInRowsChangeNothing) {
  const LayoutDocument compact = readLayout(layoutXml(4, 2, {"1010+0000", "0010+0000"}));
  const LayoutDocument spaced = readLayout(layoutXml(4, 2, {" 1 0 1 0 +\n 0000\n", "00\t10+\r\n0000"}));
  ASSERT_EQ(compact.tileCount(), 3);
  EXPECT_EQ(spaced.tileCount(), 3);
  const engine::Rect below = board_thumbnail::miniatureTileRect(compact, 0, 0, 2);
  const engine::Rect above = board_thumbnail::miniatureTileRect(compact, 1, 0, 2);
  const board_thumbnail::MiniatureGeometry g;
  EXPECT_FLOAT_EQ(below.x - above.x, g.layerOffset);
  EXPECT_FLOAT_EQ(below.y - above.y, g.layerOffset);
  const engine::Image a = board_thumbnail::drawMiniature(compact), b = board_thumbnail::drawMiniature(spaced);
  EXPECT_EQ(a.rgba, b.rgba);
  // An empty layout still gives a picture.
  EXPECT_FALSE(board_thumbnail::drawMiniature(readLayout(layoutXml(4, 2, {}))).empty());
}

TEST(BoardMiniature, SpritesAreCachedPerLayout) {
  const std::string xml = layoutXml(4, 2, {"1010+0000"});
  const engine::Sprite first = board_thumbnail::miniatureSprite(xml);
  ASSERT_TRUE(first);
  EXPECT_EQ(board_thumbnail::miniatureSprite(xml).texture, first.texture);
  EXPECT_FALSE(board_thumbnail::miniatureSprite("<not a layout"));
}

TEST(ThumbnailPlan, StacksLayersAndFitsTheArea) {
  const board_thumbnail::TileMeasure tile{2, 3, 0.2f, 0.3f};
  // Two tiles side by side, one above the right-hand one.
  const LayoutDocument layout = readLayout(layoutXml(4, 2, {"1010+0000", "0010+0000"}));
  const auto plan = board_thumbnail::planThumbnail(layout, tile, 100, 100);
  ASSERT_EQ(plan.tiles.size(), 3u);
  EXPECT_FLOAT_EQ(plan.scale, board_thumbnail::MAX_SCALE);  // never above 3
  const auto& left = plan.tiles[0];
  const auto& right = plan.tiles[1];
  const auto& upper = plan.tiles[2];
  EXPECT_EQ(left.column, 0);  // within a row from left to right
  EXPECT_EQ(right.column, 2);
  EXPECT_FLOAT_EQ(right.position.x - left.position.x, tile.width);
  EXPECT_FLOAT_EQ(right.position.z - left.position.z, -board_thumbnail::TILE_DEPTH_STEP);
  EXPECT_EQ(upper.layer, 1);
  EXPECT_FLOAT_EQ(upper.position.z, -board_thumbnail::LAYER_DEPTH);
  EXPECT_FLOAT_EQ(right.position.x - upper.position.x, tile.offsetWidth);
  EXPECT_FLOAT_EQ(upper.position.y - right.position.y, tile.offsetHeight);

  // A single row has no height extent: only the width limits the scale.
  const auto row = board_thumbnail::planThumbnail(readLayout(layoutXml(8, 2, {"10101010+00000000"})), tile, 4, 0.1f);
  EXPECT_FLOAT_EQ(row.layoutHeight, 0);
  EXPECT_NEAR(row.scale, 4 / row.layoutWidth, 1e-6);
  EXPECT_FLOAT_EQ(row.layoutWidth, 3 * tile.width + tile.width);
}

}  // namespace
