// The one optional argument that named operations, broadcasts, delayed calls
// and tween callbacks carry: nothing, a bool, an int, a float, a string or a
// scene object.
#pragma once

#include <string>
#include <variant>

#include "engine/object.h"

namespace engine {

class SceneObject;

class Value {
 public:
  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(i) {}
  Value(float f) : v_(f) {}
  Value(double d) : v_(static_cast<float>(d)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(SceneObject* o) : v_(Weak<SceneObject>(o)) {}
  Value(Weak<SceneObject> o) : v_(std::move(o)) {}

  bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<int>(v_); }
  bool isFloat() const { return std::holds_alternative<float>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isObject() const { return std::holds_alternative<Weak<SceneObject>>(v_); }

  // Lenient readers: a number reads as either kind, anything else gives the fallback.
  bool asBool(bool fallback = false) const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    return fallback;
  }
  int asInt(int fallback = 0) const {
    if (auto p = std::get_if<int>(&v_)) return *p;
    if (auto p = std::get_if<float>(&v_)) return static_cast<int>(*p);
    return fallback;
  }
  float asFloat(float fallback = 0) const {
    if (auto p = std::get_if<float>(&v_)) return *p;
    if (auto p = std::get_if<int>(&v_)) return static_cast<float>(*p);
    return fallback;
  }
  std::string asString(const std::string& fallback = {}) const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    return fallback;
  }
  SceneObject* asObject() const {
    if (auto p = std::get_if<Weak<SceneObject>>(&v_)) return p->get();
    return nullptr;
  }

 private:
  std::variant<std::monostate, bool, int, float, std::string, Weak<SceneObject>> v_;
};

}  // namespace engine
