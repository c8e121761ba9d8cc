// HintButton: the side bar's hint button. It counts the hints left on its
// "CounterText" child and, once a rewarded video made hints unlimited, shows
// its "UnlimitedIndicator" instead of a number. The board screen asks it
// whether a hint may be given and counts it down. Owned by the play loop.
#pragma once

#include "game/ui/generic_button.h"

namespace engine {
class TextLabel;
}

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class HintButton : public RubberButton {
 public:
  // Per board unless the scene sets others.
  int numOfRemainingHint = 100000;
  int numOfTotalHints = 100000;
  engine::Weak<engine::TextLabel> textMesh;
  bool isUnlimited = false;
  engine::Weak<engine::SceneObject> unlimitedIndicator;

  // What a rewarded video grants.
  static constexpr int UNLIMITED_HINTS = 9999999;

  void onCreate() override;

  bool canHint() const { return numOfRemainingHint > 0 || isUnlimited; }
  void descrementHint();
  void setUnlimited();
  void setUnlimitedText();
  // The count a board taken up again had left.
  void setNumberOfRemainingHints(int n);

 private:
  void showRemaining();
};
