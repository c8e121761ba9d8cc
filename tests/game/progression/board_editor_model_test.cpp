// Tests of the board editor's model: placing and removing with half-tile
// offsets, the checks it reports and the document it writes.
#include <gtest/gtest.h>

#include "game/progression/board_editor.h"

namespace {

using Change = BoardEditorModel::Change;

TEST(BoardEditorModel, PlacesAndRemovesTilesInHalfTileSteps) {
  BoardEditorModel model;
  struct Step {
    int layer, row, column;
    Change expected;
  };
  const std::vector<Step> steps = {
      {0, 0, 0, Change::Placed},
      {0, 0, 1, Change::Removed},  // a cell of that tile: it goes
      {0, 0, 1, Change::Placed},   // half a tile to the right of where it was
      {0, 1, 2, Change::Removed},  // its lower right cell
      {0, 0, 1, Change::Placed},
      {0, 1, 3, Change::Placed},   // half a tile down and a whole one right: no common cell
      {0, 1, 0, Change::Blocked},  // would share cell (1, 1) with the first tile
      {1, 1, 2, Change::Placed},   // the layer above, across the two below
      {0, BoardEditorModel::ROWS - 2, BoardEditorModel::COLUMNS - 2, Change::Placed},  // the last anchor
  };
  for (const Step& step : steps) {
    model.layer = step.layer;
    model.setCursor(step.row, step.column);
    EXPECT_EQ(model.toggleAtCursor(), step.expected) << step.layer << "," << step.row << "," << step.column;
  }
  EXPECT_EQ(model.places(),
            (std::set<LayoutTilePlace>{
                {0, 0, 1}, {0, 1, 3}, {0, BoardEditorModel::ROWS - 2, BoardEditorModel::COLUMNS - 2}, {1, 1, 2}}));
  // The cursor stays where an anchor may be; the layers within the board screen's.
  model.setCursor(-5, 99);
  EXPECT_EQ(model.cursorRow, 0);
  EXPECT_EQ(model.cursorColumn, BoardEditorModel::COLUMNS - 2);
  model.changeLayer(-3);
  EXPECT_EQ(model.layer, 0);
  model.changeLayer(99);
  EXPECT_EQ(model.layer, MAX_LAYOUT_LAYERS - 1);
}

TEST(BoardEditorModel, SaysWhatKeepsTheBoardFromPlayingAndWritesItBack) {
  BoardEditorModel model;
  EXPECT_EQ(model.problem(), "the layout has no tiles, so there is no board to play");
  model.setCursor(2, 2);
  model.toggleAtCursor();
  EXPECT_EQ(model.problem(), "the tile count 1 is odd, so no deal can pair every tile");
  model.setCursor(2, 4);
  model.toggleAtCursor();
  EXPECT_EQ(model.problem(), std::nullopt);
  EXPECT_TRUE(model.floatingTiles().empty());
  model.layer = 2;  // over an empty layer
  model.setCursor(2, 3);
  model.toggleAtCursor();
  model.setCursor(6, 3);
  model.toggleAtCursor();
  EXPECT_EQ(model.floatingTiles().size(), 2u);
  EXPECT_EQ(model.problem(), std::nullopt);  // said, but playable

  const LayoutFile back = readLayoutFile(model.document("Mine"), "file");
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back.boards.size(), 1u);
  EXPECT_EQ(back.boards[0].name, "Mine");
  BoardEditorModel reloaded;
  EXPECT_TRUE(reloaded.load(back.boards[0].layout));
  EXPECT_EQ(reloaded.places(), model.places());

  model.clear();
  EXPECT_EQ(model.tileCount(), 0);
}

}  // namespace
