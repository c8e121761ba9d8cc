// Lifetime tracking for engine objects (scene objects and components) and the
// weak handles that game code keeps to them. A handle to a destroyed object
// reads as empty instead of dangling.
#pragma once

#include <memory>

namespace engine {

class Object {
 public:
  Object() : alive_(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *alive_ = nullptr; }

  // True until the object is destroyed (at the end of the frame that destroyed it).
  bool alive() const { return *alive_ != nullptr; }

 protected:
  // Called by the world when the object is finally removed.
  void markDead() { *alive_ = nullptr; }

 private:
  template <class T>
  friend class Weak;
  std::shared_ptr<Object*> alive_;
};

// A non-owning reference that becomes empty when its object is destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Object*>(p)->alive_;
  }
  template <class U>
  Weak(const Weak<U>& o) : ptr_(o.get()) {
    if (ptr_) token_ = static_cast<const Object*>(ptr_)->alive_;
  }

  T* get() const {
    auto t = token_.lock();
    return t && *t ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Weak& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Object*> token_;
};

}  // namespace engine
