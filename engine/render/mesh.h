// Materials and the mesh renderer: a flat plane (the board's background, a
// tile's face plane) or a box (a three-dimensional tile body), coloured and
// textured by a material whose texture may repeat (tiling).
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/tween.h"

namespace engine {

struct Material {
  std::string name;
  Color color = Color::white();
  TextureRef mainTexture;
  Vec2 tiling{1, 1};  // how often the texture repeats across the mesh
  Vec2 offset{0, 0};  // texture offset, in repeats
  BlendMode blend = BlendMode::Alpha;
};
using MaterialRef = std::shared_ptr<Material>;

enum class MeshShape { Plane, Box };

class MeshRenderer : public Renderer, public ColorTarget {
 public:
  MeshShape shape = MeshShape::Plane;
  Vec3 size{1, 1, 1};  // local size, centred on the object (a plane lies in x-y)
  // Box sides are darkened by this much so the body reads as solid.
  float sideShade = 0.75f;

  // The material this renderer shares (may be shared with others).
  const MaterialRef& sharedMaterial() const { return material_; }
  void setSharedMaterial(MaterialRef m) {
    material_ = std::move(m);
    ownsInstance_ = false;
  }
  // This renderer's own material: the first call copies a shared one, so
  // changing it changes no other renderer.
  Material& material();
  void setMaterial(MaterialRef m) { setSharedMaterial(std::move(m)); }

  void draw(RenderContext& context) override;
  Bounds bounds() const override;
  // Colour tweens drive this renderer's own material colour.
  Color tweenColor() const override { return material_ ? material_->color : Color::white(); }
  void setTweenColor(Color c) override { material().color = c; }

 private:
  MaterialRef material_;
  bool ownsInstance_ = false;
};

}  // namespace engine
