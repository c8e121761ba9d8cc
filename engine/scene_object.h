// Scene objects: a name, a tag, a drawing layer, an active flag, a transform
// (local position, Euler rotation in degrees, scale, parent, children) and the
// components attached to it. Objects are created and owned by the World; game
// code holds raw pointers only for the current frame and Weak handles beyond.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/value.h"

namespace engine {

class World;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  // ---- identity ----
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  // Drawing layer 0..31; cameras draw the layers in their culling mask.
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }
  World& world() const { return *world_; }
  Weak<SceneObject> handle() { return Weak<SceneObject>(this); }

  // ---- activity ----
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  // True once destroy() was asked for; the object goes at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }
  void destroy();

  // ---- transform ----
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
  }
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    markDirty();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
  }

  Vec3 position() const { return worldMatrix().translationPart(); }
  void setPosition(Vec3 worldPosition);
  // Product of the scales up the hierarchy (exact without rotated, non-uniformly scaled parents).
  Vec3 lossyScale() const;
  const Mat4& localMatrix() const;
  const Mat4& worldMatrix() const;
  Vec3 transformPoint(Vec3 local) const { return worldMatrix().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldMatrix().inverse().transformPoint(world); }
  void translate(Vec3 delta) { setLocalPosition(localPosition_ + delta); }

  // ---- hierarchy ----
  SceneObject* parent() const { return parent_; }
  // With worldPositionStays the object keeps its place in the world.
  void setParent(SceneObject* newParent, bool worldPositionStays = true);
  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
  SceneObject* root();
  bool isDescendantOf(const SceneObject* ancestor) const;
  // A descendant by a path of names, "Timer/Text"; the first match at each level.
  SceneObject* find(std::string_view path) const;
  // The first descendant (depth first, self excluded) with this name.
  SceneObject* findDeep(std::string_view name) const;

  // ---- components ----
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyRequested_) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyRequested_) out.push_back(p);
    return out;
  }
  // This object first, then its descendants depth first; inactive objects are
  // skipped unless includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto p = getComponent<T>()) return p;
    for (auto* c : children_)
      if (auto p = c->getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto p = o->getComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // ---- messages ----
  // Runs the named operation on every behaviour of this object that has it.
  void send(std::string_view operation, const Value& value = {});
  // Same, on this object and all its active descendants.
  void sendDown(std::string_view operation, const Value& value = {});

 private:
  friend class World;
  friend class Component;
  SceneObject(World& world, std::string name);
  void attach(std::unique_ptr<Component> component);
  void markDirty();
  void refreshActiveInHierarchy();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* p : getComponents<T>()) out.push_back(p);
    for (auto* c : children_) c->collectInChildren(out, includeInactive);
  }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool persistent_ = false;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable Mat4 localMatrix_, worldMatrix_;
  mutable bool localDirty_ = true, worldDirty_ = true;
};

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

// Here, where the object is known: asked for every behaviour and drawable on every frame.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !destroyRequested_;
}

}  // namespace engine
