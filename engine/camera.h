// Cameras: orthographic or perspective views with a viewport rectangle on the
// screen. They convert between screen pixels (origin bottom-left), viewport
// coordinates (0..1) and the world, and make picking rays. A camera looks
// along its object's +z; screen z is the distance in front of the camera.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, DepthOnly, Nothing };

  bool orthographic = true;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;                     // cameras draw from low to high depth
  uint32_t cullingMask = 0xFFFFFFFFu;  // drawing layers this camera draws and picks
  Rect viewport{0, 0, 1, 1};           // kept as set, even outside the unit square (drawn clipped to it)
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  // The camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();

  Rect pixelRect() const;
  float aspect() const;

  Mat4 viewMatrix() const;
  // Maps view space to normalized device coordinates (-1..1 on x and y, z
  // 0..1 from near to far).
  Mat4 projectionMatrix() const;
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewportPoint) const;
  Ray screenPointToRay(Vec2 screen) const;
};

}  // namespace engine
