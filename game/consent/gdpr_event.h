// GDPREvent: the older consent dialog, a behaviour placed in a scene beside
// two ConfirmDialog panels named "GDPRDialog1" and "GDPRDialog2". It asks
// the same question from the plain-text variant of the maker's document, but
// stays in the scene after the choice and disposes only the banner. Owned by
// the consent subsystem.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "game/consent/gdpr_dialog_controller.h"
#include "game/ui/button_handler.h"

// A panel of the older dialog; shows and hides as the consent panels do.
class ConfirmDialog : public GDPRDialog {};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class GDPREvent : public IButtonHandler {
 public:
  static inline bool isVisible = false;

  std::string gdprChoice = GDPRDialogController::NO_CHOICE;
  bool playerHasMadeChoice = false;
  engine::Weak<ConfirmDialog> gdprDialog1;
  engine::Weak<ConfirmDialog> gdprDialog2;
  // Set in the scene: the plain-text consent document.
  std::string url;
  // Which operation each of the panels' buttons runs, by button name.
  std::map<std::string, std::string> buttonOperations;

  static constexpr float SHOW_DELAY_SECONDS = 1.0f;

  void onCreate() override;
  void onFirstFrame() override;

  void CheckIfShouldAutoShowDialog();
  void ShowDialog();
  void OnGDPRYes();
  void OnGDPRNo();
  void OnGDPR2Agree();
  void OnGDPR2Back();
  void BroadcastChoice();

  void HandleButtonClick(GenericButton& button) override;
  const engine::OperationTable& operations() const override;

 private:
  engine::Task FetchConsentText();
  engine::Task ShowDialogLater();
};
