// Sprites (a region of a texture with a pivot and a pixels-per-unit scale),
// the sprite renderer, and the sprite mask that clips renderers which opt in.
#pragma once

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/tween.h"

namespace engine {

struct Sprite {
  TextureRef texture;
  Rect rect;  // pixels in the texture, x, y from the picture's top-left
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 across the rect, from its bottom-left

  // The whole texture, pivot at the centre.
  static Sprite whole(TextureRef texture, float pixelsPerUnit = 100);
  explicit operator bool() const { return static_cast<bool>(texture); }
  // Size in world units (before the object's scale).
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Local-space box: centre and half extents, as the sprite's bounds.
  Bounds bounds() const;
  Vec2 localMin() const { return {-pivot.x * size().x, -pivot.y * size().y}; }
  std::array<Vec2, 4> uvs(bool flipX = false, bool flipY = false) const;
};

class SpriteRenderer : public Renderer, public ColorTarget {
 public:
  Sprite sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;

  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }

  void draw(RenderContext& context) override;
  Bounds bounds() const override;
};

// Clips renderers with MaskInteraction::VisibleInsideMask to its rectangle
// (the sprite's box, or `size` when there is no sprite). With a custom range
// it only affects renderers whose sorting layer and order lie from the back
// end to the front end, both included.
class SpriteMask : public Component {
 public:
  SpriteMask();
  ~SpriteMask() override;
  // Every live mask (drawing looks them up without walking the scene).
  static const std::vector<SpriteMask*>& all();

  Sprite sprite;
  Vec2 size{1, 1};  // used without a sprite, centred on the object
  bool isCustomRangeActive = false;
  int backSortingLayer = 0, backSortingOrder = 0;
  int frontSortingLayer = 0, frontSortingOrder = 0;

  // The mask's screen rectangle for a camera (the projected box's bounds).
  bool screenArea(const RenderContext& context, MaskArea& out) const;
};

}  // namespace engine
