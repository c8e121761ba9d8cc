// A small headless board-screen scene for the board screen's tests: the two
// cameras, the background plane, the tile container with its fifteen layers,
// the side bar's collider, the names list, game settings with a plain test
// tile (2 x 3 units, depth 1 unless told) and a picture per face, the layout
// given, and the board screen. Optional objects (loader, labels, dialogs,
// buttons) are left out unless a test adds them, so every lookup of a missing
// object is exercised too.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "game/board/board_data.h"
#include "game/board/board_screen_controller.h"
#include "game/progression/level_manager.h"
#include "game/tiles/current_game_settings.h"
#include "game/tiles/pinch_zoom.h"
#include "game/tiles/tile_controller.h"
#include "game/tiles/tile_highlighter.h"
#include "game/tiles/tile_names.h"
#include "game/tiles/tile_sprites_set.h"
#include "support/test_world.h"

namespace board_screen_fixture {

struct TestTileShape {
  float width = 2;
  float height = 3;
  float depth = 1;
  bool is3D = false;
  bool withHighlighter = false;
  engine::Vec3 rotation{};
};

// A plain tile: its renderer gives the size, its 3-D box the depth.
inline engine::Template testTileTemplate(TestTileShape shape) {
  return {"Tile", [shape](engine::SceneObject& o) {
            auto* renderer = o.addComponent<engine::SpriteRenderer>();
            // Ten pixels per unit, so the picture's size is the tile's.
            engine::Image pixels(static_cast<int>(shape.width * 10), static_cast<int>(shape.height * 10));
            pixels.fill(engine::Color::white());
            renderer->sprite = engine::Sprite::whole(engine::textureFromImage(std::move(pixels), "test-tile"), 10);
            auto* box = o.addComponent<engine::BoxCollider>();
            box->size = {shape.width, shape.height, shape.depth};
            if (shape.withHighlighter) {
              engine::SceneObject* marker = o.world().createObject("Highlighter", &o);
              marker->addComponent<TileHighlighter>();
            }
            o.setLocalEulerAngles(shape.rotation);
            auto* tile = o.addComponent<TileController>();
            tile->is3D = shape.is3D;
          }};
}

struct BoardScreenScene : ::testing::Test {
  testing_support::TestWorld tw;
  BoardScreenController* board = nullptr;
  CurrentGameSettings* settings = nullptr;
  engine::SceneObject* container = nullptr;

  int savedLevelNo = LevelManager::levelNo;
  bool savedDebug = LevelManager::DEBUG_MODE;

  ~BoardScreenScene() override {
    LevelManager::levelNo = savedLevelNo;
    LevelManager::DEBUG_MODE = savedDebug;
  }

  // Builds the scene around `xml`; `extra` may add objects before the board
  // screen is created (they are found on its creation).
  void buildScene(const std::string& xml, TestTileShape shape = {}, bool withZoom = true,
                  const std::function<void(engine::World&)>& extra = {}) {
    LevelManager::levelNo = 1;
    tw.build([&](engine::World& w) {
      engine::SceneObject* cam = w.createObject("Main Camera");
      cam->setTag("MainCamera");
      cam->setPosition({0, 0, -200});
      cam->addComponent<engine::Camera>()->orthographicSize = 5;
      engine::SceneObject* gui = w.createObject("GUICamera");
      gui->setPosition({0, 0, -10});
      auto* guiCam = gui->addComponent<engine::Camera>();
      guiCam->orthographicSize = 5;
      guiCam->depth = 1;
      w.createObject("BackgroundPlane")->setPosition({0, 0, 100});

      container = w.createObject("TilesContainer");
      for (int l = 1; l <= BoardScreenController::MAX_NUMBER_OF_LAYERS; ++l)
        w.createObject("Layer" + std::to_string(l), container);
      if (withZoom) container->addComponent<PinchZoom>();

      engine::SceneObject* bar = w.createObject("Bar");
      bar->setPosition({-6, 0, 0});
      bar->addComponent<engine::BoxCollider>()->size = {2, 10, 1};

      w.createObject("TileNames")->addComponent<TileNames>()->names = TileNames::classicNames();
      auto* art = w.createObject("ArtSet")->addComponent<TileSpritesSet>();
      for (int i = 0; i < 42; ++i) art->sprites.push_back(engine::Sprite::whole(engine::whiteTexture(), 4));

      auto* data = w.createObject("Board")->addComponent<BoardData>();
      data->xmlTextData = xml;
      settings = w.createObject("CurrentGameSettings")->addComponent<CurrentGameSettings>();
      settings->tileControllerTemplate = testTileTemplate(shape);
      settings->tileSpritesSet = art;
      settings->boardData = data;

      if (extra) extra(w);
      board = w.createObject("BoardScreen")->addComponent<BoardScreenController>();
    });
  }

  // Removes every object (the settings too), so the next buildScene starts afresh.
  void clearScene() {
    for (engine::SceneObject* o : tw.world().rootObjects()) o->destroy();
    tw.frames(1);
    board = nullptr;
    settings = nullptr;
    container = nullptr;
  }

  // Steps until the board is dealt and play could start, or gives up.
  bool runUntilDealt(int maxFrames = 5000) {
    return tw.run().runUntil(
        [this] { return board->mBoardCreationStep == BoardScreenController::BOARD_CREATION_STEP_DONE; }, maxFrames);
  }

  std::vector<TileController*> tilesOfLayer(int layer) const {
    std::vector<TileController*> out;
    for (TileController* t : board->mAllTileControllersArray)
      if (t->getLayerIndex() == layer) out.push_back(t);
    return out;
  }

  TileController* tileAt(int layer, int row, int column) const {
    for (TileController* t : board->mAllTileControllersArray)
      if (t->getLayerIndex() == layer && t->getAnchorRow() == row && t->getAnchorColumn() == column) return t;
    ADD_FAILURE() << "no tile at " << layer << "/" << row << "/" << column;
    return nullptr;
  }
};

}  // namespace board_screen_fixture
