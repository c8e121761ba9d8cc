// Particle effect simulation hook-up and drawing.
#include "engine/render/particle_effect.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/world.h"

namespace engine {

// Ties a particle emitter to a scene object: creation may start it, each update advances it with
// the object's world matrix, and drawing turns each particle with a positive size into a quad
// facing the camera. Effects without a texture share one dot, built on first use.
TextureRef ParticleEffect::defaultDot() {
  static TextureRef dot = [] {
    constexpr int n = 32;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        // Falls from 1 at the centre to 0 at the rim; squaring it below softens the edge.
        float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        std::uint8_t* p = img.at(x, y);
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(a * a * 255));
      }
    return textureFromImage(std::move(img), "<particle>");
  }();
  return dot;
}

void ParticleEffect::onCreate() {
  if (emitter.settings().playOnAwake && !touched_) emitter.play();
}

void ParticleEffect::update() {
  float dt = useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  emitter.update(dt, object().worldMatrix());
}

void ParticleEffect::draw(RenderContext& ctx) {
  if (emitter.particleCount() == 0) return;
  const bool local = emitter.settings().space == SimulationSpace::Local;
  const Mat4& model = object().worldMatrix();
  // Billboards: corners along the camera's right and up directions.
  const Mat4& cam = ctx.camera().object().worldMatrix();
  Vec3 right = cam.transformVector({1, 0, 0}).normalized();
  Vec3 up = cam.transformVector({0, 1, 0}).normalized();
  RenderContext::QuadStyle st;
  st.texture = texture ? texture.get() : defaultDot().get();
  st.sortingLayer = sortingLayer;
  st.order = sortingOrder;
  st.blend = blend;
  // The corners are computed in world space, so no further transform may be applied.
  static const Mat4 identity;
  static const std::array<Vec2, 4> uvs = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
  // World-space particles ignore the object's scale; local ones grow with its x scale alone.
  Vec3 scale = local ? object().lossyScale() : Vec3::one();
  for (const Particle& p : emitter.particles()) {
    Vec3 c = local ? model.transformPoint(p.position) : p.position;
    float h = emitter.sizeOf(p) * 0.5f * std::fabs(scale.x);
    if (h <= 0) continue;
    Vec3 r = right, u = up;
    if (p.rotation != 0) {
      // Turns both axes together: at 90 degrees, r becomes up and u becomes -right, a
      // counter-clockwise turn.
      float cs = std::cos(p.rotation * kDegToRad), sn = std::sin(p.rotation * kDegToRad);
      r = right * cs + up * sn;
      u = up * cs - right * sn;
    }
    st.color = emitter.colorOf(p);
    ctx.addQuad(identity, {c - r * h - u * h, c + r * h - u * h, c + r * h + u * h, c - r * h + u * h}, uvs, st);
  }
}

}  // namespace engine
