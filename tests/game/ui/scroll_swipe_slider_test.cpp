// The touch panels and the slider, headless with scripted pointer input: the
// swiping panel's dead zone, page turns and ends, its arrow keys; the
// scrolling panel's spring back; the slider's value message.
#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/audio/sound_fx_manager.h"
#include "game/audio/sound_setup.h"
#include "game/ui/scroll_plane.h"
#include "game/ui/slider_bar.h"
#include "game/ui/swipe_plane.h"
#include "game/ui/ui_builders.h"
#include "support/test_world.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// Equal to the width of the view, so one page fills the screen and the page with index n is in
// view when the panel stands at x = -14 * n.
constexpr float PAGE_WIDTH = 14;

// Each fixture owns a world of its own, so no page index or position carries over from one case to
// the next. The pages are children of the panel, which is why moving the panel alone turns them.
struct SwipeFixture {
  TestWorld tw;
  SwipingPlane* panel = nullptr;

  explicit SwipeFixture(int pages = 3) {
    tw.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w, 5);
      auto* o = w.createObject("ScrollingPlane");
      auto* area = o->addComponent<engine::BoxCollider2D>();
      // One collider has to span every page, or a drag begun on a later page would miss the panel.
      // With 3 pages it is 42 wide and centred at x = 14, so it reaches from -7, the left edge of
      // the first page, to 35, the right edge of the last.
      area->size = {PAGE_WIDTH * pages, 10};
      area->offset = {PAGE_WIDTH * (pages - 1) / 2, 0};
      panel = o->addComponent<SwipingPlane>();
      for (int p = 0; p < pages; ++p) {
        // Page numbers are read from these names and count from 1, while currentPageIndex counts
        // from 0.
        auto* page = w.createObject("Page" + std::to_string(p + 1), o);
        page->setLocalPosition({PAGE_WIDTH * p, 0, 0});
        page->addComponent<PageContainer>();
      }
    });
    tw.frames(2);
  }

  // A drag along x in world units, in six steps, then the release.
  void swipe(float fromX, float toX) {
    const Vec2 from = tw.run().toScreen({fromX, 0, 0}), to = tw.run().toScreen({toX, 0, 0});
    tw.run().press(from);
    tw.frames(1);
    // A frame runs after each sixth of the way, so the panel sees a moving finger and not one
    // jump. From 3 to -3 that is one unit per frame.
    for (int i = 1; i <= 6; ++i) {
      tw.run().drag(from + (to - from) * (i / 6.0f));
      tw.frames(1);
    }
    tw.run().release(to);
    // Leaves the panel time to come to rest, since callers compare its final position to within
    // 0.001.
    tw.frames(40);
  }
  float x() const { return panel->object().position().x; }
};

TEST(SwipingPlane, ADragTurnsAtMostOnePageAndSettlesOnAPage) {
  // The screen is 14 units wide: a sixth of it is about 2.33 units.
  struct Case {
    // An index from 0; FocusToPageNumber takes a number from 1, hence the + 1 in the loop.
    int startPage;
    float dragFrom, dragTo;
    int expectedPage;
  } cases[] = {
      {0, 2, 0, 0},                  // short: back to the same page
      {0, 3, -3, 1},                 // long to the left: the next page
      {1, 3, -3, 2}, {2, 3, -3, 2},  // never past the last
      {1, -3, 3, 0},                 // to the right: the previous page
      {0, -3, 3, 0},                 // never before the first
  };
  // The 2-unit drag stays under the 2.33 limit and falls back. The 6-unit drags pass it, yet turn
  // one page at most and stop at indexes 0 and 2.
  for (const Case& c : cases) {
    SwipeFixture f;
    f.panel->FocusToPageNumber(c.startPage + 1, 0.05f);
    f.tw.frames(10);
    f.swipe(c.dragFrom, c.dragTo);
    EXPECT_EQ(f.panel->currentPageIndex, c.expectedPage) << c.startPage << ": " << c.dragFrom << " -> " << c.dragTo;
    EXPECT_NEAR(f.x(), -PAGE_WIDTH * c.expectedPage, 1e-3);
  }
}

TEST(SwipingPlane, ADragInsideTheDeadZoneDoesNotMoveThePanel) {
  SwipeFixture f;
  const Vec2 from = f.tw.run().toScreen({0, 0, 0}), to = f.tw.run().toScreen({-0.4f, 0, 0});
  f.tw.run().press(from);
  f.tw.frames(1);
  f.tw.run().drag(to);
  f.tw.frames(1);
  // Checked while the pointer is still down: after a release the panel would settle on its page
  // again, which would hide a drag that had moved it.
  EXPECT_FLOAT_EQ(f.x(), 0);
}

TEST(SwipingPlane, HoldingAnArrowTurnsOnePageUntilPressedAgain) {
  SwipeFixture f;
  f.tw.run().setAxis("Horizontal", 1);
  f.tw.run().holdKey(engine::Key::Right);
  f.tw.frames(30);
  EXPECT_EQ(f.panel->currentPageIndex, 1);
  // The axis has to return to zero before another page can turn; the 30 frames held above gave
  // just one turn.
  f.tw.run().setAxis("Horizontal", 0);
  f.tw.run().releaseKey(engine::Key::Right);
  f.tw.frames(2);
  // No key is held this time, so the axis alone is enough to turn the page.
  f.tw.run().setAxis("Horizontal", 1);
  f.tw.frames(30);
  EXPECT_EQ(f.panel->currentPageIndex, 2);
  EXPECT_NEAR(f.x(), -2 * PAGE_WIDTH, 1e-3);
}

// Two failures stay apart: -1 means there is no page at all, 0 means a page whose name yields no
// number. An object inside a page takes its number from the parent, so "Card" under "Page2" gives
// 2, while the panel itself lies in no page.
TEST(SwipingPlane, PageNumbersComeFromNamesAndParents) {
  SwipeFixture f;
  EXPECT_EQ(SwipingPlane::GetPageNumberFromPage(nullptr), -1);
  auto* odd = f.tw.world().createObject("PageTwo")->addComponent<PageContainer>();
  EXPECT_EQ(SwipingPlane::GetPageNumberFromPage(odd), 0);
  auto* child = f.tw.world().createObject("Card", f.tw.find("Page2"));
  EXPECT_EQ(f.panel->GetPageNumberForObject(child), 2);
  EXPECT_EQ(f.panel->GetPageNumberForObject(&f.panel->object()), -1);
}

TEST(ScrollingPlane, AFlingBelowTheTopSpringsBackATwentiethOfTheGapPerFrame) {
  TestWorld tw;
  ScrollingPlane* panel = nullptr;
  tw.build([&](engine::World& w) {
    ui_builders::makeMainCamera(w, 5);
    auto* o = w.createObject("Scroller");
    o->addComponent<engine::BoxCollider2D>()->size = {14, 10};
    auto* content = w.createObject("Content", o);
    auto* r = content->addComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::whole(engine::whiteTexture());
    // Dividing by the sprite's own size makes the content 10 by 20 units whatever the texture
    // measures, twice as tall as the panel's area.
    content->setLocalScale({10 / r->sprite.size().x, 20 / r->sprite.size().y, 1});
    panel = o->addComponent<ScrollingPlane>();
  });
  tw.frames(2);
  // A quick downward drag: the panel leaves its top position and keeps going.
  const Vec2 from = tw.run().toScreen({0, 2, 0}), to = tw.run().toScreen({0, -1, 0});
  tw.run().press(from);
  tw.frames(1);
  tw.run().drag(to);
  tw.frames(1);
  tw.run().release(to);
  tw.frames(1);
  // The finger moved 3 units down, so the panel must have followed it past its top position;
  // otherwise there would be no gap for the spring to close.
  ASSERT_LT(panel->object().position().y, -2.9f);
  tw.frames(30);  // the fling has died; only the spring acts
  const float g1 = -panel->object().position().y;
  tw.frames(1);
  const float g2 = -panel->object().position().y;
  ASSERT_GT(g1, 0);
  // Each frame leaves 19/20 of the gap, so a gap of 1 becomes 0.95. After 400 more frames the
  // factor is about 1e-9, well inside the tolerance of the last check.
  EXPECT_NEAR(g2 / g1, 19.0f / 20.0f, 1e-3);
  tw.frames(400);
  EXPECT_NEAR(panel->object().position().y, 0, 1e-2);
}

// Records the slider's message.
struct SliderListener : engine::Behaviour {
  // Starts outside the slider's range of 0 to 100, so a message that never came cannot pass for a
  // value.
  float received = -1;
  void OnSliderValueChanged(const engine::Value& v) { received = v.asFloat(); }
  const engine::OperationTable& operations() const override {
    // The message arrives by name, so the method must be entered in this table to be found.
    // Extending the base table keeps the inherited operations reachable.
    static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                    .op("OnSliderValueChanged", &SliderListener::OnSliderValueChanged);
    return table;
  }
};

TEST(SliderBar, DraggingTheThumbSendsTheValueAndRedrawsTheBar) {
  TestWorld tw;
  SliderBar* slider = nullptr;
  SliderListener* listener = nullptr;
  tw.build([&](engine::World& w) {
    ui_builders::makeMainCamera(w, 5);
    auto* o = w.createObject("SoundSlider");
    o->setPosition({-2, 0, 0});
    auto* area = o->addComponent<engine::BoxCollider2D>();
    area->size = {4, 0.5f};
    // The slider's origin is its left end: with the object at x = -2, the area runs from -2 to 2.
    area->offset = {2, 0};
    auto* thumb = w.createObject("Thumb", o);
    thumb->setLocalPosition({0, 0, -0.5f});
    thumb->addComponent<engine::BoxCollider2D>()->size = {0.5f, 0.5f};
    auto* bar = w.createObject("Bar", o);
    auto* fill = bar->addComponent<engine::SpriteRenderer>();
    fill->sprite = engine::Sprite::whole(engine::whiteTexture());
    slider = o->addComponent<SliderBar>();
    listener = w.createObject("Listener")->addComponent<SliderListener>();
  });
  tw.frames(1);
  // Never set: drawn empty.
  EXPECT_FLOAT_EQ(slider->value, 0);
  EXPECT_FLOAT_EQ(tw.find("SoundSlider/Bar")->localScale().x, 0);

  tw.run().press(tw.run().toScreen({-2, 0, 0}));
  tw.frames(1);
  // x = 1 lies 3 units along the 4-unit bar, which gives 75.
  tw.run().drag(tw.run().toScreen({1, 0, 0}));
  tw.frames(1);
  EXPECT_TRUE(slider->isDragged);
  EXPECT_NEAR(listener->received, 75, 0.1f);
  EXPECT_EQ(slider->GetPercentValue(), 75);
  EXPECT_NEAR(tw.find("SoundSlider/Bar")->localScale().x, 0.75f, 1e-3);
  // x = 5 is beyond the right end and would give 175, so the value is held at 100.
  tw.run().drag(tw.run().toScreen({5, 0, 0}));
  tw.frames(1);
  EXPECT_FLOAT_EQ(listener->received, 100);
  tw.run().release(tw.run().toScreen({5, 0, 0}));
  tw.frames(1);
  EXPECT_FALSE(slider->isDragged);
}

// With a maximum of 200 each value is halved: 1 gives 0.5 and rounds to 0, 3 gives 1.5 and rounds
// to 2, 5 gives 2.5 and rounds to 2, 199 gives 99.5 and rounds to 100. Rounding halves up would
// turn the first into 1 and the third into 3.
TEST(SliderBar, PercentRoundsHalvesToEven) {
  SliderBar slider;
  slider.maxValue = 200;
  for (auto [value, percent] : {std::pair{1.0f, 0}, {3.0f, 2}, {5.0f, 2}, {199.0f, 100}}) {
    slider.value = value;
    EXPECT_EQ(slider.GetPercentValue(), percent) << value;
  }
}

}  // namespace

namespace {

// Both runs build the same slider and make the same gesture; the object's name is the only
// difference, so it decides whether the click is heard.
TEST(SliderBar, OnlyTheMusicBarIsQuietWhenReleased) {
  for (auto [name, clicks] : {std::pair{"SoundSlider", true}, {"MusicSlider", false}}) {
    TestWorld tw;
    sounds::createSoundManagers(tw.world());
    // The name is copied in explicitly because a lambda could not capture a structured binding
    // before C++20.
    tw.build([&, name = name](engine::World& w) {
      ui_builders::makeMainCamera(w, 5);
      auto* o = w.createObject(name);
      auto* area = o->addComponent<engine::BoxCollider2D>();
      area->size = {4, 0.5f};
      area->offset = {2, 0};
      auto* thumb = w.createObject("Thumb", o);
      thumb->setLocalPosition({0, 0, -0.5f});
      thumb->addComponent<engine::BoxCollider2D>()->size = {0.5f, 0.5f};
      o->addComponent<SliderBar>();
    });
    tw.frames(2);
    tw.run().press(tw.run().toScreen({0, 0, 0}));
    tw.frames(1);
    tw.run().drag(tw.run().toScreen({1, 0, 0}));
    tw.frames(1);
    tw.run().release(tw.run().toScreen({1, 0, 0}));
    tw.frames(1);
    auto* fx = SoundFxManager::GetInstance();
    ASSERT_NE(fx, nullptr);
    // Read one frame after the release, while the click would still be sounding.
    EXPECT_EQ(fx->IsPlaying(fx->buttonClickSound), clicks) << name;
  }
}

}  // namespace
