// Helpers for the render tests: quads from rectangles and pixel reads in
// engine coordinates (origin bottom-left).
#pragma once

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"

namespace render_test {

inline engine::DrawQuad rectQuad(float x, float y, float w, float h, engine::Color c) {
  engine::DrawQuad q;
  q.corners = {engine::Vec2{x, y}, engine::Vec2{x + w, y}, engine::Vec2{x + w, y + h}, engine::Vec2{x, y + h}};
  q.color = c;
  return q;
}

inline engine::Color pixel(const engine::Image& img, int x, int y) { return img.colorAt(x, img.height - 1 - y); }

inline void expectColor(engine::Color got, engine::Color want, float tol = 1.5f / 255) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

}  // namespace render_test
