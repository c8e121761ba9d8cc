/*
 * Casts rays against box colliders by moving the ray into each object's local space, where even a
 * rotated box is axis-aligned. raycastAll filters and tests the colliders, then sorts the hits;
 * raycast takes the first of that list. Bounds go the other way, carrying box corners out to world
 * space.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {

// Slab test against an axis-aligned box in local space; returns the local ray parameter.
std::optional<float> intersectLocalBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi) {
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    // No division is possible for a ray parallel to this slab: it misses if it starts outside,
    // otherwise the axis sets no limit.
    if (std::fabs(dc[i]) < 1e-12f) {
      if (oc[i] < l[i] || oc[i] > h[i]) return std::nullopt;
      continue;
    }
    float t1 = (l[i] - oc[i]) / dc[i], t2 = (h[i] - oc[i]) / dc[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside from the latest entry to the earliest exit: x over 2..5 and y over 3..8
    // leave 3..5. Equal values pass, so a box of zero thickness can be hit.
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (tmax < 0) return std::nullopt;
  // A negative entry here means the ray starts inside, a hit at 0.
  return tmin >= 0 ? tmin : 0.0f;
}

// Transforms the ray into the object's space, intersects, and converts the
// hit back to a world distance (scale changes the parameter's length).
std::optional<float> intersectInObjectSpace(const SceneObject& o, const Ray& ray, Vec3 lo, Vec3 hi) {
  Mat4 inv = o.worldMatrix().inverse();
  Vec3 lo2 = inv.transformPoint(ray.origin);
  Vec3 ld = inv.transformVector(ray.direction);
  auto t = intersectLocalBox(lo2, ld, lo, hi);
  if (!t) return std::nullopt;
  Vec3 worldHit = o.worldMatrix().transformPoint(lo2 + ld * *t);
  // Equals the distance only while ray.direction has unit length.
  return dot(worldHit - ray.origin, ray.direction);
}

Bounds worldBoundsOfLocalBox(const SceneObject& o, Vec3 lo, Vec3 hi) {
  const Mat4& m = o.worldMatrix();
  Bounds b{m.transformPoint(lo), {}};
  // The bits of i pick the corner: 5 is (hi.x, lo.y, hi.z). Rotation can make any of the eight
  // outermost.
  for (int i = 0; i < 8; ++i)
    b.encapsulate(m.transformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
  return b;
}

}  // namespace

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
  Vec3 half = size * 0.5f;
  return intersectInObjectSpace(object(), ray, center - half, center + half);
}

Bounds BoxCollider::bounds() const {
  Vec3 half = size * 0.5f;
  return worldBoundsOfLocalBox(object(), center - half, center + half);
}

std::optional<float> BoxCollider2D::intersect(const Ray& ray) const {
  Vec3 lo{offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, 0};
  Vec3 hi{offset.x + size.x * 0.5f, offset.y + size.y * 0.5f, 0};
  return intersectInObjectSpace(object(), ray, lo, hi);
}

Bounds BoxCollider2D::bounds() const {
  return worldBoundsOfLocalBox(object(), {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, 0},
                               {offset.x + size.x * 0.5f, offset.y + size.y * 0.5f, 0});
}

bool BoxCollider2D::overlapPoint(Vec2 p) const {
  // Starts one unit short of the object's z because intersect drops crossings behind the origin.
  Ray ray{{p.x, p.y, object().position().z - 1}, {0, 0, 1}};
  return intersect(ray).has_value();
}

namespace physics {

std::vector<RaycastHit> raycastAll(const World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  for (Collider* c : world.findAll<Collider>()) {
    if (!c->enabled()) continue;
    int layer = c->object().layer();
    // The range check guards the shift, which is undefined for counts below 0 or above 31.
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    auto t = c->intersect(ray);
    if (!t || *t > maxDistance) continue;
    hits.push_back({c, ray.at(*t), *t});
  }
  // Stable, so equal distances keep findAll's order, which decides raycast's winner.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::optional<RaycastHit> raycast(const World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
  auto hits = raycastAll(world, ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace physics
}  // namespace engine
