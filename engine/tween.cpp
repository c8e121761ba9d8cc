// The tween engine behind engine/tween.h: one TweenSystem per World holds the
// tweens in creation order and advances them each frame after the delayed
// calls. Callbacks may start and stop tweens while the system ticks; new
// tweens wait for the next frame and stopped ones are dropped afterwards.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

// Animates object properties and plain values over time and calls back as they change. A function
// such as moveTo has TweenSystem add a tween, fills in its values and passes it to launch, which
// begins it at once if it has no delay. On later frames tick moves it on through advance, where
// apply writes the value before the update and completion callbacks run. Beginning a tween ends
// started ones on the same object and channel. A tween that ends is only flagged as done and stays
// in the list until prune runs at the end of tick.
TweenCallback TweenCallback::named(std::string operation, Value param) {
  TweenCallback c;
  c.operation_ = std::move(operation);
  c.param_ = std::move(param);
  return c;
}

TweenCallback TweenCallback::named(std::string operation, Behaviour& target, Value param) {
  TweenCallback c = named(std::move(operation), std::move(param));
  c.target_ = Target::Behaviour;
  c.behaviour_ = Weak<Behaviour>(&target);
  return c;
}

TweenCallback TweenCallback::named(std::string operation, SceneObject& target, Value param) {
  TweenCallback c = named(std::move(operation), std::move(param));
  c.target_ = Target::Object;
  c.object_ = target.handle();
  return c;
}

namespace {

enum class Kind { Move, MoveLocal, Scale, Rotate, Color, Float, Int, ColorValue, Punch };

// Tweens of the same channel on one object displace each other.
enum class Channel { None, Position, Scale, Rotation, Color };

// Move and MoveLocal both end up writing the local position, and Scale and Punch the local scale,
// so each pair shares a channel. Float, Int and ColorValue have none, so several can run on one
// owner.
Channel channelOf(Kind k) {
  switch (k) {
    case Kind::Move:
    case Kind::MoveLocal: return Channel::Position;
    case Kind::Scale:
    case Kind::Punch: return Channel::Scale;
    case Kind::Rotate: return Channel::Rotation;
    case Kind::Color: return Channel::Color;
    default: return Channel::None;
  }
}

// fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
// -340, then 20; from 0 to 270 gives -90. Half a turn keeps its sign.
float shortestTurn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

class TweenSystem final : public FrameSystem {
 public:
  struct Tween {
    TweenId id = 0;
    Kind kind = Kind::Float;
    Weak<SceneObject> object;
    const SceneObject* owner = nullptr;  // for cheap lookups; compared, never followed
    TweenOptions options;
    long createdFrame = 0;
    double waited = 0;  // time spent in the delay
    double run = 0;     // time into the current cycle
    bool started = false, done = false;
    bool forward = true;  // ping-pong leg

    // For Punch, endVec is the amount added to the start scale and not an end point.
    Vec3 startVec, endVec, turn;  // turn: rotation delta the short way
    Color startColor, endColor;
    float startFloat = 0, endFloat = 0;
    int startInt = 0, endInt = 0;
    Weak<Component> colorComponent;
    ColorTarget* colorTarget = nullptr;
    std::function<void(float)> onFloat;
    std::function<void(int)> onInt;
    std::function<void(Color)> onColor;
  };

  Tween& add(Kind kind, SceneObject& object, TweenOptions options) {
    auto t = std::make_unique<Tween>();
    t->id = ++lastId_;
    t->kind = kind;
    t->object = object.handle();
    t->owner = &object;
    // The negated test also catches NaN, which compares false; infinity is caught by isfinite.
    if (!(options.duration >= 0) || !std::isfinite(options.duration)) options.duration = 0;
    if (!(options.delay >= 0) || !std::isfinite(options.delay)) options.delay = 0;
    t->options = std::move(options);
    t->createdFrame = object.world().clock().frameCount();
    // Each tween has its own allocation, so the reference returned here, and the one tick holds,
    // survive when callbacks make the list grow.
    tweens_.push_back(std::move(t));
    return *tweens_.back();
  }

  // Called by the creating function once the kind's values are filled in.
  TweenId launch(Tween& t) {
    TweenId id = t.id;
    if (t.options.delay <= 0) begin(t);
    return id;
  }

  void tick(World& world) override {
    const Clock& clock = world.clock();
    const float scaled = clock.deltaTime();
    const float real = std::min(clock.unscaledDeltaTime(), Clock::kMaxDelta);
    const size_t count = tweens_.size();  // tweens made by callbacks wait for the next frame
    for (size_t i = 0; i < count; ++i) {
      Tween& t = *tweens_[i];
      // The count above leaves out tweens made during this tick; the frame check leaves out those
      // made earlier in the same frame.
      if (t.done || t.createdFrame == clock.frameCount()) continue;
      if (!targetsAlive(t)) {
        t.done = true;
        continue;
      }
      double dt = t.options.ignoreTimeScale ? real : scaled;
      if (!t.started) {
        t.waited += dt;
        if (t.waited + Clock::kDueMargin < t.options.delay) continue;
        // With a delay of 0.5 and 0.53 waited, the tween starts 0.03 in, so delayed tweens do not
        // lag by part of a frame.
        dt = t.waited - t.options.delay;  // the part of this step past the delay
        begin(t);
        if (t.done) continue;
      }
      advance(t, dt);
    }
    prune();
  }

  // Only sets the flag, as prune erases later; onComplete is not called, and an unknown id changes
  // nothing.
  void stop(TweenId id) {
    for (auto& t : tweens_)
      if (t->id == id) t->done = true;
  }

  void stopAll(const SceneObject& object) {
    for (auto& t : tweens_)
      if (t->owner == &object) t->done = true;
  }

  // The handle is tested too, because a new object may get the address of one that is gone.
  bool isTweening(const SceneObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](auto& t) { return t->owner == &object && !t->done && t->object; });
  }

  bool isRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return t->id == id && !t->done; });
  }

 private:
  static bool callbackAlive(const TweenCallback& c) {
    if (c.operation_.empty()) return true;
    switch (c.target_) {
      case TweenCallback::Target::Behaviour: return static_cast<bool>(c.behaviour_);
      case TweenCallback::Target::Object: return c.object_ && !c.object_->destroyRequested();
      case TweenCallback::Target::TweenedObject: return true;
    }
    return true;
  }

  static bool targetsAlive(const Tween& t) {
    SceneObject* o = t.object.get();
    if (!o || o->destroyRequested()) return false;
    if (t.kind == Kind::Color && t.started && !t.colorComponent) return false;
    return callbackAlive(t.options.onUpdate) && callbackAlive(t.options.onComplete);
  }

  // Reads the starting values and takes the channel over from other tweens.
  void begin(Tween& t) {
    t.started = true;
    SceneObject* o = t.object.get();
    if (!o) {
      t.done = true;
      return;
    }
    switch (t.kind) {
      case Kind::Move: t.startVec = o->position(); break;
      case Kind::MoveLocal: t.startVec = o->localPosition(); break;
      case Kind::Scale:
      case Kind::Punch: t.startVec = o->localScale(); break;
      case Kind::Rotate: {
        t.startVec = o->localEulerAngles();
        t.turn = {shortestTurn(t.startVec.x, t.endVec.x), shortestTurn(t.startVec.y, t.endVec.y),
                  shortestTurn(t.startVec.z, t.endVec.z)};
        break;
      }
      case Kind::Color: {
        t.colorTarget = o->getComponent<ColorTarget>();
        auto* component = dynamic_cast<Component*>(t.colorTarget);
        if (!t.colorTarget || !component) {
          log::warning("colour tween on \"" + o->name() + "\", which has no colour to tween");
          t.done = true;
          return;
        }
        t.colorComponent = Weak<Component>(component);
        t.startColor = t.colorTarget->tweenColor();
        break;
      }
      default: break;  // number tweens were given their start
    }
    Channel channel = channelOf(t.kind);
    if (channel == Channel::None) return;
    // Only started tweens give way, so a delayed one keeps its place until its own start: a move
    // delayed by 0.5 seconds cuts off a one-second move halfway. The displaced tween gets no
    // onComplete.
    for (auto& other : tweens_)
      if (other.get() != &t && other->owner == o && other->started && !other->done && channelOf(other->kind) == channel)
        other->done = true;
  }

  void advance(Tween& t, double dt) {
    const double duration = t.options.duration;
    t.run += dt;
    // The margin closes a cycle that is within kDueMargin of its end instead of leaving a sliver
    // for another frame. A zero duration falls through to the end of the cycle instead of being
    // divided by.
    if (t.run + Clock::kDueMargin < duration) {
      double u = t.run / duration;
      // With a duration of 0.5 and run at 0.2, u is 0.4; the way back passes 0.6, and since apply
      // does the easing, it retraces the same curve.
      apply(t, static_cast<float>(t.forward ? u : 1 - u));
      if (!t.done) update(t);
      return;
    }
    // End of a cycle: land exactly on this leg's end point.
    apply(t, t.forward ? 1.0f : 0.0f);
    // onFloat, onInt and onColor run inside apply and may stop this tween; the checks here and
    // after update keep further callbacks from running once it is stopped.
    if (t.done) return;
    update(t);
    if (t.done) return;
    if (t.options.loop == Loop::Once) {
      // Set before the callback, so isRunning already answers false inside onComplete.
      t.done = true;
      call(t, t.options.onComplete, t.options.onComplete.param_);
      return;
    }
    // At most one cycle per frame, so a zero-length loop cannot spin.
    t.run = duration > 0 ? std::min(t.run - duration, duration) : 0;
    // The overshoot kept above counts into the next cycle: with a duration of 0.4 and run at 0.45,
    // it opens at 0.05. Only ping-pong turns round; a plain loop begins again from the start
    // value. Either way onComplete is called at the end of each cycle.
    if (t.options.loop == Loop::PingPong) t.forward = !t.forward;
    call(t, t.options.onComplete, t.options.onComplete.param_);
  }

  // Sets the property for progress q (0 = start, 1 = end; eased here).
  void apply(Tween& t, float q) {
    SceneObject* o = t.object.get();
    if (!o) {
      t.done = true;
      return;
    }
    // The ends are taken from the stored values and not computed, so easing or rounding cannot
    // leave the property slightly off.
    const bool atStart = q <= 0, atEnd = q >= 1;
    const float e = ease(t.options.ease, q);
    auto vec = [&] { return atEnd ? t.endVec : atStart ? t.startVec : lerp(t.startVec, t.endVec, e); };
    switch (t.kind) {
      case Kind::Move: o->setPosition(vec()); break;
      case Kind::MoveLocal: o->setLocalPosition(vec()); break;
      case Kind::Scale: o->setLocalScale(vec()); break;
      case Kind::Rotate:
        // Turning from 350 to 10 adds 20 and would finish on 370; the last step writes the 10 that
        // was asked for.
        o->setLocalEulerAngles(atEnd ? t.endVec : atStart ? t.startVec : t.startVec + t.turn * e);
        break;
      // Takes the raw progress q, not the eased e. With a start scale of 1, an amount of 0.2 and a
      // swing of 0.5, the scale is 1.1.
      case Kind::Punch: o->setLocalScale(t.startVec + t.endVec * punchSwing(q)); break;
      case Kind::Color:
        if (!t.colorComponent) {
          t.done = true;
          return;
        }
        t.colorTarget->setTweenColor(atEnd ? t.endColor : atStart ? t.startColor : lerp(t.startColor, t.endColor, e));
        break;
      case Kind::ColorValue: {
        Color c = atEnd ? t.endColor : atStart ? t.startColor : lerp(t.startColor, t.endColor, e);
        if (t.onColor) t.onColor(c);
        break;
      }
      case Kind::Float: {
        float v = atEnd ? t.endFloat : atStart ? t.startFloat : lerp(t.startFloat, t.endFloat, e);
        if (t.onFloat) t.onFloat(v);
        currentValue_ = Value(v);
        break;
      }
      case Kind::Int: {
        // The difference is taken in double so that a wide range cannot overflow int. lround
        // rounds halves away from zero: from 0 to 10 with e at 0.25 gives 3.
        int v = atEnd     ? t.endInt
                : atStart ? t.startInt
                          : static_cast<int>(std::lround(t.startInt + (double(t.endInt) - t.startInt) * e));
        if (t.onInt) t.onInt(v);
        currentValue_ = Value(v);
        break;
      }
    }
  }

  void update(Tween& t) {
    const TweenCallback& c = t.options.onUpdate;
    if (!c) return;
    bool number = t.kind == Kind::Float || t.kind == Kind::Int;
    // Float and Int tweens pass the value apply has just stored, and param_ is not used for them;
    // the other kinds pass param_.
    call(t, c, number ? currentValue_ : c.param_);
  }

  // The callback is copied first: it may stop or replace this very tween.
  void call(Tween& t, const TweenCallback& callback, Value value) {
    if (!callback) return;
    if (callback.fn_) {
      auto fn = callback.fn_;
      fn();
      return;
    }
    std::string name = callback.operation_;
    switch (callback.target_) {
      case TweenCallback::Target::Behaviour:
        if (auto* b = callback.behaviour_.get()) b->invoke(name, value);
        break;
      case TweenCallback::Target::Object:
        if (auto* o = callback.object_.get()) o->send(name, value);
        break;
      case TweenCallback::Target::TweenedObject:
        if (auto* o = t.object.get()) o->send(name, value);
        break;
    }
  }

  // Stopped tweens are dropped here only, so stopping many objects one by
  // one stays linear and a callback may stop tweens while the list is walked.
  void prune() {
    std::erase_if(tweens_, [](auto& t) { return t->done; });
  }

  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId lastId_ = 0;
  Value currentValue_;
};

namespace tween {

namespace {

TweenSystem& systemOf(SceneObject& o) { return o.world().system<TweenSystem>(); }

// Ids are counted per system and name no world, so stop and isRunning by id look only in the
// current world.
TweenSystem* currentSystem() {
  World* w = World::current();
  return w ? &w->system<TweenSystem>() : nullptr;
}

TweenId vectorTween(Kind kind, SceneObject& object, Vec3 to, TweenOptions options) {
  TweenSystem& s = systemOf(object);
  auto& t = s.add(kind, object, std::move(options));
  // Must be set before launch, because begin works out the turn of a Rotate from it.
  t.endVec = to;
  return s.launch(t);
}

}  // namespace

TweenId moveTo(SceneObject& object, Vec3 to, TweenOptions options) {
  return vectorTween(Kind::Move, object, to, std::move(options));
}

TweenId moveLocalTo(SceneObject& object, Vec3 to, TweenOptions options) {
  return vectorTween(Kind::MoveLocal, object, to, std::move(options));
}

TweenId scaleTo(SceneObject& object, Vec3 to, TweenOptions options) {
  return vectorTween(Kind::Scale, object, to, std::move(options));
}

TweenId rotateTo(SceneObject& object, Vec3 eulerTo, TweenOptions options) {
  return vectorTween(Kind::Rotate, object, eulerTo, std::move(options));
}

TweenId punchScale(SceneObject& object, Vec3 amount, TweenOptions options) {
  return vectorTween(Kind::Punch, object, amount, std::move(options));
}

TweenId colorTo(SceneObject& object, Color to, TweenOptions options) {
  TweenSystem& s = systemOf(object);
  auto& t = s.add(Kind::Color, object, std::move(options));
  t.endColor = to;
  return s.launch(t);
}

// The owner is not changed; it ties the tween's life to the object, so onValue is no longer called
// once the object is destroyed. No value is reported until the first step, on a later frame.
TweenId valueTo(SceneObject& owner, float from, float to, TweenOptions options, std::function<void(float)> onValue) {
  TweenSystem& s = systemOf(owner);
  auto& t = s.add(Kind::Float, owner, std::move(options));
  t.startFloat = from;
  t.endFloat = to;
  t.onFloat = std::move(onValue);
  return s.launch(t);
}

TweenId valueTo(SceneObject& owner, int from, int to, TweenOptions options, std::function<void(int)> onValue) {
  TweenSystem& s = systemOf(owner);
  auto& t = s.add(Kind::Int, owner, std::move(options));
  t.startInt = from;
  t.endInt = to;
  t.onInt = std::move(onValue);
  return s.launch(t);
}

TweenId valueTo(SceneObject& owner, Color from, Color to, TweenOptions options, std::function<void(Color)> onValue) {
  TweenSystem& s = systemOf(owner);
  auto& t = s.add(Kind::ColorValue, owner, std::move(options));
  t.startColor = from;
  t.endColor = to;
  t.onColor = std::move(onValue);
  return s.launch(t);
}

void stop(TweenId id) {
  if (auto* s = currentSystem()) s->stop(id);
}

void stopAll(SceneObject& object) { systemOf(object).stopAll(object); }

bool isTweening(const SceneObject& object) { return object.world().system<TweenSystem>().isTweening(object); }

// Tweens waiting out their delay count as running; with no current world the answer is false.
bool isRunning(TweenId id) {
  auto* s = currentSystem();
  return s && s->isRunning(id);
}

}  // namespace tween
}  // namespace engine
