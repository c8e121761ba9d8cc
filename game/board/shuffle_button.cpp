// ShuffleButton: the shuffle allowance and its indicators.
#include "game/board/shuffle_button.h"

#include <string>

#include "engine/scene_object.h"

// Finds the indicator children by name and hides them; the two number setters then bring them back
// by index, each with its used or unused face. setNumberOfTotalShuffles turns its first n to
// unused, so the remaining count has to be set after the total. Once setUnlimited has run,
// descrementShuffles leaves the count and the faces alone.
void ShuffleButton::onCreate() {
  RubberButton::onCreate();
  indicators.clear();
  unlimitedIndicator = {};
  for (auto* child : object().children()) {
    const std::string& name = child->name();
    if (name.find("Indicator") != std::string::npos) {
      indicators.push_back(child->handle());
      child->setActive(false);
    }
    if (name.find("Unlimited") != std::string::npos) unlimitedIndicator = child->handle();
  }
  if (unlimitedIndicator) unlimitedIndicator->setActive(false);
}

void ShuffleButton::descrementShuffles() {
  if (isUnlimited) return;
  setNumberOfRemainingShuffles(numOfRemainingShuffles - 1);
}

void ShuffleButton::setNumberOfTotalShuffles(int n) {
  numOfTotalShuffles = n;
  for (int i = 0; i < n; ++i) showIndicator(i, true);
}

void ShuffleButton::setNumberOfRemainingShuffles(int n) {
  numOfRemainingShuffles = n;
  for (int i = 0; i < n; ++i) showIndicator(i, true);
  // With 3 in total and n = 2, indicators 0 and 1 read unused and 2 reads used; a negative n
  // starts here at 0.
  for (int i = n < 0 ? 0 : n; i < numOfTotalShuffles; ++i) showIndicator(i, false);
}

void ShuffleButton::setUnlimited() {
  isUnlimited = true;
  // Hidden before the unlimited one is shown, because that one may be in this list too.
  for (auto& indicator : indicators)
    if (indicator) indicator->setActive(false);
  if (unlimitedIndicator) unlimitedIndicator->setActive(true);
}

void ShuffleButton::showIndicator(int i, bool unused) {
  if (i < 0 || i >= static_cast<int>(indicators.size()) || !indicators[i]) return;
  engine::SceneObject* indicator = indicators[i].get();
  indicator->setActive(true);
  if (auto* face = indicator->find("Unused")) face->setActive(unused);
  if (auto* face = indicator->find("Used")) face->setActive(!unused);
}
