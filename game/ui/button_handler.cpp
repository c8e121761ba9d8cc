// IButtonHandler defaults: nothing handled, nothing taken.
#include "game/ui/button_handler.h"

#include "engine/log.h"
#include "game/ui/generic_button.h"

// A handler overrides just the calls it needs: the two click defaults write the button's
// scene-object name to the debug log, while the press and tabbing defaults return false, which for
// tabbing leaves the neighbour to the navigator.
bool IButtonHandler::HandleButtonDown(GenericButton&) { return false; }
void IButtonHandler::HandleButtonPreClick(GenericButton& button) {
  engine::log::debug("HandleButtonPreClick not handled: " + button.object().name());
}
void IButtonHandler::HandleButtonClick(GenericButton& button) {
  engine::log::debug("HandleButtonClick not handled: " + button.object().name());
}
bool IButtonHandler::HandleTabbingLeft(GenericButton&) { return false; }
bool IButtonHandler::HandleTabbingRight(GenericButton&) { return false; }
bool IButtonHandler::HandleTabbingUp(GenericButton&) { return false; }
bool IButtonHandler::HandleTabbingDown(GenericButton&) { return false; }
