// The nine-slice panel shared by dialogs and cards: the tint reaches every
// piece, the pieces cover exactly the asked size, and a small panel's corners
// shrink instead of crossing each other.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene_object.h"
#include "game/ui/ui_builders.h"
#include "support/test_world.h"

namespace {

// Builds the panel once at 8 x 5 and once at 0.42 x 0.42, each in a new world, and turns its nine
// children into edge rectangles in the panel's own space. The union of those rectangles is
// compared with the asked size centred on the panel's origin, and neighbouring corners are
// compared with each other.
struct Extent {
  float left, right, bottom, top;
};

// The drawn size is the sprite's natural size times the local scale, laid evenly around the local
// position: a sprite 2 wide at x = 3 with scale 0.5 spans 2.5 to 3.5.
Extent extentOf(const engine::SceneObject& piece) {
  const auto* r = piece.getComponent<engine::SpriteRenderer>();
  const engine::Vec2 natural = r->sprite.size();
  const engine::Vec3 at = piece.localPosition(), scale = piece.localScale();
  const float halfW = natural.x * scale.x / 2, halfH = natural.y * scale.y / 2;
  return {at.x - halfW, at.x + halfW, at.y - halfH, at.y + halfH};
}

TEST(NineSlice, TintedPiecesSpanThePanelAndSmallCornersNeverCross) {
  const engine::Color tint{0.2f, 0.4f, 0.6f, 0.8f};
  for (const engine::Vec2 size : {engine::Vec2{8, 5}, engine::Vec2{0.42f, 0.42f}}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    testing_support::TestWorld tw;
    engine::SceneObject* panel = nullptr;
    tw.build([&](engine::World& w) {
      panel = w.createObject("Card");
      ui_builders::addNineSlice(w, *panel, "dialog_panel.png", size, 64, 7, tint, "Piece");
    });
    ASSERT_EQ(panel->childCount(), 9);
    // Seeded inside out, so the first piece replaces all four bounds.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (int i = 0; i < 9; ++i) {
      const engine::SceneObject* piece = panel->find("Piece" + std::to_string(i));
      ASSERT_NE(piece, nullptr) << i;
      const auto* r = piece->getComponent<engine::SpriteRenderer>();
      EXPECT_EQ(r->sortingOrder, 7);
      EXPECT_FLOAT_EQ(r->color.a, tint.a);
      EXPECT_FLOAT_EQ(r->color.b, tint.b);
      const Extent e = extentOf(*piece);
      left = std::min(left, e.left), right = std::max(right, e.right);
      bottom = std::min(bottom, e.bottom), top = std::max(top, e.top);
    }
    // For the 8 x 5 panel the outer edges must be -4, 4, -2.5 and 2.5.
    EXPECT_NEAR(left, -size.x / 2, 1e-4f);
    EXPECT_NEAR(right, size.x / 2, 1e-4f);
    EXPECT_NEAR(bottom, -size.y / 2, 1e-4f);
    EXPECT_NEAR(top, size.y / 2, 1e-4f);
    // Top-left and top-right corners, top-left and bottom-left corners.
    EXPECT_LE(extentOf(*panel->find("Piece0")).right, extentOf(*panel->find("Piece2")).left);
    EXPECT_LE(extentOf(*panel->find("Piece6")).top, extentOf(*panel->find("Piece0")).bottom);
  }
}

}  // namespace
