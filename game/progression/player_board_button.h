// The card of one of the player's own boards on the "Your boards" pages of
// level select: a level button whose board is set by the scene (not looked up
// by level) and whose records are the board's layout level. A board that
// cannot be played is greyed and, when pressed, says why. Owned by the level
// select.
#pragma once

#include <string>

#include "game/progression/level_button.h"

class PlayerBoardButton : public MahjongLevelButton {
 public:
  // ---- set in the scene ----
  std::string boardName;
  int recordLevel = 0;  // PlayerBoard::recordLevel
  int tileCount = 0;
  std::string problem;  // why the board cannot be played; empty when it can
  // The file its "EditButton" saves back to: one of our own format; empty
  // when an edit is saved as a new file.
  std::string editableFile;

  // The text the level-locked dialog shows for a board that cannot be played.
  static std::string CannotPlayText(const std::string& problem);

  void onCreate() override;
  void onFirstFrame() override;
  void DoneZoomOut() override;
};
