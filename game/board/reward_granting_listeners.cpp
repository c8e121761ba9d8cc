// Reward listeners: the hint and shuffle rewards of a watched video.
#include "game/board/reward_granting_listeners.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/audio/sound_fx_manager.h"
#include "game/board/board_screen_controller.h"
#include "game/board/hint_button.h"
#include "game/board/shuffle_button.h"

void RewardGrantingListener::OnRewardVideoCompleted() { engine::log::debug("reward video completed"); }

void RewardGrantingListener::update() {
  if (!shouldHandleRewardEarned.exchange(false)) return;
  startTask(GRANT_TASK, grantReward());
}

engine::Task HintButtonRewardAdListener::grantReward() {
  if (HintButton* button = world().findFirst<HintButton>(true)) {
    button->setUnlimited();
    button->setUnlimitedText();
  } else {
    engine::log::debug("reward: the scene has no hint button");
  }
  if (auto* fx = SoundFxManager::GetInstance()) fx->Play(afterBonusVideoSound);
  if (BoardScreenController* board = world().findFirst<BoardScreenController>(true))
    board->ShowMessageDialog(BoardScreenController::REWARD_EARNED_MESSAGE);
  co_return;
}

engine::Task ShuffleButtonRewardAdListener::grantReward() {
  // The side bar's button decides whether a shuffle is allowed; the dialog's
  // follows it when the dialog opens. Any shuffle button of a scene without a board.
  ShuffleButton* button = nullptr;
  if (BoardScreenController* board = world().findFirst<BoardScreenController>(true)) button = board->shuffleButton();
  if (!button) button = world().findFirst<ShuffleButton>(true);
  if (button) button->setUnlimited();
  else engine::log::debug("reward: the scene has no shuffle button");
  co_return;
}
