// The sprite tile: drawing orders, face fitting, the covered state, colouring
// around selection and darkening, the fade-out thresholds, a bare tile, and
// the tile ordering.
#include "game/tiles/tile_controller_2d.h"

#include <algorithm>
#include <climits>
#include <map>

#include "engine/physics.h"
#include "engine/tween.h"
#include "game/tiles/tile_comparer.h"
#include "tile_fixture.h"

namespace {

using tile_fixture::expectColorNear;
using tile_fixture::TileWorld;

using SpriteTile = TileWorld;

engine::SpriteRenderer* part(TileController2D& tile, const char* name) {
  auto* o = tile.object().find(name);
  return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

TEST_F(SpriteTile, DrawingOrdersFollowTheBaseAndNeverInterleave) {
  TileController2D* tile = makeTile<TileController2D>("bamboo");
  tile->setSpriteSortingIndex(30.7f);
  EXPECT_EQ(tile->getSpriteSortingIndex(), 30);
  const std::map<std::string, int> expected = {
      {"Tile", 31},        {"TileInnerArea", 31},  {"SelectedOverlay", 32}, {"CantBeSelectedOverlay", 32},
      {"ImageShadow", 35}, {"ImageUnderlay1", 39}, {"Image", 40},
  };
  for (const auto& [name, order] : expected) {
    auto* sr = part(*tile, name.c_str());
    ASSERT_NE(sr, nullptr) << name;
    EXPECT_EQ(sr->sortingOrder, order) << name;
    EXPECT_EQ(sr->sortingLayer, engine::sortingLayerId("Tiles")) << name;
  }
  ASSERT_NE(tile->spriteMask, nullptr);
  EXPECT_TRUE(tile->spriteMask->isCustomRangeActive);
  EXPECT_EQ(tile->spriteMask->backSortingOrder, 40);
  EXPECT_EQ(tile->spriteMask->frontSortingOrder, 41);

  // Two tiles 15 apart, as the board spaces them: every layer of the first
  // stays below every layer of the second.
  TileController2D* next = makeTile<TileController2D>("bamboo");
  tile->setSpriteSortingIndex(0);
  next->setSpriteSortingIndex(15);
  auto range = [](TileController2D& t) {
    std::pair<int, int> r{INT_MAX, INT_MIN};
    for (auto* sr : t.object().getComponentsInChildren<engine::SpriteRenderer>(true)) {
      if (sr->object().name() == "Highlighter") continue;  // markers draw above all tiles
      r.first = std::min(r.first, sr->sortingOrder);
      r.second = std::max(r.second, sr->sortingOrder);
    }
    r.second = std::max(r.second, t.spriteMask->frontSortingOrder);
    return r;
  };
  EXPECT_LT(range(*tile).second, range(*next).first);
}

TEST_F(SpriteTile, FaceScaleFitsInsideOrFillsTheFaceArea) {
  TileController2D* tile = makeTile<TileController2D>("bamboo");
  tile->SetImageOffset(0.4f);
  // 20 x 10 units against a 12.4 x 16.4 face area, 0.4 padding.
  engine::Sprite wide = tile_fixture::blankSprite(200, 100);
  const float fitWidth = 12.4f / 20.4f, fillHeight = 16.4f / 10.4f;
  struct Case {
    bool upscale;
    float scale;
  } cases[] = {{false, fitWidth}, {true, fillHeight}};
  for (const Case& c : cases) {
    tile->setFaceValue("windEast", 27, false, c.upscale, wide);
    ASSERT_EQ(tile->faceRenderers.size(), 3u);  // Image, one underlay, shadow
    for (auto* sr : tile->faceRenderers) {
      EXPECT_EQ(sr->sprite.texture, wide.texture) << sr->object().name();
      EXPECT_NEAR(sr->object().localScale().x, c.scale, 1e-5) << sr->object().name() << " upscale " << c.upscale;
      EXPECT_NEAR(sr->object().localScale().y, c.scale, 1e-5);
    }
  }
  EXPECT_EQ(tile->object().name(), "windEast");
  EXPECT_EQ(tile->getFaceValueFrameNumber(), 27);
  for (auto* c : tile->object().getComponents<engine::Collider>()) EXPECT_FALSE(c->enabled());
}

TEST_F(SpriteTile, ACoveredTileShowsOnlyItsBody) {
  TileController2D* tile = makeTile<TileController2D>("bamboo");
  tw.frames(1);
  auto faceShown = [&] {
    bool any = false, all = true;
    for (auto* sr : tile->faceRenderers) {
      any = any || sr->object().activeSelf();
      all = all && sr->object().activeSelf();
    }
    bool mask = tile->spriteMask->object().activeSelf();
    return std::make_pair(any || mask, all && mask);
  };
  board.covered = true;
  tile->updateVisibility();
  EXPECT_FALSE(faceShown().first);
  EXPECT_TRUE(tile->mSpriteRenderer->object().activeSelf());
  EXPECT_TRUE(part(*tile, "TileInnerArea")->object().activeSelf());
  board.covered = false;
  tile->updateVisibility();
  EXPECT_TRUE(faceShown().second);
  board.covered = true;
  tile->updateVisibility();
  tile->makeFaceVisible();
  EXPECT_TRUE(faceShown().second);
}

TEST_F(SpriteTile, GeometryComesFromItsMeasuringBoxes) {
  TileController2D* tile = makeTile<TileController2D>("ivory");
  EXPECT_NEAR(tile->getWidth(), 15.8f, 1e-5);
  EXPECT_NEAR(tile->getHeight(), 19.8f, 1e-5);
  EXPECT_NEAR(tile->getHalfHeight(), 9.9f, 1e-5);
  EXPECT_NEAR(tile->getOffsetWidth(), 2.2f, 1e-5);
  EXPECT_NEAR(tile->getOffsetHeight(), 2.2f, 1e-5);
  EXPECT_NEAR(tile->getFaceWidth(), 12.4f, 1e-5);
  EXPECT_NEAR(tile->getFaceHeight(), 16.4f, 1e-5);
  EXPECT_FALSE(tile->object().find("Dimensions")->activeSelf()) << "measuring boxes leave play";
  EXPECT_FALSE(tile->object().find("Offset")->activeSelf());
}

TEST_F(SpriteTile, SelectionPulsesBodyAndOverlayButSparesTheFace) {
  TileController2D* tile = makeTile<TileController2D>("ivory");
  tw.frames(1);
  EXPECT_FALSE(tile->mSelectedOverlay->activeSelf());
  EXPECT_FALSE(tile->mCantBeSelectedOverlay->activeSelf());
  auto* image = part(*tile, "Image");
  const engine::Color faceBefore = image->color;

  tile->setTileAsSelected(true, true);
  EXPECT_TRUE(tile->mSelectedOverlay->activeSelf());
  EXPECT_FALSE(tile->mCantBeSelectedOverlay->activeSelf());
  // The sprite tile's first leg runs towards the second end.
  tw.advance(1.0f);
  expectColorNear(tile->bodyColor(), tile->target2PulsationColor, 0.01f, "after one leg");
  expectColorNear(tile->mSelectedOverlaySpriteRenderer->color, tile->bodyColor(), 1e-6f, "overlay follows the body");
  expectColorNear(image->color, faceBefore, 0, "face untouched mid-cycle");
  tw.advance(1.0f);
  expectColorNear(tile->bodyColor(), tile->targetPulsationColor, 0.01f, "after two legs");
  expectColorNear(image->color, faceBefore, 0, "face untouched");

  tile->setTileAsSelected(true, false);
  EXPECT_FALSE(tile->mSelectedOverlay->activeSelf());
  EXPECT_TRUE(tile->mCantBeSelectedOverlay->activeSelf());

  tile->setTileAsSelected(false, false);
  EXPECT_FALSE(tile->mCantBeSelectedOverlay->activeSelf());
  expectColorNear(tile->bodyColor(), tile->initialNormalColor, 0, "deselected");
}

TEST_F(SpriteTile, DeselectingADarkenedTileReturnsItToDark) {
  TileController2D* tile = makeTile<TileController2D>("ivory");
  tw.frames(1);
  tile->darken();
  tw.advance(0.2f);
  tile->setTileAsSelected(true, true);
  tw.advance(0.5f);  // a darkened selected tile pulses its face too
  tile->setTileAsSelected(false, true);
  EXPECT_TRUE(tile->isDarkened());
  EXPECT_TRUE(engine::tween::isTweening(tile->object())) << "the dark colour is tweened back";
  tw.advance(0.2f);
  expectColorNear(tile->bodyColor(), tile->initialDarkColor, 1e-4f, "body");
  for (auto* sr : tile->faceRenderers) expectColorNear(sr->color, tile->initialDarkColor, 1e-4f, sr->object().name());
}

TEST_F(SpriteTile, FadeHidesTheFaceAtHalfAlphaAndTheMaskBelowOne) {
  TileController2D* tile = makeTile<TileController2D>("bamboo");
  tw.frames(1);
  tile->setTileAsSelected(true, true);
  tile->FadeOutOnMatch();
  EXPECT_FALSE(tile->mSelectedOverlay->activeSelf());
  EXPECT_FALSE(part(*tile, "ImageUnderlay1")->enabled());
  EXPECT_FALSE(part(*tile, "ImageShadow")->enabled());
  engine::SpriteRenderer* image = part(*tile, "Image");
  engine::tween::stopAll(tile->object());  // drive the steps by hand

  struct Step {
    float alpha;
    bool maskOn;
    bool imageOn;
  } steps[] = {{1.0f, true, true}, {0.9f, false, true}, {0.5f, false, true}, {0.49f, false, false}};
  for (const Step& s : steps) {
    tile->OnFadeoutColorUpdated({1, 1, 1, s.alpha});
    EXPECT_EQ(tile->spriteMask->object().activeSelf(), s.maskOn) << s.alpha;
    EXPECT_EQ(image->enabled(), s.imageOn) << s.alpha;
    EXPECT_EQ(image->color.a, s.alpha);
    EXPECT_EQ(part(*tile, "TileInnerArea")->color.a, s.alpha);
    EXPECT_EQ(tile->bodyColor().a, s.alpha);
  }
  EXPECT_EQ(image->maskInteraction, engine::MaskInteraction::None)
      << "the face keeps showing without its mask until the half-way point";
}

TEST_F(SpriteTile, TheFadeTakesAQuarterSecond) {
  TileController2D* tile = makeTile<TileController2D>("ivory");
  tw.frames(1);
  tile->FadeOutOnMatch();
  tw.advance(0.1f);
  EXPECT_GT(tile->bodyColor().a, 0.0f);
  tw.advance(0.16f);
  EXPECT_EQ(tile->bodyColor().a, 0.0f);
  EXPECT_FALSE(part(*tile, "Image")->enabled());
}

// Body, face and a size box only: no mask, underlays, shadow, inner area or overlays.
TEST_F(SpriteTile, ABareTileStillOrdersPulsesAndFades) {
  TileController2D* tile = nullptr;
  tw.build([&](engine::World& w) {
    auto* root = w.createObject("Bare");
    auto* body = w.createObject("Tile", root)->addComponent<engine::SpriteRenderer>();
    body->sprite = tile_fixture::blankSprite(150, 190);
    w.createObject("Image", root)->addComponent<engine::SpriteRenderer>();
    tile = root->addComponent<TileController2D>();
    tile->initialDarkColor = {0.5f, 0.5f, 0.5f, 1};
    tile->setBoard(&board);
  });
  tw.frames(1);
  EXPECT_NEAR(tile->getWidth(), 15.0f, 1e-5) << "without a Dimensions box, the body's size";
  tile->setSpriteSortingIndex(45);
  EXPECT_EQ(part(*tile, "Tile")->sortingOrder, 46);
  EXPECT_EQ(part(*tile, "Image")->sortingOrder, 55);
  tile->setFaceValue("plant", 41, false, true, tile_fixture::blankSprite(120, 160));
  tile->updateVisibility();
  tile->darken();
  tile->setTileAsSelected(true, false);
  tw.advance(0.5f);
  EXPECT_NE(tile->bodyColor(), tile->initialNormalColor) << "pulsing";
  tile->setTileAsSelected(false, false);
  tile->setMatched(true);
  tw.advance(0.6f);
  EXPECT_EQ(tile->bodyColor().a, 0.0f);
  EXPECT_FALSE(part(*tile, "Image")->enabled());
  tw.advance(8.0f);
  EXPECT_FALSE(tile->object().activeSelf());
}

TEST_F(SpriteTile, ComparerOrdersFromTheTopDownAndFromTheCentreOut) {
  std::vector<TileController*> tiles;
  const engine::Vec3 places[] = {{0, -10, 0}, {-8, 10, 0}, {0, 10, 0}, {8, 10, 0}, {20, 10, 0}};
  for (engine::Vec3 p : places) tiles.push_back(makeTile("flat", p));
  TileComparer compare;
  std::vector<TileController*> sorted = {tiles[0], tiles[4], tiles[3], tiles[1], tiles[2]};
  std::stable_sort(sorted.begin(), sorted.end(), compare);
  // Centre of the top row first; the two at +-8 tie and keep their order.
  EXPECT_EQ(sorted, (std::vector<TileController*>{tiles[2], tiles[3], tiles[1], tiles[4], tiles[0]}));
  EXPECT_EQ(compare.Compare(tiles[1], tiles[3]), 0);
  EXPECT_EQ(compare.Compare(nullptr, tiles[0]), -1);
  EXPECT_EQ(compare.Compare(tiles[0], nullptr), 1);
  EXPECT_FALSE(compare(nullptr, nullptr));
}

}  // namespace
