// The renderer side of a scene: anything that draws registers as a Drawable
// and adds quads to the draw list of each camera that sees its object's
// drawing layer. Renderer is the component base of the plain drawing kinds
// (sprites, meshes, text, canvas widgets); behaviours that also draw
// (particle effects, sliders) mix Drawable in. Also: named sorting layers and
// named drawing layers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;
class Texture;

// Sorting layers by name. An id is stable for the process ("Default" is 0);
// the drawing order of the layers is their rank, by default the order in
// which names were first used.
int sortingLayerId(std::string_view name);
int sortingLayerRank(int id);
// Sets the drawing order: the first name is drawn first; layers not named
// keep their relative order after these.
void defineSortingLayers(const std::vector<std::string>& namesInOrder);
// Drawing layers 0..31 by name ("Default" 0, "UI" 5); a new name takes the
// first free layer from 8 up. -1 when all are taken.
int drawingLayerId(std::string_view name);
inline uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

enum class MaskInteraction { None, VisibleInsideMask };

// A sprite mask as seen by one camera: its screen rectangle and the sorting
// range it affects (sorting layers as ranks).
struct MaskArea {
  Rect screen;
  bool customRange = false;
  int backLayer = 0, backOrder = 0, frontLayer = 0, frontOrder = 0;
  bool affects(int layer, int order) const;
};

// What a drawable needs while it adds quads for one camera.
class RenderContext {
 public:
  RenderContext(const Camera& camera, DrawList& list, const std::vector<MaskArea>& masks);
  const Camera& camera() const { return camera_; }
  const Mat4& viewProjection() const { return viewProjection_; }
  const Rect& pixelRect() const { return pixelRect_; }
  DrawList& list() { return list_; }

  struct QuadStyle {
    const Texture* texture = nullptr;
    Color color = Color::white();
    int sortingLayer = 0;  // id
    int order = 0;
    MaskInteraction mask = MaskInteraction::None;
    BlendMode blend = BlendMode::Alpha;
    // Drop quads whose screen winding shows their back (closed meshes only).
    bool cullBackFaces = false;
  };
  // Projects four corners given in the space of `model` (bottom-left,
  // bottom-right, top-right, top-left) and adds the quad. False when it was
  // dropped (behind the eye, culled, or outside every mask).
  bool addQuad(const Mat4& model, const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
               const QuadStyle& style);
  // Screen pixels per world unit at a point (for text that stays crisp).
  float pixelsPerUnitAt(Vec3 world) const;

 private:
  const Camera& camera_;
  DrawList& list_;
  const std::vector<MaskArea>& masks_;
  Mat4 viewProjection_;
  Rect pixelRect_;
};

class Drawable {
 public:
  Drawable();
  virtual ~Drawable();
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;

  virtual Component& drawableComponent() = 0;
  virtual void draw(RenderContext& context) = 0;

  // Every live drawable in creation order (entries may be null after removal).
  static const std::vector<Drawable*>& all();
  static void compact();

 private:
  size_t slot_;
};

class Renderer : public Component, public Drawable {
 public:
  int sortingLayer = 0;  // a sortingLayerId
  int sortingOrder = 0;
  MaskInteraction maskInteraction = MaskInteraction::None;

  Component& drawableComponent() override { return *this; }
  // World-space box around what this renderer draws.
  virtual Bounds bounds() const;
  void setSortingLayerName(std::string_view name) { sortingLayer = sortingLayerId(name); }

 protected:
  RenderContext::QuadStyle style(const Texture* texture, Color color) const;
  // The world box of a local-space rectangle under this object's transform.
  Bounds boundsOfLocalRect(Vec2 min, Vec2 max) const;
};

}  // namespace engine
