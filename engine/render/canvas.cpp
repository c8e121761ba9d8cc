// Canvas widget drawing and the slider's pointer handling.
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/world.h"

namespace engine {

void CanvasImage::draw(RenderContext& ctx) {
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0) return;
  Vec2 lo = size * -0.5f, hi = size * 0.5f;
  std::array<Vec2, 4> uv = sprite ? sprite.uvs() : std::array<Vec2, 4>{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
  // uv corners: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left.
  auto mix = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
  if (fillMethod == FillMethod::Horizontal) {
    if (!fillFromEnd) {
      hi.x = lo.x + size.x * f;
      uv[1] = mix(uv[0], uv[1], f);
      uv[2] = mix(uv[3], uv[2], f);
    } else {
      lo.x = hi.x - size.x * f;
      uv[0] = mix(uv[1], uv[0], f);
      uv[3] = mix(uv[2], uv[3], f);
    }
  } else {
    if (!fillFromEnd) {
      hi.y = lo.y + size.y * f;
      uv[3] = mix(uv[0], uv[3], f);
      uv[2] = mix(uv[1], uv[2], f);
    } else {
      lo.y = hi.y - size.y * f;
      uv[0] = mix(uv[3], uv[0], f);
      uv[1] = mix(uv[2], uv[1], f);
    }
  }
  std::array<Vec3, 4> c = {Vec3{lo.x, lo.y, 0}, Vec3{hi.x, lo.y, 0}, Vec3{hi.x, hi.y, 0}, Vec3{lo.x, hi.y, 0}};
  ctx.addQuad(object().worldMatrix(), c, uv, style(sprite ? sprite.texture.get() : nullptr, color));
}

Bounds CanvasImage::bounds() const { return boundsOfLocalRect(size * -0.5f, size * 0.5f); }

float CanvasSlider::clampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void CanvasSlider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void CanvasSlider::setValue(float v) {
  float nv = clampValue(v);
  if (nv == value_) return;
  value_ = nv;
  auto listeners = onValueChanged;  // a listener may change the list
  for (auto& fn : listeners)
    if (fn) fn(value_);
}

float CanvasSlider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void CanvasSlider::update() {
  if (!interactable) {
    dragging_ = false;
    return;
  }
  Input& in = input();
  // Nothing to follow unless a press starts or a drag goes on.
  if (!dragging_ && !in.getMouseButtonDown(0)) return;
  // The camera that draws this slider's layer, front-most first.
  const Camera* cam = nullptr;
  for (Camera* c : world().cameras())
    if (c->isActiveAndEnabled() && (c->cullingMask & layerBit(object().layer())) && (!cam || c->depth >= cam->depth))
      cam = c;
  if (!cam) return;
  Vec3 m = in.mousePosition();
  Ray ray = cam->screenPointToRay({m.x, m.y});
  // Where the ray meets the slider's plane, in its local space.
  const Mat4& w = object().worldMatrix();
  Vec3 normal = w.transformVector({0, 0, 1}).normalized(), origin = w.translationPart();
  float denom = dot(normal, ray.direction);
  if (std::fabs(denom) < 1e-6f) return;
  float t = dot(origin - ray.origin, normal) / denom;
  Vec3 local = w.inverse().transformPoint(ray.at(t));
  bool over = std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= std::max(size.y, size.x * 0.1f);
  if (in.getMouseButtonDown(0) && over) dragging_ = true;
  if (!in.getMouseButton(0) && !in.getMouseButtonUp(0)) dragging_ = false;
  if (dragging_ && size.x > 0) setNormalizedValue(std::clamp(local.x / size.x + 0.5f, 0.0f, 1.0f));
  if (in.getMouseButtonUp(0)) dragging_ = false;
}

void CanvasSlider::draw(RenderContext& ctx) {
  const Mat4& model = object().worldMatrix();
  static const std::array<Vec2, 4> uv = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
  auto rect = [&](Vec2 lo, Vec2 hi, Color c, int orderOffset) {
    RenderContext::QuadStyle st;
    st.color = c;
    st.sortingLayer = sortingLayer;
    st.order = sortingOrder + orderOffset;
    ctx.addQuad(model, {Vec3{lo.x, lo.y, 0}, Vec3{hi.x, lo.y, 0}, Vec3{hi.x, hi.y, 0}, Vec3{lo.x, hi.y, 0}}, uv, st);
  };
  Vec2 lo = size * -0.5f, hi = size * 0.5f;
  float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
  float x = lo.x + size.x * t;
  rect(lo, hi, trackColor, 0);
  if (t > 0) rect(lo, {x, hi.y}, fillColor, 1);
  float hw = std::max(size.y, 0.01f) * 0.6f;
  rect({x - hw * 0.5f, lo.y - hw * 0.3f}, {x + hw * 0.5f, hi.y + hw * 0.3f}, handleColor, 2);
}

}  // namespace engine
