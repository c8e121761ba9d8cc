// Box colliders and ray casts. A 3-D box collider is a box in its object's
// space; a 2-D box collider is a rectangle in the object's x-y plane (zero
// thickness). Both take part in the same ray casts, which is all the game's
// picking needs.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class World;

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Distance along the ray to the first crossing, if the ray meets the collider.
  virtual std::optional<float> intersect(const Ray& ray) const = 0;
  // World-space axis-aligned bounds.
  virtual Bounds bounds() const = 0;
};

class BoxCollider : public Collider {
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};
  std::optional<float> intersect(const Ray& ray) const override;
  Bounds bounds() const override;
};

class BoxCollider2D : public Collider {
 public:
  Vec2 offset;
  Vec2 size{1, 1};
  std::optional<float> intersect(const Ray& ray) const override;
  Bounds bounds() const override;
  // Whether a world point, projected along z, lies inside the rectangle.
  bool overlapPoint(Vec2 worldPoint) const;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
};

namespace physics {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Nearest enabled collider on an active object whose layer is in the mask.
std::optional<RaycastHit> raycast(const World& world, const Ray& ray, float maxDistance = kInfinity,
                                  uint32_t layerMask = 0xFFFFFFFFu);
// Every hit, nearest first.
std::vector<RaycastHit> raycastAll(const World& world, const Ray& ray, float maxDistance = kInfinity,
                                   uint32_t layerMask = 0xFFFFFFFFu);
}  // namespace physics

}  // namespace engine
