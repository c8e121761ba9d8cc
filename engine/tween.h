// Tweens: timed animations of an object's position, scale, rotation or
// colour, or of a plain number handed to a callback. The World ticks them
// every frame after the delayed calls (a FrameSystem of its own).
//
//   engine::tween::moveTo(panel, {0, 0, z}, {.duration = 0.5f, .ease = engine::Ease::InOutBack,
//                                            .ignoreTimeScale = true,
//                                            .onComplete = engine::TweenCallback::named("onDoneShowing")});
//   engine::tween::valueTo(tile, from, to, {}, [this](engine::Color c) { OnColorUpdated(c); });
//
// Rules every user can lean on:
// - Defaults: 1 s, no delay, ease-out exponential, runs once, game time.
// - A tween does not advance in the frame that created it, so one made at
//   time T with delay d and duration s ends on the frame where the clock
//   reaches T + d + s (the headless clock makes that exact).
// - Starting values are read when the tween starts: at once without a delay,
//   otherwise on the frame the delay runs out.
// - Game-time tweens freeze at time scale 0; ignoreTimeScale ones advance on
//   real time, so interface slides run while the game is paused.
// - When a position, scale (punch included), rotation or colour tween starts,
//   it ends any running tween of the same kind on the same object: the one
//   that started last owns the property. Number tweens never displace others.
// - Tweens run whether the object is active or not; only destroying the
//   object, the colour component or a callback target stops them (no
//   callbacks then).
// - A finished tween lands exactly on its target; update runs on every
//   step (the last one included) before completion.
// - Looping tweens never finish on their own: completion runs at the end of
//   each cycle (each leg of a ping-pong), and stop()/stopAll() end them.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <utility>

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/value.h"

namespace engine {

class Behaviour;
class SceneObject;

// Implemented by components whose colour a colour tween may drive
// (renderers). The tween drives the first such component on its object.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color tweenColor() const = 0;
  virtual void setTweenColor(Color color) = 0;
};

enum class Loop {
  Once,      // plays one time and finishes
  Loop,      // jumps back to the start and plays again
  PingPong,  // plays forward, then backward, and so on
};

// 0 is never a tween.
using TweenId = unsigned long long;

// What a tween calls on update or completion: a function, or a named
// operation on a target. A target lacking the operation ignores it.
class TweenCallback {
 public:
  TweenCallback() = default;
  template <class F>
  requires std::invocable<F&> &&(!std::same_as<std::remove_cvref_t<F>, TweenCallback>)TweenCallback(F&& fn)
      : fn_(std::forward<F>(fn)) {}

  // The operation on every behaviour of the tweened object.
  static TweenCallback named(std::string operation, Value param = {});
  // The operation on one behaviour.
  static TweenCallback named(std::string operation, Behaviour& target, Value param = {});
  // The operation on every behaviour of another object.
  static TweenCallback named(std::string operation, SceneObject& target, Value param = {});

  explicit operator bool() const { return static_cast<bool>(fn_) || !operation_.empty(); }
  const std::string& operation() const { return operation_; }

 private:
  friend class TweenSystem;
  enum class Target { TweenedObject, Behaviour, Object };
  std::function<void()> fn_;
  std::string operation_;
  Target target_ = Target::TweenedObject;
  Weak<Behaviour> behaviour_;
  Weak<SceneObject> object_;
  Value param_;
};

// Everything a tween can be told. Fill with designated initialisers
// ({.duration = 0.25f, .ignoreTimeScale = true}) or the chainable setters.
struct TweenOptions {
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutExpo;
  Loop loop = Loop::Once;
  bool ignoreTimeScale = false;
  // Named update callbacks of number tweens receive the current number as
  // their argument (Value(float) / Value(int)); all others get their own param.
  TweenCallback onUpdate{};
  TweenCallback onComplete{};

  TweenOptions& over(float seconds) {
    duration = seconds;
    return *this;
  }
  TweenOptions& after(float seconds) {
    delay = seconds;
    return *this;
  }
  TweenOptions& easing(Ease e) {
    ease = e;
    return *this;
  }
  TweenOptions& looping(Loop l) {
    loop = l;
    return *this;
  }
  TweenOptions& unscaled(bool on = true) {
    ignoreTimeScale = on;
    return *this;
  }
  TweenOptions& updating(TweenCallback c) {
    onUpdate = std::move(c);
    return *this;
  }
  TweenOptions& completing(TweenCallback c) {
    onComplete = std::move(c);
    return *this;
  }
};

namespace tween {

// World position.
TweenId moveTo(SceneObject& object, Vec3 to, TweenOptions options = {});
// Position relative to the parent.
TweenId moveLocalTo(SceneObject& object, Vec3 to, TweenOptions options = {});
TweenId scaleTo(SceneObject& object, Vec3 to, TweenOptions options = {});
// Local Euler angles in degrees; each axis turns the short way round and
// ends on exactly the angle given.
TweenId rotateTo(SceneObject& object, Vec3 eulerTo, TweenOptions options = {});
// The colour of the object's first ColorTarget component. Without one the
// tween ends at its start, with a warning and no callbacks.
TweenId colorTo(SceneObject& object, Color to, TweenOptions options = {});

// Numbers delivered to `onValue` and to a named onUpdate; the tween belongs
// to `owner` (stopAll(owner) ends it, destroying owner stops it).
TweenId valueTo(SceneObject& owner, float from, float to, TweenOptions options = {},
                std::function<void(float)> onValue = {});
// Integers: the eased value rounded to the nearest whole number.
TweenId valueTo(SceneObject& owner, int from, int to, TweenOptions options = {}, std::function<void(int)> onValue = {});
// Colours for code that applies them itself.
TweenId valueTo(SceneObject& owner, Color from, Color to, TweenOptions options = {},
                std::function<void(Color)> onValue = {});

// The local scale overshoots by `amount` (its first swing reaches scale +
// amount exactly), swings back and forth ever less and ends on exactly the
// scale it started from. The easing option does not apply.
TweenId punchScale(SceneObject& object, Vec3 amount, TweenOptions options = {});

// Ends a tween at once, where it stands, without its completion callback.
void stop(TweenId id);
// Ends every tween of the object (not of its children) the same way.
void stopAll(SceneObject& object);
// A tween of the object is waiting out its delay or running.
bool isTweening(const SceneObject& object);
bool isRunning(TweenId id);

}  // namespace tween
}  // namespace engine
