// Small scene-free boards for the board rule tests: a layout written as row
// strings per layer, read through the real reader, with tiles found by anchor.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/board/board_dealer.h"
#include "game/board/board_grid.h"
#include "game/tiles/layout_document.h"

namespace board_fixture {

// Each layer is a list of equally long row strings.
inline std::string layoutXml(const std::vector<std::vector<std::string>>& layers) {
  const int height = layers.empty() ? 0 : static_cast<int>(layers[0].size());
  const int width = height == 0 ? 0 : static_cast<int>(layers[0][0].size());
  std::string xml =
      "<board><width>" + std::to_string(width) + "</width><height>" + std::to_string(height) + "</height></board>";
  for (const auto& rows : layers) {
    xml += "<layer>";
    for (std::size_t r = 0; r < rows.size(); ++r) xml += (r ? "+" : "") + rows[r];
    xml += "</layer>";
  }
  return xml;
}

inline PlainBoard boardOf(const std::vector<std::vector<std::string>>& layers) {
  LayoutDocument layout = readLayout(layoutXml(layers));
  EXPECT_TRUE(layout.ok()) << layout.error;
  return buildPlainBoard(layout);
}

inline PlainBoardTile& tileAt(PlainBoard& board, int layer, int row, int column) {
  for (auto& tile : board.tiles) {
    if (tile->getLayerIndex() == layer && tile->getAnchorRow() == row && tile->getAnchorColumn() == column) {
      return *tile;
    }
  }
  ADD_FAILURE() << "no tile at layer " << layer << ", row " << row << ", column " << column;
  return *board.tiles.front();
}

inline BoardFaceSetter plainFaceSetter() {
  return [](BoardTile& tile, const std::string& name, int frame, FaceSource) {
    static_cast<PlainBoardTile&>(tile).setFaceValue(name, frame);
  };
}

}  // namespace board_fixture
