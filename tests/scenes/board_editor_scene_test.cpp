// "BoardEditorScene" headless, driven as a player does: keys, mouse taps on
// the grid and the gamepad place tiles; "Save" writes a file that the boards
// folder reads back as the same board; "Try it" refuses a board that cannot
// be played and plays one that can.
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/render/text_label.h"
#include "game/board/board_data.h"
#include "game/board/board_screen_controller.h"
#include "game/board/player_boards.h"
#include "game/progression/board_editor.h"
#include "game/progression/level_manager.h"
#include "game/tiles/current_game_settings.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "support/test_paths.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

namespace fs = std::filesystem;

struct BoardEditorScene : ::testing::Test {
  TestWorld tw;
  const fs::path data = testing_support::freshTempDir("editor");
  engine::ScopedPrefs store{data};
  const int savedLevelNo = LevelManager::levelNo;
  BoardEditorScreenController* editor = nullptr;

  BoardEditorScene() {
    if (!engine::sceneExists("LoadingScene")) engine::SceneRegistration("LoadingScene", [](engine::World&) {});
  }
  ~BoardEditorScene() override {
    LevelManager::levelNo = savedLevelNo;
    fs::remove_all(data);
  }
  void open() {
    ASSERT_TRUE(tw.load("BoardEditorScene"));
    tw.frames(5);
    editor = tw.world().findFirst<BoardEditorScreenController>();
    ASSERT_NE(editor, nullptr);
  }
  void key(engine::Key k, int times = 1) {
    for (int i = 0; i < times; ++i) {
      tw.run().pressKey(k);
      tw.frames(2);
    }
  }
  void tapCell(int row, int column) {
    // The middle of the cell.
    tw.run().tapWorld(editor->cellCorner(row, column) +
                      engine::Vec3{editor->cellSize.x / 2, -editor->cellSize.y / 2, 0});
    tw.frames(3);
  }
  void tapButton(const char* name) {
    tw.run().tapWorld(tw.find(name)->position());
    tw.frames(40);
  }
  std::string text(const char* name) { return tw.find(name)->getComponent<engine::TextLabel>()->text; }
};

TEST_F(BoardEditorScene, KeysAndTheMouseBuildABoardThatSaveWritesAndTheFolderReadsBack) {
  open();
  key(engine::Key::Right, 2);
  key(engine::Key::Down, 1);
  key(engine::Key::Return);  // anchored at (1, 2)
  key(engine::Key::Right, 2);
  key(engine::Key::Space);  // (1, 4)
  tapCell(2, 7);            // half a tile lower: (2, 7)
  EXPECT_EQ(text("TileCountText"), "! 3 tiles");
  EXPECT_EQ(text("WarningText"), "odd number of tiles");
  tapCell(3, 8);  // a cell of that tile: removed
  EXPECT_EQ(editor->model.tileCount(), 2);
  EXPECT_EQ(text("TileCountText"), "2 tiles");
  EXPECT_EQ(text("WarningText"), "");

  // The taps left the cursor on (3, 8).
  EXPECT_EQ(editor->model.cursorRow, 3);
  EXPECT_EQ(editor->model.cursorColumn, 8);
  tapButton("LayerUpButton");
  EXPECT_EQ(text("LayerText"), "Layer 2 of 15");
  key(engine::Key::Up, 2);
  key(engine::Key::Left, 5);
  key(engine::Key::Return);  // (1, 3) on layer 1, across both
  key(engine::Key::Plus);
  key(engine::Key::Down, 6);
  key(engine::Key::KeypadEnter);  // (7, 3) on layer 2: over nothing
  EXPECT_EQ(text("WarningText"), "1 tile rests on nothing");
  EXPECT_EQ(text("TileCountText"), "! 4 tiles");
  key(engine::Key::Minus);
  EXPECT_EQ(editor->model.layer, 1);
  EXPECT_EQ(editor->model.places(), (std::set<LayoutTilePlace>{{0, 1, 2}, {0, 1, 4}, {1, 1, 3}, {2, 7, 3}}));

  tapButton("SaveButton");
  EXPECT_EQ(text("StatusText"), "Saved as My board.xml");
  key(engine::Key::S);  // again: the same file
  const std::vector<PlayerBoard> boards = listPlayerBoards(data / "boards");
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].name, "My board");
  EXPECT_TRUE(boards[0].playable()) << boards[0].problem;
  EXPECT_EQ(boards[0].notes.size(), 1u);  // the tile over nothing
  BoardEditorModel reread;
  EXPECT_TRUE(reread.load(readLayout(boards[0].document)));
  EXPECT_EQ(reread.places(), editor->model.places());

  // "New board" starts again and saves beside the first.
  tapButton("ClearButton");
  EXPECT_EQ(editor->model.tileCount(), 0);
  key(engine::Key::Return);
  key(engine::Key::Right, 2);
  key(engine::Key::Return);
  key(engine::Key::S);
  EXPECT_EQ(text("StatusText"), "Saved as My board (2).xml");
  EXPECT_EQ(listPlayerBoards(data / "boards").size(), 2u);
}

TEST_F(BoardEditorScene, TheGamepadMovesPlacesAndChangesLayers) {
  open();
  tw.run().setAxis("Horizontal", 1);
  tw.frames(2);
  EXPECT_EQ(editor->model.cursorColumn, 1);  // one step at once
  tw.frames(20);
  EXPECT_EQ(editor->model.cursorColumn, 1);  // then a pause before it repeats
  tw.advance(BoardEditorScreenController::STICK_REPEAT_DELAY + 2 * BoardEditorScreenController::STICK_REPEAT_STEP);
  EXPECT_GE(editor->model.cursorColumn, 3);
  tw.run().setAxis("Horizontal", 0);
  tw.frames(2);
  const int column = editor->model.cursorColumn;
  key(engine::Key::JoystickButton0);
  EXPECT_EQ(editor->model.places(), (std::set<LayoutTilePlace>{{0, 0, column}}));
  key(engine::Key::JoystickButton3);
  EXPECT_EQ(editor->model.layer, 1);
  key(engine::Key::JoystickButton2);
  EXPECT_EQ(editor->model.layer, 0);
}

TEST_F(BoardEditorScene, TryItRefusesWhatCannotBePlayedAndPlaysWhatCan) {
  open();
  key(engine::Key::Return);
  LoadingScreenController::nextSceneName.clear();
  tapButton("TryButton");
  EXPECT_EQ(text("StatusText"), "Not playable yet: the tile count 1 is odd, so no deal can pair every tile");
  EXPECT_EQ(tw.world().currentSceneName(), "BoardEditorScene");

  key(engine::Key::Right, 2);
  key(engine::Key::Return);
  key(engine::Key::T);
  ASSERT_TRUE(tw.run().runUntil([&] { return tw.world().currentSceneName() == "LoadingScene"; }, 100));
  EXPECT_EQ(LoadingScreenController::nextSceneName, "GameScene");
  BoardData* board = CurrentGameSettings::GetInstance()->boardData.get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(readLayout(board->xmlTextData).tileCount(), 2);
  EXPECT_EQ(LevelManager::levelNo, LevelManager::GetLayoutLevelNumber(board->xmlTextData));

  // The loading scene goes on to the game, which deals and plays the board.
  if (engine::sceneExists("GameScene")) {
    ASSERT_TRUE(tw.run().runUntil([&] { return tw.world().currentSceneName() == "GameScene"; }, 400));
    auto* game = tw.world().findFirst<BoardScreenController>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(tw.run().runUntil(
        [&] { return game->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, 3000));
    EXPECT_EQ(game->mAllTileControllersArray.size(), 2u);
    EXPECT_EQ(game->mCurrentBoardLevel, LevelManager::GetLayoutLevelNumber(board->xmlTextData));
  }

  // Back in the editor the draft is still there.
  open();
  EXPECT_EQ(editor->model.tileCount(), 2);
}

}  // namespace
