// The help board's keys and buttons.
#include "game/ui/screens/help_board_controller.h"

#include "engine/input.h"
#include "engine/scene_object.h"
#include "game/audio/sound_fx_manager.h"
#include "game/progression/game_screen_controller.h"
#include "game/ui/generic_button.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/options_board_controller.h"
#include "game/ui/screens/title_screen_controller.h"
#include "game/ui/screens/ui_events.h"

// Runs the help board in two settings, told apart by whether a title screen was found on creation.
// With a title, closing returns to the main menu and the board lives on; without one, closing
// informs the running game and destroys the board. The back keys are split the same way: update
// serves the title and lateUpdate the game.
const engine::OperationTable& HelpBoardController::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(SectionController::operations())
          .op("HideAcknowledgementButton", &HelpBoardController::HideAcknowledgementButton)
          .op("ShowWithoutTween", &HelpBoardController::ShowWithoutTween);
  return table;
}

// An empty handle after this lookup is what marks the board as being in a game.
void HelpBoardController::onCreate() {
  SectionController::onCreate();
  screenController = world().findFirst<TitleScreenController>(true);
}

void HelpBoardController::onFirstFrame() {
  SectionController::onFirstFrame();
  ActivateButtonController();
}

void HelpBoardController::Show() {
  SectionController::Show();
  ActivateButtonController();
}

namespace {
bool backKeyDown() {
  engine::Input& in = engine::input();
  return in.getKeyDown(engine::Key::Escape) || in.getKeyDown(engine::Key::Home) || in.getKeyDown(engine::Key::Menu);
}
}  // namespace

// In a game this only plays the click, as the handle is empty; lateUpdate then closes the board in
// the same frame.
void HelpBoardController::update() {
  SectionController::update();
  if (!backKeyDown() || !IsVisible() || ModalStack::IsBlocked(object())) return;
  playClickSound();
  if (TitleScreenController* title = screenController.get()) title->GotoMainMenu();
}

// Limited to the case without a title, so one key press does not call GotoMainMenu twice.
void HelpBoardController::lateUpdate() {
  if (!screenController && backKeyDown() && !ModalStack::IsBlocked(object())) close();
}

void HelpBoardController::HandleButtonClick(GenericButton& button) {
  const std::string& name = button.name();
  if (name == "HomeButton" || name == "CloseHelpDialogButton") {
    close();
  } else if (name == "AcknowledgementsButton") {
    if (UIEvents* events = world().findFirst<UIEvents>(true)) events->ShowAcknowlegmentDialog();
  } else if (name.find("PrivacyPolicy") != std::string::npos) {
    // The two links are matched by part of the name, so "PrivacyPolicyButton" works as well as
    // "PrivacyPolicy". The privacy policy is tested first and wins if a name holds both parts.
    panel_links::openPrivacyPolicy();
  } else if (name.find("GDPR") != std::string::npos) {
    panel_links::openConsentDialog();
  }
}

// The title branch must return early, or the board would be destroyed and could not be shown
// again. In a game, the game screen is told before the destruction.
void HelpBoardController::close() {
  if (TitleScreenController* title = screenController.get()) {
    title->GotoMainMenu();
    return;
  }
  if (GameScreenController* game = GameScreenController::instance) game->OnHelpScreenClosed();
  object().destroy();
}

void HelpBoardController::HideAcknowledgementButton() {
  if (engine::SceneObject* o = object().findDeep("AcknowledgementsButton")) o->setActive(false);
}

// Jumps straight to the centre and keeps its depth. Unlike Show, it does not activate the button
// controller.
void HelpBoardController::ShowWithoutTween() {
  isVisible = true;
  object().setActive(true);
  EnterModalStack();
  object().setPosition({0, 0, object().position().z});
}
