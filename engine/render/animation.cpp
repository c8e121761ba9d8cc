// Animation controller parameters and reactions.
#include "engine/render/animation.h"

namespace engine {

void AnimationController::setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }

bool AnimationController::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void AnimationController::setTrigger(std::string_view name) { triggers_[std::string(name)] = true; }

void AnimationController::resetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool AnimationController::isTriggerSet(std::string_view name) const { return triggers_.count(name) > 0; }

void AnimationController::onTrigger(std::string name, Reaction reaction) {
  triggerReactions_.emplace(std::move(name), std::move(reaction));
}

void AnimationController::onBool(std::string name, bool value, Reaction reaction) {
  boolReactions_.push_back({std::move(name), value, std::move(reaction)});
}

void AnimationController::lateUpdate() {
  // Collect first: a reaction may set parameters again, which then act next frame.
  std::vector<Reaction> due;  // copies: a reaction may add reactions
  for (auto it = triggers_.begin(); it != triggers_.end();) {
    auto [lo, hi] = triggerReactions_.equal_range(it->first);
    if (lo == hi) {
      ++it;
      continue;
    }
    for (auto r = lo; r != hi; ++r) due.push_back(r->second);
    it = triggers_.erase(it);
  }
  for (auto& [name, value] : bools_) {
    auto seen = lastSeenBools_.find(name);
    bool changed = seen == lastSeenBools_.end() ? value : seen->second != value;  // unset reads false
    lastSeenBools_[name] = value;
    if (!changed) continue;
    for (auto& br : boolReactions_)
      if (br.name == name && br.value == value) due.push_back(br.reaction);
  }
  for (Reaction& r : due)
    if (r) r(*this);
}

namespace animation {

AnimationController::Reaction slideTo(Vec3 to, TweenOptions o) {
  return [to, o](AnimationController& a) { tween::moveLocalTo(a.object(), to, o); };
}

AnimationController::Reaction scaleTo(Vec3 to, TweenOptions o) {
  return [to, o](AnimationController& a) { tween::scaleTo(a.object(), to, o); };
}

AnimationController::Reaction fadeTo(float alpha, TweenOptions o) {
  return [alpha, o](AnimationController& a) {
    ColorTarget* target = a.object().getComponent<ColorTarget>();
    if (!target) return;
    Color c = target->tweenColor();
    c.a = alpha;
    tween::colorTo(a.object(), c, o);
  };
}

AnimationController::Reaction setActive(bool active) {
  return [active](AnimationController& a) { a.object().setActive(active); };
}

}  // namespace animation

}  // namespace engine
