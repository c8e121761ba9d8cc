// Builds the game screen's objects of the game scene.
#include "scenes/parts/game_screen_builder.h"

#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "game/progression/end_level_dialog_controller.h"
#include "game/progression/game_screen_controller.h"
#include "game/progression/game_ui.h"
#include "game/ui/ui_builders.h"
#include "game/util/util.h"

GameScreenParts buildGameScreenFlow(engine::World& w, const EndLevelDialogOptions& dialog) {
  GameScreenParts parts;
  // Keys and the gamepad take over from the pointer as soon as they are used;
  // made first so the flag is clear before the navigators read it.
  if (!w.findFirst<Util>(true)) w.createObject("Util")->addComponent<Util>();
  parts.endLevelDialog = buildEndLevelDialog(w, dialog);

  auto* paused = ui_builders::makeLabel(w, "PausedText", "Paused", {0, 0, -4}, 1.2f, nullptr, 300);
  paused->color = ui_builders::PANEL_WHITE;
  paused->object().setLayer(dialog.drawingLayer);
  paused->object().setActive(false);

  auto* unpauseObject = w.createObject("UnpauseButton");
  parts.unpauseButton = unpauseObject->addComponent<GGUIButton>();
  parts.unpauseButton->buttonText = "Tap to continue";

  // Buttons without a handler of their own and the pause board look for the
  // game screen on this name.
  auto* screenObject = w.createObject("ScreenController");
  parts.gameUI = screenObject->addComponent<GameUI>();
  parts.screen = screenObject->addComponent<GameScreenController>();
  parts.screen->endLevelDialogController = parts.endLevelDialog;
  return parts;
}
