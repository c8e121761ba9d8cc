// HintButton: the hint counter and its unlimited state.
#include "game/board/hint_button.h"

#include <string>

#include "engine/render/text_label.h"
#include "engine/scene_object.h"

namespace {
// Keeps a remaining count and its label in step until the button turns unlimited, after which
// later counts and decrements are ignored. onCreate() must run first, since it finds the label and
// the indicator that the other methods write to.
engine::TextLabel* labelOn(engine::SceneObject* o) {
  if (!o) return nullptr;
  if (auto* label = o->getComponent<engine::TextLabel>()) return label;
  return o->getComponentInChildren<engine::TextLabel>(true);
}
}  // namespace

void HintButton::onCreate() {
  RubberButton::onCreate();
  textMesh = labelOn(object().findDeep("CounterText"));
  showRemaining();
  unlimitedIndicator = object().findDeep("UnlimitedIndicator");
  if (unlimitedIndicator) unlimitedIndicator->setActive(false);
}

void HintButton::descrementHint() {
  if (isUnlimited) return;
  --numOfRemainingHint;
  showRemaining();
}

void HintButton::setNumberOfRemainingHints(int n) {
  if (isUnlimited) return;
  numOfRemainingHint = n;
  showRemaining();
}

void HintButton::setUnlimited() {
  // Only the state changes here; the label keeps its old number until setUnlimitedText() clears it
  // and shows the indicator.
  isUnlimited = true;
  numOfRemainingHint = UNLIMITED_HINTS;
  numOfTotalHints = UNLIMITED_HINTS;
}

void HintButton::setUnlimitedText() {
  // Either child may be absent from the scene, so each is tested by itself.
  if (textMesh) textMesh->text.clear();
  if (unlimitedIndicator) unlimitedIndicator->setActive(true);
}

void HintButton::showRemaining() {
  if (textMesh) textMesh->text = std::to_string(numOfRemainingHint);
}
