// The board editor's model and screen; see board_editor.h.
#include "game/progression/board_editor.h"

#include <algorithm>
#include <filesystem>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/world.h"
#include "game/board/board_data.h"
#include "game/board/layout_checker.h"
#include "game/board/player_boards.h"
#include "game/progression/level_manager.h"
#include "game/tiles/current_game_settings.h"
#include "game/ui/generic_button.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/ui/ui_builders.h"

// ---------------------------------------------------------------- the model

std::optional<LayoutTilePlace> BoardEditorModel::tileCovering(int onLayer, int row, int column) const {
  // A tile covers its anchor's cell and the ones right, below and below right.
  for (int dr = 0; dr <= 1; ++dr)
    for (int dc = 0; dc <= 1; ++dc)
      if (mPlaces.count({onLayer, row - dr, column - dc})) return LayoutTilePlace{onLayer, row - dr, column - dc};
  // Both places that insert into mPlaces ask canPlace first, so tiles of one layer never overlap
  // and at most one of the four anchors tried can match.
  return std::nullopt;
}

bool BoardEditorModel::canPlace(int onLayer, int row, int column) const {
  // A tile is two cells wide and tall, so the last anchor that fits is row 18, column 34 on the 20
  // by 36 grid.
  if (onLayer < 0 || onLayer >= MAX_LAYOUT_LAYERS || row < 0 || column < 0 || row > ROWS - 2 || column > COLUMNS - 2)
    return false;
  // Two tiles overlap exactly when their anchors differ by at most one in both directions. A tile
  // at (4, 6) therefore rules out (5, 7) but leaves (4, 8) free.
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (mPlaces.count({onLayer, row + dr, column + dc})) return false;
  return true;
}

BoardEditorModel::Change BoardEditorModel::toggleAtCursor() {
  if (auto tile = tileCovering(layer, cursorRow, cursorColumn)) {
    // The tile found may be anchored beside the cursor: with a tile at (4, 6) and the cursor on
    // (5, 7), it is (4, 6) that must be erased.
    mPlaces.erase(*tile);
    return Change::Removed;
  }
  // The tile limit is tested after removal, so a full board can still be thinned out.
  if (!canPlace(layer, cursorRow, cursorColumn) || tileCount() >= MAX_LAYOUT_TILES) return Change::Blocked;
  mPlaces.insert({layer, cursorRow, cursorColumn});
  return Change::Placed;
}

// Clamping to the last valid anchor means a click on column 35 lands on 34, and canPlace can then
// refuse the cursor only because of a neighbouring tile.
void BoardEditorModel::setCursor(int row, int column) {
  cursorRow = std::clamp(row, 0, ROWS - 2);
  cursorColumn = std::clamp(column, 0, COLUMNS - 2);
}

void BoardEditorModel::moveCursor(int rows, int columns) { setCursor(cursorRow + rows, cursorColumn + columns); }

void BoardEditorModel::changeLayer(int delta) { layer = std::clamp(layer + delta, 0, MAX_LAYOUT_LAYERS - 1); }

// The cursor stays where it was; only the tiles and the current layer are reset.
void BoardEditorModel::clear() {
  mPlaces.clear();
  layer = 0;
}

// Sizes are measured from cell (0, 0), so empty rows and columns before the first tile are kept.
// One tile at layer 1, row 4, column 6 gives width 8, height 6 and 2 layers; an empty board gives
// zeros.
LayoutDocument BoardEditorModel::layout() const {
  int width = 0, height = 0, layers = 0;
  for (const LayoutTilePlace& at : mPlaces) {
    width = std::max(width, at.column + 2);
    height = std::max(height, at.row + 2);
    layers = std::max(layers, at.layer + 1);
  }
  return layoutFromPlaces(width, height, layers, {mPlaces.begin(), mPlaces.end()});
}

std::vector<LayoutTilePlace> BoardEditorModel::floatingTiles() const { return tilesRestingOnNothing(layout()); }

std::optional<std::string> BoardEditorModel::problem() const {
  // The layout needs a variable of its own, because the reason for a refusal is read from its
  // error field after the check.
  LayoutDocument checked = layout();
  if (validateLayout(checked)) return std::nullopt;
  return checked.error;
}

std::string BoardEditorModel::document(const std::string& name) const { return writeLayoutDocument(layout(), name); }

// Replaces the tiles but leaves layer and cursor alone. Each anchor is tested against those
// already taken, so of two overlapping or equal anchors the first one read stays and the result is
// false.
bool BoardEditorModel::load(const LayoutDocument& from) {
  mPlaces.clear();
  bool all = true;
  for (int l = 0; l < from.layerCount(); ++l) {
    for (const LayoutAnchor& a : from.layers[l].anchors) {
      if (canPlace(l, a.row, a.column)) mPlaces.insert({l, a.row, a.column});
      else all = false;
    }
  }
  return all;
}

// ---------------------------------------------------------------- the screen

namespace {

// The draft and where it was saved, on an object that outlives the scene, so
// "Try it" can play it and the editor finds it again afterwards.
class BoardEditorDraft : public engine::Behaviour {
 public:
  // Empty until the draft has a file. The controller copies it in onCreate, and keepDraft writes
  // it back.
  std::string savedFile;
};

// Returns null only when there is no holder and make is false. Callers passing true use both
// components unchecked, which relies on their being added here together with the object.
engine::SceneObject* draftHolder(engine::World& w, bool make) {
  engine::SceneObject* holder = w.find(BoardEditorScreenController::DRAFT_HOLDER);
  if (!holder && make) {
    holder = w.createObject(BoardEditorScreenController::DRAFT_HOLDER);
    w.keepAcrossLoads(holder);
    holder->addComponent<BoardData>();
    holder->addComponent<BoardEditorDraft>();
  }
  return holder;
}

// A missing object or label is skipped silently. The colour is written on each call, so a label
// that showed a warning turns white again once the warning is gone.
void setLabel(engine::World& w, const char* name, const std::string& text,
              engine::Color color = ui_builders::PANEL_WHITE) {
  if (engine::SceneObject* o = w.find(name))
    if (auto* label = o->getComponent<engine::TextLabel>()) {
      label->text = text;
      label->color = color;
    }
}

constexpr engine::Color WARNING_RED{1.0f, 0.62f, 0.52f, 1};

}  // namespace

// The draft is read in the controller's onCreate, so this has to run before the editor scene is
// created; an editor already open would not pick it up.
void BoardEditorScreenController::EditBoard(engine::World& w, const std::string& document, const std::string& file) {
  engine::SceneObject* holder = draftHolder(w, true);
  holder->getComponent<BoardData>()->xmlTextData = document;
  holder->getComponent<BoardEditorDraft>()->savedFile = file;
}

void BoardEditorScreenController::onCreate() {
  ScreenController::onCreate();
  // Looks without making a holder: with no draft yet, the model simply starts empty and
  // mDraftFitted stays true.
  if (engine::SceneObject* holder = draftHolder(world(), false)) {
    if (auto* board = holder->getComponent<BoardData>()) mDraftFitted = model.load(readLayout(board->xmlTextData));
    if (auto* draft = holder->getComponent<BoardEditorDraft>()) savedFile = draft->savedFile;
  }
}

void BoardEditorScreenController::onFirstFrame() {
  ScreenController::onFirstFrame();
  FitCameraToDesignAspect();
  // Tiles get a parent of their own, so that redraw can destroy all its children without touching
  // the cursor.
  engine::SceneObject* tiles = world().createObject("EditorTiles");
  mTiles = tiles;
  // The cursor is a frame round a tile's place, so the tile under it shows.
  engine::SceneObject* cursor = world().createObject("EditorCursor");
  const engine::Vec2 tile{cellSize.x * 2, cellSize.y * 2};
  constexpr float BAR = 0.06f;
  // The horizontal bars are longer than the tile by one bar's thickness, which closes the frame's
  // corners: with the default cells, 0.52 + 0.06 = 0.58.
  const engine::Vec3 bars[4][2] = {{{0, tile.y / 2, 0}, {tile.x + BAR, BAR, 1}},
                                   {{0, -tile.y / 2, 0}, {tile.x + BAR, BAR, 1}},
                                   {{-tile.x / 2, 0, 0}, {BAR, tile.y + BAR, 1}},
                                   {{tile.x / 2, 0, 0}, {BAR, tile.y + BAR, 1}}};
  for (const auto& [at, size] : bars) {
    engine::SceneObject* bar = world().createObject("Bar", cursor);
    bar->setLocalPosition(at);
    bar->setLocalScale(size);
    auto* picture = bar->addComponent<engine::SpriteRenderer>();
    picture->sprite = cursorSprite;
    // The highest tile face sorts at tileSortingOrder + 4 * (MAX_LAYOUT_LAYERS - 1) + 1, so the
    // frame is drawn over every layer.
    picture->sortingOrder = tileSortingOrder + 4 * MAX_LAYOUT_LAYERS + 2;
  }
  mCursor = cursor;
  // Comes after both handles are set, since redraw fills mTiles and positions mCursor through
  // them.
  redraw();
  if (!mDraftFitted) ShowStatus("Tiles outside the editor's grid were left out");
}

// Rows count downwards while world y grows upwards, hence the minus. With the default values cell
// (2, 3) has its corner at (-5.82, 2.72).
engine::Vec3 BoardEditorScreenController::cellCorner(int row, int column) const {
  return {gridTopLeft.x + column * cellSize.x, gridTopLeft.y - row * cellSize.y, gridTopLeft.z};
}

std::optional<std::pair<int, int>> BoardEditorScreenController::cellAt(engine::Vec3 point) const {
  const float x = (point.x - gridTopLeft.x) / cellSize.x;
  const float y = (gridTopLeft.y - point.y) / cellSize.y;
  // The range is tested before the casts because they cut towards zero: a point half a cell left
  // of the grid, at -0.5, would otherwise count as column 0.
  if (x < 0 || y < 0 || x >= BoardEditorModel::COLUMNS || y >= BoardEditorModel::ROWS) return std::nullopt;
  return std::make_pair(static_cast<int>(y), static_cast<int>(x));
}

void BoardEditorScreenController::update() {
  ScreenController::update();
  auto& in = engine::input();
  if (in.getKeyDown(engine::Key::Escape) || in.getKeyDown(engine::Key::JoystickButton1)) {
    Leave();
    // The scene change has been asked for, so no other input of this frame may edit the board.
    return;
  }
  bool moved = false;
  // Only notes that the cursor moved, so that several keys in one frame cost a single redraw at
  // the end.
  auto step = [&](engine::Key key, int rows, int columns) {
    if (!in.getKeyDown(key)) return;
    model.moveCursor(rows, columns);
    moved = true;
  };
  step(engine::Key::Left, 0, -1);
  step(engine::Key::Right, 0, 1);
  step(engine::Key::Up, -1, 0);
  step(engine::Key::Down, 1, 0);
  readStick();

  engine::Camera* camera = engine::Camera::main();
  if (camera && (in.getMouseButtonUp(0) || in.getMouseButtonDown(0))) {
    // The release sets the cursor again before toggling, so after a drag the tile changes where
    // the button is let go, not where it was pressed.
    if (auto cell = cellAt(camera->screenToWorldPoint(in.mousePosition()))) {
      // The press puts the cursor on the cell, the release there places or removes.
      model.setCursor(cell->first, cell->second);
      moved = true;
      if (in.getMouseButtonUp(0)) {
        Toggle();
        return;
      }
    }
  }
  if (in.getKeyDown(engine::Key::Return) || in.getKeyDown(engine::Key::KeypadEnter) ||
      in.getKeyDown(engine::Key::Space) || in.getKeyDown(engine::Key::JoystickButton0)) {
    // Toggle redraws by itself, which also shows any cursor step made earlier in this frame.
    Toggle();
    return;
  }
  if (in.getKeyDown(engine::Key::Plus) || in.getKeyDown(engine::Key::JoystickButton3)) ChangeLayer(1);
  else if (in.getKeyDown(engine::Key::Minus) || in.getKeyDown(engine::Key::JoystickButton2)) ChangeLayer(-1);
  else if (in.getKeyDown(engine::Key::T)) TryIt();
  else if (in.getKeyDown(engine::Key::S)) Save();
  else if (moved) redraw();
}

void BoardEditorScreenController::readStick() {
  auto& in = engine::input();
  // The arrow keys drive the axes too; they have moved the cursor already.
  for (engine::Key key : {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down}) {
    if (in.getKey(key) || in.getKeyDown(key)) {
      // Forgetting the direction makes the next stick push count as fresh once the arrow keys are
      // up.
      mStickRows = mStickColumns = 0;
      return;
    }
  }
  // Turns an axis into -1, 0 or 1; a value of exactly 0.5 still counts as centred.
  auto direction = [](float value) { return value > 0.5f ? 1 : value < -0.5f ? -1 : 0; };
  // The stick's "Vertical" is up-positive; rows count downwards.
  const int rows = -direction(in.getAxis("Vertical"));
  const int columns = direction(in.getAxis("Horizontal"));
  const float now = world().clock().unscaledTime();
  if (rows == 0 && columns == 0) {
    mStickRows = mStickColumns = 0;
    return;
  }
  // A new direction moves at once and then waits for the longer delay. A stick held from second 10
  // moves at about 10.00, 10.35, 10.47 and 10.59, as frames allow.
  const bool fresh = rows != mStickRows || columns != mStickColumns;
  if (!fresh && now < mStickRepeatAt) return;
  mStickRepeatAt = now + (fresh ? STICK_REPEAT_DELAY : STICK_REPEAT_STEP);
  mStickRows = rows;
  mStickColumns = columns;
  model.moveCursor(rows, columns);
  redraw();
}

// Buttons are told apart by object name, so renaming one in the scene cuts it off from its action.
void BoardEditorScreenController::HandleButtonClick(GenericButton& button) {
  const std::string& name = button.name();
  if (name == "BackButton") {
    Leave();
  } else if (name == "LayerUpButton") {
    ChangeLayer(1);
  } else if (name == "LayerDownButton") {
    ChangeLayer(-1);
  } else if (name == "TryButton") {
    TryIt();
  } else if (name == "SaveButton") {
    Save();
  } else if (name == "ClearButton") {
    model.clear();
    // Without this the next save would overwrite the file of the board just cleared away.
    savedFile.clear();
    ShowStatus("A new board");
    redraw();
  }
}

void BoardEditorScreenController::Toggle() {
  switch (model.toggleAtCursor()) {
    case BoardEditorModel::Change::Blocked: ShowStatus("No room for a tile here"); break;
    case BoardEditorModel::Change::Placed:
    // The empty text wipes an earlier message, such as a refusal that no longer applies.
    case BoardEditorModel::Change::Removed: ShowStatus(""); break;
  }
  redraw();
}

void BoardEditorScreenController::ChangeLayer(int delta) {
  model.changeLayer(delta);
  redraw();
}

void BoardEditorScreenController::TryIt() {
  // The layout rules come first, so only a board that passes them is dealt, and the player reads
  // the precise reason instead of a count of failed deals.
  if (auto problem = model.problem()) {
    ShowStatus("Not playable yet: " + *problem);
    return;
  }
  const LayoutCheckReport report = checkLayout(model.layout(), TRY_DEALS, 1);
  if (!report.ok()) {
    // An empty error means the layout was accepted but some deals were not finished, giving for
    // example "3 of 20 deals gave up".
    ShowStatus(report.error.empty() ? "Not playable yet: " + std::to_string(report.giveUps) + " of " +
                                          std::to_string(report.deals) + " deals gave up"
                                    : "Not playable yet: " + report.error);
    return;
  }
  CurrentGameSettings* settings = CurrentGameSettings::GetInstance();
  if (!settings) {
    ShowStatus("No game settings to play the board with");
    return;
  }
  // Must precede the next lines, because the game and the level number both use the stored
  // document, not the model.
  keepDraft();
  BoardData* board = draftHolder(world(), true)->getComponent<BoardData>();
  // The settings get a pointer to the holder's component. It stays valid in the game scene because
  // the holder is kept across loads.
  settings->boardData = board;
  // The same records as the board saved from here.
  LevelManager::levelNo = LevelManager::GetLayoutLevelNumber(board->xmlTextData);
  LoadingScreenController::LoadThroughLoadingScene(world(), "GameScene");
}

void BoardEditorScreenController::Save() {
  const std::filesystem::path folder = playerBoardsFolder();
  std::error_code ec;
  // The comma runs the creation first and then tests the outcome, so a folder that already exists
  // passes. The error code overloads report failure without throwing.
  if (folder.empty() || (std::filesystem::create_directories(folder, ec), !std::filesystem::is_directory(folder, ec))) {
    ShowStatus("There is no boards folder to save in");
    return;
  }
  std::filesystem::path target = savedFile;
  // A draft is written back to its file only if that lies directly in the boards folder; otherwise
  // it gets a free name there and the file it came from stays untouched.
  if (target.empty() || target.parent_path() != folder)
    target = freeBoardFileName(folder, std::string(SAVED_NAME) + ".xml");
  // The board is named after its file, so "My board.xml" holds a board called "My board".
  if (!writeBoardFile(target, model.document(target.stem().string()))) {
    ShowStatus("Could not write " + target.string());
    return;
  }
  // Set only after a successful write, so a failed save keeps the earlier target. keepDraft then
  // stores the draft under the name just written.
  savedFile = target.string();
  keepDraft();
  const auto problem = model.problem();
  ShowStatus("Saved as " + target.filename().string() + (problem ? " (not playable yet)" : ""));
}

void BoardEditorScreenController::Leave() {
  // Brings the stored text up to date before the level number is worked out from it.
  keepDraft();
  // The level select opens on "Your boards", on the saved board's card if it is there.
  LevelManager::levelNo =
      LevelManager::GetLayoutLevelNumber(draftHolder(world(), true)->getComponent<BoardData>()->xmlTextData);
  LoadingScreenController::LoadThroughLoadingScene(world(), "LevelSelectScene");
}

void BoardEditorScreenController::ShowStatus(const std::string& text) { setLabel(world(), "StatusText", text); }

void BoardEditorScreenController::keepDraft() {
  engine::SceneObject* holder = draftHolder(world(), true);
  // Uses the file's stem as Save does, so right after a save the draft is built with the same name
  // as the file's document.
  const std::string name = savedFile.empty() ? SAVED_NAME : std::filesystem::path(savedFile).stem().string();
  holder->getComponent<BoardData>()->xmlTextData = model.document(name);
  holder->getComponent<BoardEditorDraft>()->savedFile = savedFile;
}

void BoardEditorScreenController::redraw() {
  // Each edit ends in a redraw, so storing the draft here keeps the holder in step with the model,
  // even if the tile container is gone.
  keepDraft();
  engine::SceneObject* container = mTiles.get();
  if (!container) return;
  // Tiles are rebuilt from the model on each redraw; none is updated in place, so nothing should
  // hold on to one of these objects.
  for (engine::SceneObject* old : container->children()) world().destroy(old);

  std::set<LayoutTilePlace> floating;
  for (const LayoutTilePlace& at : model.floatingTiles()) floating.insert(at);
  for (const LayoutTilePlace& at : model.places()) {
    if (at.layer > model.layer) continue;  // the layers above stay out of the way
    // Fading starts at 0.45 one layer down and drops by 0.1 for each further layer: 0.45, 0.35,
    // 0.25, 0.15, then the floor of 0.12, so that deep layers never vanish.
    const bool current = at.layer == model.layer;
    // The layers below faded, the lower the fainter.
    const float alpha = current ? 1.0f : std::max(0.12f, 0.45f - 0.1f * (model.layer - at.layer - 1));
    // The centre lies one cell right of and below the anchor's corner, as a tile spans two cells
    // each way. With the defaults, anchor (0, 0) is centred at (-6.34, 3.06).
    const engine::Vec3 centre =
        cellCorner(at.row, at.column) + engine::Vec3{cellSize.x, -cellSize.y, -0.01f * at.layer};
    engine::SceneObject* tile = world().createObject("EditorTile", container);
    tile->setPosition(centre);
    auto* back = tile->addComponent<engine::SpriteRenderer>();
    back->sprite = tileEdgeSprite;
    back->color = current ? ui_builders::DARK_TEAL : engine::Color{0.3f, 0.45f, 0.47f, alpha};
    // Each layer has a block of four orders, with the edge first and the face next. From a base of
    // 10, layer 2 uses 18 and 19, above everything on layer 1.
    back->sortingOrder = tileSortingOrder + 4 * at.layer;
    engine::SceneObject* top = world().createObject("Face", tile);
    auto* front = top->addComponent<engine::SpriteRenderer>();
    front->sprite = tileFaceSprite;
    const bool rests = !floating.count(at);
    front->color = current ? (rests ? ui_builders::PANEL_WHITE : engine::Color{0.96f, 0.72f, 0.66f, 1})
                           : engine::Color{0.85f, 0.9f, 0.9f, alpha};
    front->sortingOrder = back->sortingOrder + 1;
  }

  if (engine::SceneObject* cursor = mCursor.get()) {
    cursor->setPosition(cellCorner(model.cursorRow, model.cursorColumn) + engine::Vec3{cellSize.x, -cellSize.y, -0.5f});
    // Red marks an empty cell where a tile would run into a neighbour: with a tile at (4, 6), the
    // cursor on (4, 5) turns red. On a tile it stays amber, because a toggle there removes it.
    const bool onTile = model.tileCovering(model.layer, model.cursorRow, model.cursorColumn).has_value();
    const bool fits = model.canPlace(model.layer, model.cursorRow, model.cursorColumn);
    const engine::Color color =
        onTile || fits ? engine::Color{0.96f, 0.66f, 0.12f, 1} : engine::Color{0.85f, 0.2f, 0.15f, 1};
    for (engine::SceneObject* bar : cursor->children())
      if (auto* picture = bar->getComponent<engine::SpriteRenderer>()) picture->color = color;
  }

  setLabel(world(), "LayerText",
           "Layer " + std::to_string(model.layer + 1) + " of " + std::to_string(MAX_LAYOUT_LAYERS));
  // Counts every layer, including those hidden above the current one, so a warning can concern a
  // tile that is not drawn.
  const int tiles = model.tileCount();
  const std::size_t resting = floating.size();
  const bool odd = tiles % 2 != 0;
  std::string warning;
  if (odd) warning = "odd number of tiles";
  // Both complaints can appear together, as in "odd number of tiles, 2 tiles rest on nothing".
  if (resting > 0) {
    if (!warning.empty()) warning += ", ";
    warning += std::to_string(resting) + (resting == 1 ? " tile rests" : " tiles rest") + " on nothing";
  }
  setLabel(world(), "TileCountText", (warning.empty() ? "" : "! ") + std::to_string(tiles) + " tiles",
           warning.empty() ? ui_builders::PANEL_WHITE : WARNING_RED);
  setLabel(world(), "WarningText", warning, WARNING_RED);
}
