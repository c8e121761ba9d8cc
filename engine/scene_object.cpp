// Scene object transforms, hierarchy and activity.
#include "engine/scene_object.h"

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// Keeps a tree of objects whose local position, rotation and scale are the source and whose
// matrices are derived on demand. The setters mark matrices dirty through markDirty, and
// worldMatrix rebuilds them on the next read, ancestors first. When a new flag or parent changes
// whether an object is active, the World is told the earlier state; refreshActiveInHierarchy
// carries the flag down the tree. Messages go out through weak handles, because an operation may
// remove objects still waiting for it.
SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  bool wasActive = activeInHierarchy_;
  activeSelf_ = on;
  world_->applyActiveState(*this, wasActive);
}

void SceneObject::destroy() { world_->destroy(this); }

void SceneObject::refreshActiveInHierarchy() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto* c : children_) c->refreshActiveInHierarchy();
}

void SceneObject::markDirty() {
  localDirty_ = true;
  worldDirty_ = true;
  // Children's world matrices depend on ours.
  std::vector<SceneObject*> stack(children_.begin(), children_.end());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Only a dirty leaf is skipped; a dirty object with children is still walked, so nothing below
    // it is assumed to be dirty.
    if (o->worldDirty_ && o->children_.empty()) continue;
    o->worldDirty_ = true;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
}

const Mat4& SceneObject::localMatrix() const {
  if (localDirty_) {
    localMatrix_ = Mat4::trs(localPosition_, localEuler_, localScale_);
    localDirty_ = false;
  }
  return localMatrix_;
}

const Mat4& SceneObject::worldMatrix() const {
  if (worldDirty_) {
    worldMatrix_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
    worldDirty_ = false;
  }
  return worldMatrix_;
}

// With a parent at (10, 0, 0), unturned and unscaled, the world point (12, 0, 0) becomes the local
// (2, 0, 0).
void SceneObject::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->worldMatrix().inverse().transformPoint(p) : p);
}

Vec3 SceneObject::lossyScale() const {
  Vec3 s = localScale_;
  for (SceneObject* p = parent_; p; p = p->parent_) s = scale(s, p->localScale_);
  return s;
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && newParent->isDescendantOf(this))) {
    log::error("setParent: '" + name_ + "' cannot become a child of its own descendant");
    return;
  }
  // The world values are read before the relinking below, while the old parent chain still defines
  // them.
  Vec3 worldPos = position();
  Vec3 worldScale = lossyScale();
  Vec3 worldEuler = localEuler_;
  for (SceneObject* p = parent_; p; p = p->parent_) worldEuler += p->localEuler_;
  bool wasActive = activeInHierarchy_;

  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);

  if (worldPositionStays) {
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one();
    Vec3 parentEuler;
    for (SceneObject* p = parent_; p; p = p->parent_) parentEuler += p->localEuler_;
    // If the angles up the old chain sum to 90 and those of the new parents to 20, the local angle
    // becomes 70. A world scale of 6 under a parent scale of 2 becomes 3; a zero parent scale is
    // not divided by.
    localEuler_ = worldEuler - parentEuler;
    localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                   parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                   parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
    markDirty();
    setPosition(worldPos);
  } else {
    markDirty();
  }
  // activeInHierarchy_ still holds the state under the old parent here, so the new state is worked
  // out from the new parent.
  if (wasActive != (activeSelf_ && (!parent_ || parent_->activeInHierarchy_)))
    world_->applyActiveState(*this, wasActive);
  else refreshActiveInHierarchy();
}

// The first child that matches is final: if the rest of the path fails below it, a later sibling
// of the same name is not tried. An empty path gives null.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* c : cur->children_)
      if (!c->destroyRequested_ && c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::findDeep(std::string_view name) const {
  for (auto* c : children_) {
    if (c->destroyRequested_) continue;
    if (c->name_ == name) return c;
    if (auto* d = c->findDeep(name)) return d;
  }
  return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  world_->registerComponent(ref);
}

void SceneObject::send(std::string_view operation, const Value& value) {
  // Collected first, since an operation may add components and so move the storage of components_,
  // or destroy a later target.
  std::vector<Weak<Behaviour>> targets;
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !c->destroyRequested_) targets.emplace_back(b);
  for (auto& t : targets)
    if (auto* b = t.get()) b->invoke(operation, value);
}

void SceneObject::sendDown(std::string_view operation, const Value& value) {
  if (!activeInHierarchy_) return;
  send(operation, value);
  std::vector<Weak<SceneObject>> kids(children_.begin(), children_.end());
  for (auto& k : kids)
    if (auto* o = k.get()) o->sendDown(operation, value);
}

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  enabledStateChanged();
}

bool Component::destroyRequested() const { return destroyRequested_ || (object_ && object_->destroyRequested()); }

}  // namespace engine
