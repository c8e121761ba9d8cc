// The other result dialogs of the progression: the lost-level dialog (no
// flow of this game loses a board, but the game screen can open it) and the
// level-locked dialog that level select opens for a locked level. Owned by
// progression.
#pragma once

#include <string>

#include "game/ui/generic_dialog_controller.h"

namespace engine {
class TextLabel;
}

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class LostLevelDialogController : public GenericDialogController {
 public:
  // The player must answer: the back key does not close it.
  void OnBackKey() override {}
  engine::Weak<engine::TextLabel> explanationText;

  void onFirstFrame() override;
  using GenericDialogController::Show;
  virtual void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& message);
  void HandleButtonClick(GenericButton& button) override;
};

class CantPlayLevelDialogController : public GenericDialogController {
 public:
  // The player must answer: the back key does not close it.
  void OnBackKey() override {}
  using GenericDialogController::Show;
  virtual void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& text);
  void HandleButtonClick(GenericButton& button) override;
};
