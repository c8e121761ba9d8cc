// The base of everything attached to a scene object: behaviours, cameras,
// colliders, renderers. A component belongs to exactly one object.
#pragma once

#include "engine/object.h"

namespace engine {

class SceneObject;
class World;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  World& world() const;

  // Components can be switched off; a switched-off renderer draws nothing, a
  // switched-off collider is not hit, a switched-off behaviour gets no frames.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy (defined inline
  // in scene_object.h).
  inline bool isActiveAndEnabled() const;
  // True once the component or its object was destroyed; it goes at the end of the frame.
  bool destroyRequested() const;

  template <class T>
  T* getComponent() const;

 protected:
  // Hooks for the engine's own component kinds.
  virtual void enabledStateChanged() {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool destroyRequested_ = false;
};

}  // namespace engine
