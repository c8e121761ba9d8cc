// Sprite drawing and masks.
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/scene_object.h"

namespace engine {

// Turns a region of a texture into a quad in local space, with its texture coordinates, and draws
// it or uses its box as a clipping rectangle. Drawing, bounds and masks take their box from the
// same pivot-based minimum corner and size, so they agree on where a sprite lies. Masks enter a
// shared registry on construction and leave it on destruction, and are projected per camera on
// request.
Sprite Sprite::whole(TextureRef texture, float ppu) {
  Sprite s;
  if (texture) s.rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s.texture = std::move(texture);
  s.pixelsPerUnit = ppu > 0 ? ppu : 100;
  return s;
}

Bounds Sprite::bounds() const {
  Vec2 lo = localMin(), sz = size();
  return {{lo.x + sz.x * 0.5f, lo.y + sz.y * 0.5f, 0}, {sz.x * 0.5f, sz.y * 0.5f, 0}};
}

// Coordinates run bottom-left, bottom-right, top-right, top-left, matching the corners built in
// draw. The rect counts from the picture's top, so the bottom edge has the larger v: rect {0, 32,
// 32, 32} in a 64x64 texture starts at (0, 1).
std::array<Vec2, 4> Sprite::uvs(bool flipX, bool flipY) const {
  float tw = texture ? static_cast<float>(std::max(1, texture->width())) : 1;
  float th = texture ? static_cast<float>(std::max(1, texture->height())) : 1;
  float u0 = rect.x / tw, u1 = rect.xMax() / tw;
  float vTop = rect.y / th, vBottom = rect.yMax() / th;
  // Flipping swaps coordinates only, so the quad stays in place even with an off-centre pivot.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  return {Vec2{u0, vBottom}, Vec2{u1, vBottom}, Vec2{u1, vTop}, Vec2{u0, vTop}};
}

void SpriteRenderer::draw(RenderContext& ctx) {
  if (!sprite) return;
  Vec2 lo = sprite.localMin(), sz = sprite.size();
  std::array<Vec3, 4> corners = {Vec3{lo.x, lo.y, 0}, Vec3{lo.x + sz.x, lo.y, 0}, Vec3{lo.x + sz.x, lo.y + sz.y, 0},
                                 Vec3{lo.x, lo.y + sz.y, 0}};
  ctx.addQuad(object().worldMatrix(), corners, sprite.uvs(flipX, flipY), style(sprite.texture.get(), color));
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Renderer::bounds();
  Vec2 lo = sprite.localMin(), sz = sprite.size();
  return boundsOfLocalRect(lo, lo + sz);
}

static std::vector<SpriteMask*>& maskRegistry() {
  // Never destroyed: masks may outlive static destruction at exit.
  static auto* masks = new std::vector<SpriteMask*>;
  return *masks;
}

SpriteMask::SpriteMask() { maskRegistry().push_back(this); }
SpriteMask::~SpriteMask() { std::erase(maskRegistry(), this); }
// This is the live list: creating or destroying a mask while iterating over it invalidates the
// iteration.
const std::vector<SpriteMask*>& SpriteMask::all() { return maskRegistry(); }

bool SpriteMask::screenArea(const RenderContext& ctx, MaskArea& out) const {
  Vec2 lo, sz;
  if (sprite) {
    lo = sprite.localMin();
    sz = sprite.size();
  } else {
    sz = size;
    lo = size * -0.5f;
  }
  const Mat4 mvp = ctx.viewProjection() * object().worldMatrix();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 c : {lo, Vec2{lo.x + sz.x, lo.y}, lo + sz, Vec2{lo.x, lo.y + sz.y}}) {
    Vec2 s;
    float d;
    // One corner that cannot be projected rejects the whole mask, leaving `out` untouched.
    if (!projectToScreen(mvp, ctx.pixelRect(), {c.x, c.y, 0}, s, d)) return false;
    x0 = std::min(x0, s.x);
    x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y);
    y1 = std::max(y1, s.y);
  }
  out.screen = {x0, y0, x1 - x0, y1 - y0};
  out.customRange = isCustomRangeActive;
  out.backLayer = sortingLayerRank(backSortingLayer);
  out.backOrder = backSortingOrder;
  out.frontLayer = sortingLayerRank(frontSortingLayer);
  out.frontOrder = frontSortingOrder;
  return true;
}

}  // namespace engine
