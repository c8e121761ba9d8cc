// Lost-level and level-locked dialogs.
#include "game/progression/result_dialogs.h"

#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/ui/button_controller.h"
#include "game/ui/screens/loading_screen_controller.h"

// Runs two dialogs on top of the generic dialog: one puts a message into a label it looked up once
// at start, the other slides in with its text or slides out. Button presses are told apart by
// object name.
void LostLevelDialogController::onFirstFrame() {
  if (auto* explanation = object().find("ExplanationText")) {
    explanationText = explanation->getComponent<engine::MeshTextLabel>();
    // The mesh label is preferred; a plain one is the fallback.
    if (!explanationText) explanationText = explanation->getComponent<engine::TextLabel>();
  }
  GenericDialogController::onFirstFrame();
}

void LostLevelDialogController::Show(bool shouldShow, bool shouldAdjustPosition, const std::string& message) {
  GenericDialogController::Show(shouldShow, shouldAdjustPosition);
  // Hiding ends here, so the old message and the active button stay as they were.
  if (!shouldShow) return;
  if (auto* navigator = getComponent<ButtonController>(); navigator && activeButton)
    navigator->SetActiveButton(activeButton.get());
  if (auto* label = explanationText.get()) label->text = message;
}

void LostLevelDialogController::HandleButtonClick(GenericButton& button) {
  if (button.name() == "QuitButton") {
    LoadingScreenController::LoadThroughLoadingScene(world(), "TitleScene");
  }
  // "RestartButton" is recognised and left alone: no flow of this game loses a board.
}

void CantPlayLevelDialogController::Show(bool shouldShow, bool /*shouldAdjustPosition*/, const std::string& text) {
  if (shouldShow) {
    SlideToShow();
    SetText(text);
  } else {
    SlideToHide();
  }
}

void CantPlayLevelDialogController::HandleButtonClick(GenericButton& button) {
  // The base class still gets this press, as it does all the others.
  if (button.name() == "OkButton") SlideToHide();
  GenericDialogController::HandleButtonClick(button);
}
