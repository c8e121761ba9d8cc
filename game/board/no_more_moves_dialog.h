// NoMoreMovesDialog: the dialog the board opens when no pair can be taken.
// It carries its own shuffle button, which follows the side bar's unlimited
// state each time the dialog opens, and an "OkButton" that closes it. Owned
// by the play loop.
#pragma once

#include <string>

#include "game/ui/generic_dialog_controller.h"

class ShuffleButton;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class NoMoreMovesDialog : public GenericDialogController {
 public:
  // The player must answer: the back key does not close it.
  void OnBackKey() override {}
  // Set in the scene: the shuffle button inside the dialog.
  engine::Weak<ShuffleButton> shuffleButton;

  void UpdateShuffleButton();
  using GenericDialogController::Show;
  void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& text);
  void HandleButtonClick(GenericButton& button) override;
};
