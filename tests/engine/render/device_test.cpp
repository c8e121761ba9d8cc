// Pixel checks of the draw list on the headless software renderer.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

DrawQuad rectQuad(float x, float y, float w, float h, Color c) {
  DrawQuad q;
  q.corners = {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}};
  q.color = c;
  return q;
}

// Pixel at engine coordinates (origin bottom-left).
Color pixel(const Image& img, int x, int y) { return img.colorAt(x, img.height - 1 - y); }

void expectColor(Color got, Color want, float tol = 1.5f / 255) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

}  // namespace

TEST(SoftwareDevice, DrawsQuadWhereItLies) {
  auto dev = SdlRenderDevice::headless(32, 24);
  ASSERT_TRUE(dev);
  dev->clear(Color::black());
  DrawList list;
  list.add(rectQuad(4, 2, 8, 6, {1, 0, 0, 1}));
  dev->draw(list, {0, 0, 32, 24});
  Image img = dev->readPixels();
  ASSERT_EQ(img.width, 32);
  expectColor(pixel(img, 5, 3), {1, 0, 0, 1});
  expectColor(pixel(img, 11, 7), {1, 0, 0, 1});
  expectColor(pixel(img, 12, 3), Color::black());
  expectColor(pixel(img, 5, 8), Color::black());
  expectColor(pixel(img, 3, 3), Color::black());
  expectColor(pixel(img, 5, 1), Color::black());
}
