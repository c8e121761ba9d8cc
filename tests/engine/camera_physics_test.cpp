// Cameras' screen/world conversions and ray casts through transformed
// hierarchies, plus pointer events reaching the collider under the pointer.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "support/test_world.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// The orthographic size is half the view's height, so size 5 shows 10 units. On the 1400 x 1000
// test screen that makes 100 pixels per unit and 14 units of width. The camera stands at z = -10
// and looks along +z.
engine::Camera* makeCamera(engine::World& w, float size = 5) {
  auto* o = w.createObject("Main Camera");
  o->setTag("MainCamera");
  o->setLocalPosition({0, 0, -10});
  auto* cam = o->addComponent<engine::Camera>();
  cam->orthographicSize = size;
  return cam;
}

// Counts the pointer callbacks its object receives. The counters are never reset, so later checks
// in a test include earlier clicks.
struct Clicks : engine::Behaviour {
  int downs = 0, ups = 0, drags = 0, exits = 0;
  void onPointerDown() override { ++downs; }
  void onPointerUp() override { ++ups; }
  void onPointerDrag() override { ++drags; }
  void onPointerExit() override { ++exits; }
};

}  // namespace

TEST(Camera, OrthographicAndPerspectiveRoundTripsAndViewports) {
  TestWorld tw;  // 1400 x 1000
  auto* cam = makeCamera(tw.world());
  Vec3 centre = cam->worldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 700, 1e-3);
  EXPECT_NEAR(centre.y, 500, 1e-3);
  // Screen z is the depth in front of the camera: from -10 to 0.
  EXPECT_NEAR(centre.z, 10, 1e-4);
  // Half the width is 5 * 1.4 = 7, so this point is the top right corner; screen y grows upwards.
  Vec3 corner = cam->worldToScreenPoint({7, 5, 0});
  EXPECT_NEAR(corner.x, 1400, 1e-2);
  EXPECT_NEAR(corner.y, 1000, 1e-2);
  // (350 - 700) / 100 = -3.5 and (250 - 500) / 100 = -2.5; a depth of 10 leads back to z = 0.
  Vec3 back = cam->screenToWorldPoint({350, 250, 10});
  EXPECT_NEAR(back.x, -3.5f, 1e-4);
  EXPECT_NEAR(back.y, -2.5f, 1e-4);
  EXPECT_NEAR(back.z, 0, 1e-4);

  // A viewport outside the unit square is kept as given and drawn clipped to the screen.
  cam->viewport = {0.5f, -0.1f, 0.5f, 1.2f};
  EXPECT_FLOAT_EQ(cam->viewport.y, -0.1f);
  // The height runs from -0.1 to 1.1 and is cut to 0..1, giving all 1000 pixels. The aspect below
  // follows the clipped rectangle: 700 / 1000.
  EXPECT_EQ(cam->pixelRect(), (engine::Rect{700, 0, 700, 1000}));
  EXPECT_NEAR(cam->aspect(), 0.7f, 1e-5);
  cam->viewport = {0, 0.1f, 1024, 0.8f};  // a size in pixels by mistake: the whole width
  EXPECT_EQ(cam->pixelRect(), (engine::Rect{0, 100, 1400, 800}));

  // The whole screen again, so that the perspective checks do not inherit the odd viewport.
  cam->viewport = {0, 0, 1, 1};
  cam->orthographic = false;
  cam->fieldOfView = 90;
  Vec3 p{2, -1, 5};
  Vec3 s = cam->worldToScreenPoint(p);
  Vec3 q = cam->screenToWorldPoint(s);
  EXPECT_NEAR(q.x, p.x, 1e-3);
  EXPECT_NEAR(q.y, p.y, 1e-3);
  EXPECT_NEAR(q.z, p.z, 1e-3);
  engine::Ray ray = cam->screenPointToRay({s.x, s.y});
  // Walking the ray by the straight distance to p lands on p only if the direction has unit length
  // and the line passes through it.
  Vec3 along = ray.at(engine::distance(ray.origin, p));
  EXPECT_NEAR(along.x, p.x, 1e-2);
  EXPECT_NEAR(along.y, p.y, 1e-2);
}

TEST(Physics, RayCastsThroughRotatedAndScaledParents) {
  TestWorld tw;
  engine::BoxCollider* box = nullptr;
  engine::BoxCollider2D* flat = nullptr;
  tw.build([&](engine::World& w) {
    makeCamera(w);
    auto* parent = w.createObject("Parent");
    // The child's local (1, 0, 0) is scaled to 2 along x, then turned a quarter circle about z
    // onto +y.
    parent->setLocalEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 2, 2});
    auto* child = w.createObject("Child", parent);
    child->setLocalPosition({1, 0, 0});  // world (0, 2, 0), two units wide
    box = child->addComponent<engine::BoxCollider>();
    auto* near = w.createObject("Near");
    near->setLocalPosition({0, 2, -3});
    // A layer of its own lets the mask below leave this collider out.
    near->setLayer(5);
    flat = near->addComponent<engine::BoxCollider2D>();
    flat->size = {2, 2};
  });
  // Rays start at z = -100 and run along +z, so a hit's distance is its z plus 100: 97 for the
  // flat collider at -3.
  auto down = [](float x, float y) { return engine::Ray{{x, y, -100}, {0, 0, 1}}; };

  auto hits = engine::physics::raycastAll(tw.world(), down(0.9f, 2.9f));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, flat);  // nearest first
  EXPECT_NEAR(hits[0].distance, 97, 1e-3);
  EXPECT_EQ(hits[1].collider, box);
  EXPECT_NEAR(hits[1].distance, 99, 1e-3);  // the scaled box's front face at z = -1

  // Both colliders reach from y = 1 to y = 3, so 3.1 passes just above them.
  EXPECT_FALSE(engine::physics::raycast(tw.world(), down(0, 3.1f)));
  // Layer masks and maximum distance.
  auto masked = engine::physics::raycast(tw.world(), down(0.9f, 2.9f), engine::physics::kInfinity, ~(1u << 5));
  // With bit 5 cleared the nearer collider is skipped, not treated as blocking, and the box behind
  // it is found.
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->collider, box);
  // The nearest hit is 97 away, beyond the limit of 90.
  EXPECT_FALSE(engine::physics::raycast(tw.world(), down(0.9f, 2.9f), 90));
  // Two ways of leaving the ray casts: the component switched off, or its whole object inactive.
  box->setEnabled(false);
  flat->object().setActive(false);
  EXPECT_FALSE(engine::physics::raycast(tw.world(), down(0.9f, 2.9f)));
}

TEST(Physics, PointerEventsGoToTheColliderUnderThePointer) {
  TestWorld tw;
  Clicks* clicks = nullptr;
  tw.build([&](engine::World& w) {
    makeCamera(w);
    auto* button = w.createObject("Button");
    button->setLocalPosition({2, 1, 0});
    button->addComponent<engine::BoxCollider2D>();
    clicks = button->addComponent<Clicks>();
  });
  tw.run().tapWorld({0, 0, 0});  // nothing there
  tw.frames(3);
  EXPECT_EQ(clicks->downs, 0);

  Vec2 at = tw.run().toScreen({2.2f, 1.1f, 0});
  tw.run().press(at);
  // Three frames held: the first gives the down, the other two a drag each, although the pointer
  // does not move.
  tw.frames(3);
  tw.run().release(at);
  tw.frames(1);
  EXPECT_EQ(clicks->downs, 1);
  EXPECT_EQ(clicks->drags, 2);
  EXPECT_EQ(clicks->ups, 1);

  // Released elsewhere: the pressed object still hears the release, and the exit.
  tw.run().press(at);
  tw.frames(1);
  // The pointer is moved off the button while still pressed, and a frame runs before the release
  // so that the move is seen by itself.
  tw.run().drag(tw.run().toScreen({-3, -3, 0}));
  tw.frames(1);
  tw.run().release(tw.run().toScreen({-3, -3, 0}));
  tw.frames(1);
  EXPECT_EQ(clicks->ups, 2);
  EXPECT_GE(clicks->exits, 1);
}
