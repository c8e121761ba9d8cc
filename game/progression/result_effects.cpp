// Pop-ins, punches and the star row of the result screens.
#include "game/progression/result_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "game/audio/sound_fx_manager.h"

namespace {
// Animates result screens by scaling objects from zero or punching them, on tweens that ignore the
// time scale. A star pop grows past its settled size and then shrinks back to it; a pulsation
// waits and punches once per run; the star row alternates two delayed steps, one showing a star
// with its sound and message, the other clearing the message and moving on. Both the pop and the
// row record the scene's scales once, before zeroing anything, because those scales are what the
// tweens return to.
void playEffect(const engine::ClipPtr& clip) {
  if (!clip) return;
  if (auto* fx = SoundFxManager::GetInstance()) fx->Play(clip);
}
}  // namespace

// ---------------------------------------------------------------- EndStarScript

void EndStarScript::onFirstFrame() { CaptureScaleOnce(); }

void EndStarScript::CaptureScaleOnce() {
  // Later calls may come in the middle of a pop, when the current scale is no longer the settled
  // one.
  if (scaleCaptured_) return;
  originalScale = object().localScale();
  scaleCaptured_ = true;
}

void EndStarScript::SetRendererOn(bool on) {
  if (auto* r = object().getComponent<engine::Renderer>()) r->setEnabled(on);
}

void EndStarScript::Show() { SetRendererOn(true); }
void EndStarScript::Hide() { SetRendererOn(false); }

void EndStarScript::StartGlowing() {
  // A pop asked for before the first frame must not take the zero scale it
  // sets as the size to settle on.
  CaptureScaleOnce();
  SetRendererOn(true);
  if (auto* source = object().getComponent<engine::AudioSource>()) source->play();
  engine::SceneObject& o = object();
  // Needs the captured scale, because the drawing is measured at that size.
  const float factor = growFactor();
  o.setLocalScale({0, 0, originalScale.z});
  const engine::Vec3 settled = originalScale;
  const engine::Vec3 grown{originalScale.x * factor, originalScale.y * factor, originalScale.z};
  // The object can be destroyed during the grow, so the completion step holds a weak handle and
  // its own copy of the settled scale instead of this component.
  engine::Weak<engine::SceneObject> self = o.handle();
  engine::tween::scaleTo(
      o, grown,
      {.duration = GROW_SECONDS,
       .ease = engine::Ease::InOutBounce,
       .ignoreTimeScale = true,
       .onComplete = [self, settled] {
         if (auto* star = self.get())
           engine::tween::scaleTo(
               *star, settled,
               {.duration = SETTLE_SECONDS, .ease = engine::Ease::InOutBounce, .ignoreTimeScale = true});
       }});
}

// Divides the room left on the nearer side of the panel by the drawing's farthest reach. With
// fitWidth 400, local x 50 and parent scale 1, the room is 200 - 50 = 150; a reach of 100 gives
// 1.5. A reach of 50 would give 3 and is cut to 2.5, and a reach of 200 would give 0.75 and is
// raised to 1, so the pop never peaks below its settled size.
float EndStarScript::growFactor() {
  if (fitWidth <= 0) return GROW_FACTOR;
  engine::SceneObject& o = object();
  // Measured at the settled size: the pop scales the drawing about the
  // object's own point, so its farther side sets the limit.
  const engine::Vec3 before = o.localScale();
  o.setLocalScale(originalScale);
  const float originX = o.position().x;
  float farthest = 0;
  // Walks the object and all its descendants, since a child's drawing may reach farther than its
  // own.
  std::vector<engine::SceneObject*> pending{&o};
  while (!pending.empty()) {
    engine::SceneObject* at = pending.back();
    pending.pop_back();
    for (auto* r : at->getComponents<engine::Renderer>()) {
      const engine::Bounds b = r->bounds();
      farthest = std::max({farthest, std::fabs(b.min().x - originX), std::fabs(b.max().x - originX)});
    }
    for (auto* child : at->children()) pending.push_back(child);
  }
  o.setLocalScale(before);
  const engine::SceneObject* parent = o.parent();
  const float parentScale = parent ? std::fabs(parent->lossyScale().x) : 1.0f;
  // Nothing drawn, or a parent scaled to zero, leaves nothing to measure and would make the
  // division meaningless.
  if (farthest <= 0 || parentScale <= 0) return GROW_FACTOR;
  // Room is in the parent's units; the parent's scale brings it to the world units of the bounds.
  const float room = fitWidth / 2 - std::fabs(o.localPosition().x);
  return std::clamp(room * parentScale / farthest, 1.0f, GROW_FACTOR);
}

// -------------------------------------------------------------- PulsationScript

const engine::OperationTable& PulsationScript::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations()).task(PULSATE_TASK, &PulsationScript::Pulsate);
  return table;
}

void PulsationScript::onFirstFrame() {
  originalScale = object().localScale();
  // A positive count wins over shouldLoop, and the count defaults to 1.
  if (numberOfTimes > 0) shouldLoop = false;
}

void PulsationScript::StartPulsating() { startTask(PULSATE_TASK); }

// Each run punches at most once, after a wait in real time. With numberOfTimes at 1, the first run
// brings it to 0 and a later run does nothing.
engine::Task PulsationScript::Pulsate() {
  if (shouldLoop) {
    co_await engine::waitRealtime(delayTime);
    Punch();
  } else if (numberOfTimes > 0) {
    co_await engine::waitRealtime(delayTime);
    Punch();
    --numberOfTimes;
  }
}

void PulsationScript::Punch() {
  // Here speed is the punch's duration in seconds, so a larger value is slower. The zero leaves
  // the z scale alone.
  engine::tween::punchScale(object(), {targetScale.x, targetScale.y, 0},
                            {.duration = speed, .delay = 0, .ignoreTimeScale = true});
}

// -------------------------------------------------------- StarDisplayController

const engine::OperationTable& StarDisplayController::operations() const {
  // These names must match the strings given to callLater and cancelCall.
  static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                  .op("AnimateCurrentStar", &StarDisplayController::AnimateCurrentStar)
                                                  .op("EndCurrentStar", &StarDisplayController::EndCurrentStar);
  return table;
}

void StarDisplayController::onCreate() {
  for (engine::SceneObject* child : object().children()) {
    // The first child holding a label wins. A mesh label is preferred within one child, but a
    // plain label in an earlier child beats a mesh label in a later one.
    if (auto* mesh = child->getComponentInChildren<engine::MeshTextLabel>(true)) {
      messageText = mesh;
      messageIsMeshText = true;
      break;
    }
    if (auto* plain = child->getComponentInChildren<engine::TextLabel>(true)) {
      messageText = plain;
      messageIsMeshText = false;
      break;
    }
  }
  if (auto* label = messageText.get()) label->text.clear();
}

void StarDisplayController::onEnable() {
  // Re-enabling the row must not take the zero scale of hidden stars as their size.
  if (!scalesCaptured_) {
    originalScale.clear();
    // An empty slot still gets an entry, which keeps the scales at the same indexes as the stars.
    for (const auto& star : starObjs) originalScale.push_back(star ? star->localScale() : engine::Vec3{1, 1, 1});
    scalesCaptured_ = true;
  }
  for (const auto& star : starObjs)
    if (auto* s = star.get()) s->setLocalScale({0, 0, 0});
}

void StarDisplayController::ShowStars(int numberOfStars, const std::vector<std::string>& starMessages) {
  messages = starMessages;
  // A count of 5 becomes 3 and a negative one becomes 0, which schedules nothing.
  numOfStars = std::clamp(numberOfStars, 0, MAX_STARS);
  currentStarIndex = 0;
  // Drops steps pending from an earlier call, so that two sequences cannot advance the same index.
  cancelCall("AnimateCurrentStar");
  cancelCall("EndCurrentStar");
  if (numOfStars > 0) callLater("AnimateCurrentStar", FIRST_STAR_DELAY);
}

// With three stars, they start about 2, 4 and 6 seconds after ShowStars, and the last message
// clears at about 8. Sounds, messages and stars are checked separately, so a short list skips only
// its own part.
void StarDisplayController::AnimateCurrentStar() {
  const int k = currentStarIndex;
  const auto at = static_cast<size_t>(k);
  if (at < starSounds.size()) playEffect(starSounds[at]);
  if (auto* label = messageText.get(); label && at < messages.size()) {
    label->text = messages[at];
    label->object().setLocalScale({0, 0, 0});
    if (messageIsMeshText)
      engine::tween::scaleTo(label->object(), {1, 1, 1},
                             {.duration = 0.5f, .ease = engine::Ease::InOutBack, .ignoreTimeScale = true});
    else
      engine::tween::scaleTo(label->object(), {1, 1, 1},
                             {.duration = 1.0f, .ease = engine::Ease::InExpo, .ignoreTimeScale = true});
  }
  if (at < starObjs.size()) {
    if (auto* star = starObjs[at].get()) {
      const engine::Vec3 to = at < originalScale.size() ? originalScale[at] : engine::Vec3{1, 1, 1};
      star->setLocalScale({0, 0, 0});
      engine::tween::scaleTo(*star, to,
                             {.duration = STAR_SECONDS, .ease = engine::Ease::InOutBack, .ignoreTimeScale = true});
    }
  }
  callLater("EndCurrentStar", STAR_SECONDS);
}

void StarDisplayController::EndCurrentStar() {
  if (auto* label = messageText.get()) label->text.clear();
  // With three stars the index goes 0, 1, 2 and stops there, since 2 + 1 is not below 3.
  if (currentStarIndex + 1 < numOfStars) {
    ++currentStarIndex;
    AnimateCurrentStar();
  }
}
