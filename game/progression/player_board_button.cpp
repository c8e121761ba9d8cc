// The player's board card: records by layout level, greyed when it cannot be played.
#include "game/progression/player_board_button.h"

#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/world.h"
#include "game/board/board_data.h"
#include "game/progression/level_manager.h"
#include "game/progression/result_dialogs.h"
#include "game/tiles/current_game_settings.h"
#include "game/ui/screens/loading_screen_controller.h"

namespace {

// Greyed: the card's pictures darker (still opaque, so the panel's pieces
// show no seams) and its texts faded.
void greyOut(engine::SceneObject& o) {
  constexpr float GREYED_SHADE = 0.68f;
  constexpr float GREYED_TEXT_ALPHA = 0.5f;
  if (auto* sprite = o.getComponent<engine::SpriteRenderer>()) {
    sprite->color.r *= GREYED_SHADE;
    sprite->color.g *= GREYED_SHADE;
    sprite->color.b *= GREYED_SHADE;
  }
  if (auto* label = o.getComponent<engine::TextLabel>()) label->color.a *= GREYED_TEXT_ALPHA;
  for (auto* child : o.children()) greyOut(*child);
}

}  // namespace

std::string PlayerBoardButton::CannotPlayText(const std::string& problem) {
  return "This board cannot be played: " + problem;
}

void PlayerBoardButton::onCreate() {
  MahjongLevelButton::onCreate();
  levelNo = recordLevel;
  ShowBestTime();
}

void PlayerBoardButton::onFirstFrame() {
  MahjongLevelButton::onFirstFrame();
  auto setText = [&](const char* child, const std::string& text) {
    if (auto* o = object().find(child))
      if (auto* label = o->getComponent<engine::TextLabel>()) label->text = text;
  };
  // Also for a board that cannot be played, which has no board data.
  setText("NumberOfTiles", std::to_string(tileCount) + " tiles");
  setText("Name", boardName);
  if (problem.empty()) return;
  greyOut(object());
  if (auto* lock = object().find("LockIcon")) lock->setActive(true);
}

void PlayerBoardButton::DoneZoomOut() {
  HideDownState();
  ++clickCount;
  if (!problem.empty()) {
    if (engine::SceneObject* o = cantPlayLevelDialog.get())
      if (auto* dialog = o->getComponent<CantPlayLevelDialogController>())
        dialog->Show(true, false, CannotPlayText(problem));
    return;
  }
  LevelManager::levelNo = recordLevel;
  if (auto* settings = CurrentGameSettings::GetInstance()) {
    settings->boardData = boardData;
  } else {
    engine::log::warning("level select: no game settings to take the chosen board");
  }
  LoadingScreenController::LoadThroughLoadingScene(world(), "TileSelectScene");
}
