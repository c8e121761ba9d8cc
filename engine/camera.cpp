/*
 * Picks the main camera and converts points between world, viewport and screen. Going out, a point
 * passes through the view matrix, the projection and the divide by w, then is scaled into the
 * pixel rectangle; the way back undoes these steps with the same size and angle formulas, so the
 * two directions must change together. Nothing is cached: matrices and rectangle are worked out
 * anew on each call.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

// Disabled cameras are skipped even when tagged. Null when no camera is enabled.
Camera* Camera::main() {
  World& w = engine::world();
  Camera* first = nullptr;
  for (Camera* c : w.cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Rect Camera::pixelRect() const {
  // The viewport is kept as given, but only its part on the screen is drawn
  // and picked, and the view's aspect follows that part.
  const Screen& s = object().world().screen();
  // Clamps the edges, not the size: x -0.5 with width 1 becomes 0..0.5, which is 400 pixels of an
  // 800 pixel screen.
  float x0 = std::clamp(viewport.x, 0.0f, 1.0f), x1 = std::clamp(viewport.xMax(), 0.0f, 1.0f);
  float y0 = std::clamp(viewport.y, 0.0f, 1.0f), y1 = std::clamp(viewport.yMax(), 0.0f, 1.0f);
  return {x0 * s.width(), y0 * s.height(), (x1 - x0) * s.width(), (y1 - y0) * s.height()};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Cameras ignore scale: the view is the inverse of position and rotation.
  const SceneObject& o = object();
  Mat4 rotation = Mat4::identity();
  std::vector<const SceneObject*> chain;
  for (const SceneObject* p = &o; p; p = p->parent()) chain.push_back(p);
  // Multiplies from the root down to this object, since each local rotation is relative to its
  // parent.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    rotation = rotation * Mat4::rotationEuler((*it)->localEulerAngles());
  Mat4 camToWorld = Mat4::translation(o.position()) * rotation;
  return camToWorld.inverse();
}

Mat4 Camera::projectionMatrix() const {
  Mat4 p;
  float a = aspect();
  float n = nearClip, f = farClip;
  if (orthographic) {
    float h = orthographicSize > 0 ? orthographicSize : 1e-6f;
    p.m[0][0] = 1.0f / (h * a);
    p.m[1][1] = 1.0f / h;
    // Depth becomes (z - n) / (f - n): 0 at the near plane, 1 at the far one.
    p.m[2][2] = 1.0f / (f - n);
    p.m[3][2] = -n / (f - n);
  } else {
    float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    p.m[0][0] = 1.0f / (t * a);
    p.m[1][1] = 1.0f / t;
    p.m[2][2] = f / (f - n);
    // Copies view z into w, so the later divide shrinks distant things.
    p.m[2][3] = 1;
    p.m[3][2] = -n * f / (f - n);
    p.m[3][3] = 0;
  }
  return p;
}

Vec3 Camera::worldToViewportPoint(Vec3 w) const {
  Vec3 viewPos = viewMatrix().transformPoint(w);
  Vec4 clip = projectionMatrix() * Vec4{viewPos.x, viewPos.y, viewPos.z, 1};
  float inv = clip.w != 0 ? 1.0f / clip.w : 1.0f;
  // z stays the view distance, which viewportToWorldPoint expects back.
  return {(clip.x * inv + 1) * 0.5f, (clip.y * inv + 1) * 0.5f, viewPos.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
  Vec3 v = worldToViewportPoint(w);
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
  // Point at distance vp.z in front of the camera.
  float ndcX = vp.x * 2 - 1, ndcY = vp.y * 2 - 1;
  Vec3 viewPos;
  if (orthographic) {
    float h = orthographicSize;
    viewPos = {ndcX * h * aspect(), ndcY * h, vp.z};
  } else {
    float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    // The view widens with distance, so x and y scale with vp.z, unlike the orthographic case.
    viewPos = {ndcX * t * aspect() * vp.z, ndcY * t * vp.z, vp.z};
  }
  return viewMatrix().inverse().transformPoint(viewPos);
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
  Rect r = pixelRect();
  float vx = r.width > 0 ? (s.x - r.x) / r.width : 0;
  float vy = r.height > 0 ? (s.y - r.y) / r.height : 0;
  return viewportToWorldPoint({vx, vy, s.z});
}

// Joining a near and a far point serves both projections: parallel rays when orthographic,
// spreading ones in perspective. The ray starts on the near plane.
Ray Camera::screenPointToRay(Vec2 s) const {
  Vec3 nearPoint = screenToWorldPoint({s.x, s.y, nearClip});
  Vec3 farPoint = screenToWorldPoint({s.x, s.y, farClip});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

}  // namespace engine
