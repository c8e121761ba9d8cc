// NoMoreMovesDialog: the dead-end and no-more-moves dialog.
#include "game/board/no_more_moves_dialog.h"

#include "engine/world.h"
#include "game/board/board_screen_controller.h"
#include "game/board/shuffle_button.h"

void NoMoreMovesDialog::UpdateShuffleButton() {
  ShuffleButton* button = shuffleButton.get();
  if (!button) return;
  BoardScreenController* board = world().findFirst<BoardScreenController>(true);
  if (board && board->IsUnilimitedShuffles()) button->setUnlimited();
}

void NoMoreMovesDialog::Show(bool shouldShow, bool shouldAdjustPosition, const std::string& text) {
  Show(shouldShow, shouldAdjustPosition);
  SetText(text);
}

void NoMoreMovesDialog::HandleButtonClick(GenericButton& button) {
  if (button.name() == "OkButton") SlideToHide();
  GenericDialogController::HandleButtonClick(button);
}
