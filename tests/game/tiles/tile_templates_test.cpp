// The tile templates: each style makes the tile kind it names with the parts
// the behaviours look up, and the board's markers come from a template.
#include "game/tiles/tile_templates.h"

#include "game/tiles/tile_controller_2d.h"
#include "game/tiles/tile_highlighter.h"
#include "tile_fixture.h"

namespace {

using TileTemplates = tile_fixture::TileWorld;

// Walks all style names in one test, so the style streamed into a failure tells which one broke.
// The two ASSERT lines guard pointers that are read afterwards and end the whole test, leaving
// later styles unchecked, while the EXPECT lines let it go on.
TEST_F(TileTemplates, EachStyleMakesItsTileKindWithItsParts) {
  for (const std::string& style : tile_art::tileStyleNames()) {
    TileController* tile = makeTile(style);
    ASSERT_NE(tile, nullptr) << style;
    // The cast gives null for a controller of another kind, so its result must agree with
    // isSpriteStyle; it also picks the branch below.
    auto* sprite = dynamic_cast<TileController2D*>(tile);
    EXPECT_EQ(sprite != nullptr, tile_art::isSpriteStyle(style)) << style;
    EXPECT_FALSE(tile->is3D);
    EXPECT_NE(tile->hintParticleSystem.get(), nullptr) << style;
    EXPECT_NE(tile->matchParticleSystem.get(), nullptr) << style;
    EXPECT_NE(tile->pickupParticleSystem.get(), nullptr) << style;
    ASSERT_NE(tile->mHighlighter.get(), nullptr) << style;
    EXPECT_FALSE(tile->mHighlighter->activeSelf()) << "hidden on creation";
    EXPECT_GT(tile->getWidth(), 0) << style;
    if (sprite) {
      EXPECT_NE(sprite->mSpriteRenderer, nullptr) << style;
      EXPECT_NE(sprite->spriteMask, nullptr) << style;
      EXPECT_NE(sprite->mSelectedOverlaySpriteRenderer, nullptr) << style;
      EXPECT_TRUE(sprite->mCantBeSelectedOverlay) << style;
      EXPECT_GE(sprite->faceRenderers.size(), 2u) << style;  // the face and its shadow at least
    } else {
      // Styles without a sprite controller are held to a dark material and an Image child instead,
      // yet is3D must be false for them too.
      EXPECT_NE(tile->mDarkMaterial, nullptr);
      EXPECT_NE(tile->object().findDeep("Image"), nullptr);
    }
  }
}

TEST_F(TileTemplates, MarkersAreCopiedFromTheTemplatesHighlighter) {
  engine::SceneObject* container = nullptr;
  tw.build([&](engine::World& w) { container = w.createObject("TilesContainer"); });
  engine::SceneObject* marker = tile_art::makeHighlightMarker(tw.world(), tile_art::tileTemplate("ivory"), container);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->parent(), container);
  EXPECT_NE(marker->getComponent<TileHighlighter>(), nullptr);
  EXPECT_FALSE(marker->activeSelf());
  // The frame gives pending destruction time to finish: the marker must outlive the tile it was
  // taken from.
  tw.frames(1);
  EXPECT_TRUE(marker->alive());
  EXPECT_TRUE(tw.world().findAll<TileController>(true).empty()) << "the tile it came from is gone";

  // A template whose tile has no highlighter, and one that builds nothing, both give null rather
  // than an empty marker.
  engine::Template bare{"Bare", [](engine::SceneObject& o) { o.addComponent<TileController>(); }};
  EXPECT_EQ(tile_art::makeHighlightMarker(tw.world(), bare, container), nullptr);
  EXPECT_EQ(tile_art::makeHighlightMarker(tw.world(), engine::Template{}, container), nullptr);
}

}  // namespace
