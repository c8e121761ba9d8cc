// The animation controller: named bool and trigger parameters that drive
// reactions the scene data defines (slide a panel in when "Running" fires,
// fade it out when "On" turns false). Reactions run in the controller's late
// per-frame pass, so a trigger set during a frame acts in that same frame; a
// trigger that no reaction consumes stays set until one does or it is reset.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/tween.h"

namespace engine {

class AnimationController : public Behaviour {
 public:
  using Reaction = std::function<void(AnimationController&)>;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;

  // Runs `reaction` each time the trigger fires (consuming it).
  void onTrigger(std::string name, Reaction reaction);
  // Runs `reaction` each time the bool changes to `value`.
  void onBool(std::string name, bool value, Reaction reaction);

  void lateUpdate() override;

 private:
  struct BoolReaction {
    std::string name;
    bool value;
    Reaction reaction;
  };
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> lastSeenBools_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::multimap<std::string, Reaction, std::less<>> triggerReactions_;
  std::vector<BoolReaction> boolReactions_;
};

// Ready-made reactions for scene data, acting on the controller's own object.
// Interface animations ignore the time scale unless the options say otherwise.
namespace animation {
AnimationController::Reaction slideTo(Vec3 localPosition,
                                      TweenOptions options = {.duration = 0.5f, .ignoreTimeScale = true});
AnimationController::Reaction scaleTo(Vec3 localScale,
                                      TweenOptions options = {.duration = 0.5f, .ignoreTimeScale = true});
// Tweens the alpha of the object's colour (its first colour-carrying renderer).
AnimationController::Reaction fadeTo(float alpha, TweenOptions options = {.duration = 0.5f, .ignoreTimeScale = true});
AnimationController::Reaction setActive(bool active);
}  // namespace animation

}  // namespace engine
