// ShuffleButton: a shuffle button with one indicator per shuffle of the
// board, each showing "Unused" until that shuffle is spent and "Used" after,
// and an unlimited indicator that replaces them once a rewarded video made
// shuffles unlimited. The board screen has two (the side bar's and the
// no-more-moves dialog's) and counts both down together. Owned by the play
// loop.
#pragma once

#include <vector>

#include "game/ui/generic_button.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class ShuffleButton : public RubberButton {
 public:
  int numOfRemainingShuffles = 3;
  int numOfTotalShuffles = 3;
  // Children whose name contains "Indicator", in child order (the unlimited
  // indicator among them when its name has both words).
  std::vector<engine::Weak<engine::SceneObject>> indicators;
  engine::Weak<engine::SceneObject> unlimitedIndicator;
  bool isUnlimited = false;

  void onCreate() override;

  bool canShuffle() const { return isUnlimited || numOfRemainingShuffles > 0; }
  void descrementShuffles();
  void setNumberOfTotalShuffles(int n);
  void setNumberOfRemainingShuffles(int n);
  void setUnlimited();

 private:
  // Shows indicator i with its "Unused" or "Used" face.
  void showIndicator(int i, bool unused);
};
