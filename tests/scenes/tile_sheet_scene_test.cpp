// The art review sheet: the art set screen fills one card per face, a
// repeated name filling the next card of that name, and the style rows come
// up in their states.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/text_label.h"
#include "game/board/test_tile_set_screen_controller.h"
#include "game/tiles/tile_controller_2d.h"
#include "game/tiles/tile_names.h"
#include "game/tiles/tile_sprites_set.h"
#include "support/test_world.h"

namespace {

TEST(TileSheetScene, EveryFaceOfTheSetGetsItsOwnCard) {
  testing_support::TestWorld tw;
  ASSERT_TRUE(tw.load("TileSheetSceneClear"));
  tw.frames(2);
  auto* screen = tw.world().findFirst<TestTileSetScreenController>();
  ASSERT_NE(screen, nullptr);
  // Stops the test on a wrong count, because the loop below indexes the cards up to 41.
  ASSERT_EQ(screen->usedTiles.size(), 42u);
  TileSpritesSet* set = screen->tileSpritesSet.get();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->object().name(), "clear");
  const auto names = TileNames::classicNames();
  // One index ties three lists together: card k must bear name k and show sprite k, so a card
  // filled out of order fails even when every picture is present.
  for (size_t k = 0; k < 42; ++k) {
    engine::SceneObject* card = screen->usedTiles[k].get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), names[k]);
    EXPECT_EQ(card->getComponent<engine::CanvasImage>()->sprite.texture, set->sprites[k].texture) << k;
    EXPECT_EQ(card->getComponentInChildren<engine::TextLabel>()->text, names[k]);
    EXPECT_FALSE(set->sprites[k].texture->isPlaceholder()) << "picture " << k << " is missing";
  }
  // The four "season" cards show the four season pictures, in order.
  EXPECT_NE(screen->usedTiles[34].get(), screen->usedTiles[35].get());

  int selected = 0, blocked = 0;
  for (auto* tile : tw.world().findAll<TileController2D>()) {
    // A tile without an overlay adds 0, since the null check comes before the call; an active
    // overlay adds 1.
    selected += tile->mSelectedOverlay && tile->mSelectedOverlay->activeSelf();
    blocked += tile->mCantBeSelectedOverlay && tile->mCantBeSelectedOverlay->activeSelf();
  }
  EXPECT_EQ(selected, 2);  // one per sprite style
  EXPECT_EQ(blocked, 2);
}

// The screen looks for cards by name. The first "season" takes one card, the second takes the
// other and the third finds none left, so two cards are used; "dot1" stays unused because no name
// asks for it.
TEST(TileSheetScene, ANamesListShorterThanTheSetLeavesTheRestOut) {
  testing_support::TestWorld tw;
  TestTileSetScreenController* screen = nullptr;
  tw.build([&](engine::World& w) {
    auto* canvas = w.createObject("TileCanvas");
    for (const char* n : {"season", "season", "dot1"}) {
      // A new "Row" is made for each cell, so the two "season" cards have different parents and
      // the search has to go below the canvas's direct children.
      auto* cell = w.createObject(n, w.createObject("Row", canvas));
      cell->addComponent<engine::CanvasImage>();
    }
    auto* set = w.createObject("Set")->addComponent<TileSpritesSet>();
    // Five sprites against three names: the last two have no name to place them by, and the screen
    // must pass over them.
    set->sprites.resize(5);
    auto* names = w.createObject("Names")->addComponent<TileNames>();
    names->names = {"season", "season", "season"};
    screen = w.createObject("Screen")->addComponent<TestTileSetScreenController>();
    // The set and the names are wired inside the build, before the first frame runs, so the screen
    // has both when it fills its cards.
    screen->tileSpritesSet = set;
    screen->tileNames = names;
  });
  tw.frames(1);
  ASSERT_EQ(screen->usedTiles.size(), 2u) << "two season cards; the third name finds none";
  // The same name twice must give two different cards, not the first one filled again.
  EXPECT_NE(screen->usedTiles[0].get(), screen->usedTiles[1].get());
}

}  // namespace
