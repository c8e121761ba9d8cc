// The board editor ("BoardEditorScene", reached from the "Your boards" pages
// of level select). BoardEditorModel is its engine-free part: a grid of half
// tiles per layer, a cursor and the tiles placed, the checks a board must
// pass and the document it saves. BoardEditorScreenController draws the grid
// (the current layer, the layers below faded, a cursor), takes clicks, keys
// and the gamepad, and runs "Try it" (the layout checker deals the board, then
// the game scene plays it) and "Save" (our own layout format into the boards
// folder). The draft survives the trip to the game and back. Owned by the
// level select.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/render/sprite.h"
#include "game/board/layout_formats.h"
#include "game/ui/screen_controller.h"

class BoardEditorModel {
 public:
  // The grid in half tiles: room for 18 x 10 tiles side by side (every
  // layout the desktop peers ship fits).
  static constexpr int COLUMNS = 36;
  static constexpr int ROWS = 20;

  enum class Change { Placed, Removed, Blocked };

  int layer = 0;
  // The cell under the cursor; a tile placed there is anchored on it.
  int cursorRow = 0;
  int cursorColumn = 0;

  const std::set<LayoutTilePlace>& places() const { return mPlaces; }
  int tileCount() const { return static_cast<int>(mPlaces.size()); }

  // The anchor of the tile of `layer` that covers cell (row, column), if any.
  std::optional<LayoutTilePlace> tileCovering(int layer, int row, int column) const;
  // A tile anchored at (row, column) of `layer` fits the grid and covers no
  // cell of another tile of that layer.
  bool canPlace(int layer, int row, int column) const;
  // At the cursor: removes the tile of the current layer that covers the
  // cell, else places one anchored there if it fits.
  Change toggleAtCursor();
  // Moves by whole cells (half tiles), kept where a tile's anchor may be.
  void moveCursor(int rows, int columns);
  void setCursor(int row, int column);
  void changeLayer(int delta);
  void clear();

  // The board as a layout: as wide and tall as its tiles reach, as many
  // layers as the highest one used.
  LayoutDocument layout() const;
  std::vector<LayoutTilePlace> floatingTiles() const;
  // Why the board cannot be played as it stands (validateLayout's words), or
  // nothing: the same rules as every other path that loads a layout.
  std::optional<std::string> problem() const;
  std::string document(const std::string& name) const;
  // Takes the tiles of `layout` that fit the grid; false when some did not.
  bool load(const LayoutDocument& layout);

 private:
  std::set<LayoutTilePlace> mPlaces;
};

class BoardEditorScreenController : public ScreenController {
 public:
  // ---- set in the scene ----
  engine::Vec3 gridTopLeft{-6.6f, 3.4f, 0};  // world position of cell (0, 0)'s top-left corner
  engine::Vec2 cellSize{0.26f, 0.34f};       // one half tile
  int tileSortingOrder = 10;
  // White pictures, tinted here: a tile's edge (two cells by two), its face
  // (a little smaller) and a square of one unit that the cursor's frame is
  // drawn with.
  engine::Sprite tileEdgeSprite;
  engine::Sprite tileFaceSprite;
  engine::Sprite cursorSprite;

  // Deals the layout checker makes before "Try it" plays the board.
  static constexpr int TRY_DEALS = 20;
  // The gamepad stick: first repeat after this long, then every step.
  static constexpr float STICK_REPEAT_DELAY = 0.35f;
  static constexpr float STICK_REPEAT_STEP = 0.12f;
  static constexpr const char* DRAFT_HOLDER = "BoardEditorDraft";
  static constexpr const char* SAVED_NAME = "My board";

  BoardEditorModel model;
  // The file the draft was last saved to: a later save replaces it.
  std::string savedFile;

  // Makes `document` the draft the editor opens on; a save then replaces
  // `file` (empty: a new file in the boards folder).
  static void EditBoard(engine::World& world, const std::string& document, const std::string& file);

  void onCreate() override;
  void onFirstFrame() override;
  void update() override;
  void HandleButtonClick(GenericButton& button) override;

  // The cell under a world point, if it lies on the grid.
  std::optional<std::pair<int, int>> cellAt(engine::Vec3 world) const;
  engine::Vec3 cellCorner(int row, int column) const;

  void Toggle();
  void ChangeLayer(int delta);
  // Checks and deals the board; plays it when it passes, else says why.
  void TryIt();
  // Writes the board into the boards folder; says where.
  void Save();
  void ShowStatus(const std::string& text);
  // Back to level select, keeping the draft.
  void Leave();

 private:
  void redraw();
  void keepDraft();
  void readStick();
  bool mDraftFitted = true;  // every tile of the draft fitted the grid
  engine::Weak<engine::SceneObject> mTiles;
  engine::Weak<engine::SceneObject> mCursor;
  int mStickRows = 0, mStickColumns = 0;
  float mStickRepeatAt = 0;
};
