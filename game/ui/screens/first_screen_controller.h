// FirstScreenController: the screen of the start-up scene ("StartScene").
// It waits for the player's privacy-consent choice, then counts a few frames
// and loads "TitleScene" directly (not through the loading scene), showing
// the load's progress on a slider or an image fill. Owned by the scene flow.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/canvas.h"
#include "engine/world.h"
#include "game/consent/gdpr_dialog_controller.h"
#include "game/ui/screen_controller.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class FirstScreenController : public ScreenController {
 public:
  // The consent step (game/consent); tests may replace either, and the
  // class-wide reset puts these defaults back.
  static bool DefaultPlayerHasMadeConsentChoice() { return GDPRDialogController::CheckIfPlayerHasMadeChoice(); }
  static void DefaultCreateConsentDialog(engine::World&) { GDPRDialogController::CreateInstance(true); }
  static inline std::function<bool()> playerHasMadeConsentChoice = &DefaultPlayerHasMadeConsentChoice;
  // Creates the consent dialog, asked for explicitly.
  static inline std::function<void(engine::World&)> createConsentDialog = &DefaultCreateConsentDialog;

  // ---- set in the scene ----
  int counter = 40;
  engine::Weak<engine::CanvasSlider> progressBar;
  engine::Weak<engine::CanvasImage> progressImage;

  // ---- state ----
  bool awaitingGDPRChoice = false;
  std::shared_ptr<engine::AsyncSceneLoad> async;

  static constexpr int START_UP_FRAME_RATE = 30;
  static inline const char* const TITLE_SCENE = "TitleScene";

  void onFirstFrame() override;
  void update() override;
  // Broadcast by the consent dialog with the choice made.
  void OnGDPRChanged(const engine::Value& choice);

  const engine::OperationTable& operations() const override;
};
