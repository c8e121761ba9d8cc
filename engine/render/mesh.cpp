// Mesh drawing: planes split into whole texture repeats (the devices clamp
// texture coordinates, so tiling is done with geometry), boxes as six faces
// with back faces culled.
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/scene_object.h"

namespace engine {

// Bounds the quads a heavily tiled plane may cost.
constexpr int kMaxRepeatsPerAxis = 64;
// Pieces per side of each repeat under a perspective camera.
constexpr int kPerspectivePieces = 4;

Material& MeshRenderer::material() {
  if (!material_) {
    material_ = std::make_shared<Material>();
    ownsInstance_ = true;
  } else if (!ownsInstance_) {
    material_ = std::make_shared<Material>(*material_);
    ownsInstance_ = true;
  }
  return *material_;
}

namespace {

// Emits a rectangle spanned by origin + s*u + t*v (s, t in 0..1) with the
// texture repeated `tiling` times, as whole or partial repeats.
void addTiledRect(RenderContext& ctx, const Mat4& model, Vec3 origin, Vec3 u, Vec3 v, Vec2 tiling, Vec2 offset,
                  const RenderContext::QuadStyle& st, int pieces) {
  float tx = std::max(1e-4f, std::fabs(tiling.x)), ty = std::max(1e-4f, std::fabs(tiling.y));
  // Texture coordinate at s, t: s * tx + offset.x (and the same for t).
  float s0 = offset.x, s1 = offset.x + tx, t0 = offset.y, t1 = offset.y + ty;
  int nx = std::min(kMaxRepeatsPerAxis, static_cast<int>(std::ceil(s1 - 1e-4f) - std::floor(s0)));
  int ny = std::min(kMaxRepeatsPerAxis, static_cast<int>(std::ceil(t1 - 1e-4f) - std::floor(t0)));
  float baseS = std::floor(s0), baseT = std::floor(t0);
  for (int j = 0; j < std::max(1, ny); ++j) {
    float ta = std::max(t0, baseT + j), tb = std::min(t1, baseT + j + 1);
    if (tb <= ta) continue;
    for (int i = 0; i < std::max(1, nx); ++i) {
      float sa = std::max(s0, baseS + i), sb = std::min(s1, baseS + i + 1);
      if (sb <= sa) continue;
      // Positions as fractions of the rectangle; texture coordinates within one repeat.
      float fa = (sa - s0) / tx, fb = (sb - s0) / tx, ga = (ta - t0) / ty, gb = (tb - t0) / ty;
      float ua = sa - (baseS + i), ub = sb - (baseS + i);
      // v runs downwards in the picture while t runs up the rectangle.
      float va = 1 - (ta - (baseT + j)), vb = 1 - (tb - (baseT + j));
      // Under perspective the devices map textures affinely per triangle;
      // smaller pieces keep the picture from bending along the diagonal.
      for (int pj = 0; pj < pieces; ++pj)
        for (int pi = 0; pi < pieces; ++pi) {
          float q0 = static_cast<float>(pi) / pieces, q1 = static_cast<float>(pi + 1) / pieces;
          float r0 = static_cast<float>(pj) / pieces, r1 = static_cast<float>(pj + 1) / pieces;
          float x0 = lerp(fa, fb, q0), x1 = lerp(fa, fb, q1), y0 = lerp(ga, gb, r0), y1 = lerp(ga, gb, r1);
          float tu0 = lerp(ua, ub, q0), tu1 = lerp(ua, ub, q1), tv0 = lerp(va, vb, r0), tv1 = lerp(va, vb, r1);
          std::array<Vec3, 4> c = {origin + u * x0 + v * y0, origin + u * x1 + v * y0, origin + u * x1 + v * y1,
                                   origin + u * x0 + v * y1};
          ctx.addQuad(model, c, {Vec2{tu0, tv0}, Vec2{tu1, tv0}, Vec2{tu1, tv1}, Vec2{tu0, tv1}}, st);
        }
    }
  }
}

}  // namespace

void MeshRenderer::draw(RenderContext& ctx) {
  const Material* m = material_.get();
  static const Material plain;
  if (!m) m = &plain;
  RenderContext::QuadStyle st = style(m->mainTexture.get(), m->color);
  st.blend = m->blend;
  const Mat4& model = object().worldMatrix();
  Vec3 h = size * 0.5f;
  const int pieces = ctx.camera().orthographic ? 1 : kPerspectivePieces;
  if (shape == MeshShape::Plane) {
    addTiledRect(ctx, model, {-h.x, -h.y, 0}, {size.x, 0, 0}, {0, size.y, 0}, m->tiling, m->offset, st, pieces);
    return;
  }
  // Box: each face seen from outside as origin + s*u + t*v, counter-clockwise
  // on screen when it faces the camera.
  struct Face {
    Vec3 origin, u, v;
    bool side;
  };
  const Face faces[6] = {
      {{-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0}, false},  // front (towards -z, the camera side)
      {{h.x, -h.y, h.z}, {-size.x, 0, 0}, {0, size.y, 0}, true},    // back
      {{-h.x, -h.y, h.z}, {0, 0, -size.z}, {0, size.y, 0}, true},   // left
      {{h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, true},    // right
      {{-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, true},    // top
      {{-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, true},   // bottom
  };
  st.cullBackFaces = true;
  for (const Face& f : faces) {
    RenderContext::QuadStyle fs = st;
    if (f.side) fs.color = {st.color.r * sideShade, st.color.g * sideShade, st.color.b * sideShade, st.color.a};
    addTiledRect(ctx, model, f.origin, f.u, f.v, f.side ? Vec2{1, 1} : m->tiling, f.side ? Vec2{} : m->offset, fs,
                 pieces);
  }
}

Bounds MeshRenderer::bounds() const {
  const Mat4& m = object().worldMatrix();
  Vec3 h = size * 0.5f;
  if (shape == MeshShape::Plane) h.z = 0;
  Bounds b{m.transformPoint(-h), {}};
  for (int i = 1; i < 8; ++i)
    b.encapsulate(m.transformPoint({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z}));
  return b;
}

}  // namespace engine
